// The drawing window of the 3D window: it starts its own engine, binds the engine's drawing to
// one thread at a time, builds the scene from the document's objects (each object builds its
// own 3D form), keeps the display states, sets camera, lights, background and drawing style,
// and moves the camera with the mouse, the wheel and the keys.
//
// Drawing: every redraw goes through Redraw, which refuses any thread but the draw thread
// with kWrongThread (-1801). The walk-play worker becomes the draw thread through MmiInitDraw
// and hands the drawing back when the frame stops it.
#pragma once

#include "elements/engine/ElementEngine.h"
#include "platform/engine3d/IEngine3D.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class IView3DHost;
class QWindow;
class IModelEngine;
class IViewPointDocument;
class sk3DLight;
class sk3DLightArray;
class sk3DViewPoint;
class skPrimitive;
class skPrimitiveList;
class skViewFrame;

namespace platform::engine3d {
class EngineWindow;
}

class skViewChild : public QWidget
{
    Q_OBJECT
public:
    using Handle = platform::engine3d::Handle;
    using CameraView = platform::engine3d::CameraView;

    // Display states a primitive keeps for the 3D window.
    enum DisplayState : std::int32_t { StateShown = 0, StateTranslucent = 1, StateTransparent = 2, StateHidden = 3 };
    // Navigation modes: an odd mode is idle, the next even one the same mode while dragging.
    enum NavMode : int {
        NavPan = 1, NavVertical = 3, NavRotate = 5, NavViewAngle = 7, NavZoom = 9, NavLookAround = 11,
        NavZoomIn = 13, NavZoomOut = 14, NavParallel = 15, NavSelect = 17, NavLookAroundPlay = 18,
        NavTrackPlay = 19, NavStopped = 20, NavAtStart = 21, NavAtEnd = 22,
    };
    // How the drawing is bound: into the view's own window, or offscreen at the view's size
    // (for a hidden window and for tests).
    enum class Surface { Window, Offscreen };

    // The view takes the engine over; null makes the OpenGL engine.
    skViewChild(std::unique_ptr<platform::engine3d::IEngine3D> engine, skViewFrame* frame,
                IView3DHost* app, Surface surface, QWidget* parent = nullptr);
    ~skViewChild() override;
    // The window closes: its engine stops being the one the elements and the model build into,
    // so that nothing reaches an engine whose window has gone.
    void WithdrawEngines();

    platform::engine3d::IEngine3D& Engine() const { return *m_engine; }
    // The window the engine draws into on screen (null offscreen).
    QWindow* OnScreenWindow() const;
    skViewFrame* Frame() const { return m_frame; }

    // --- engine start and drawing ------------------------------------------------------
    // Starts the engine, binds the drawing and builds the scene; 0 on failure (the window
    // stays empty). Called once the view has its size.
    int InitMM3D();
    bool GraphicLibInit(int request);
    bool IsEngineReady() const { return m_engineReady; }
    // The calling thread becomes the draw thread and binds the drawing.
    void MmiInitDraw(int request);
    std::thread::id DrawThread() const { return m_drawThread.load(); }
    // Renders on the draw thread; kWrongThread from any other thread, nothing drawn.
    int Redraw();
    void ResizeViewport();
    // The scene as it is drawn, at the view's size (offscreen pictures, tests).
    QImage GrabScene();

    // --- camera and lights -------------------------------------------------------------
    void SetViewPoint(const sk3DViewPoint& viewPoint);
    void GetViewPoint(sk3DViewPoint& viewPoint);
    void SetParallelProjection(double angle, double distance);
    void ApplyViewPointWithLights(const sk3DViewPoint& viewPoint);
    void ApplyLights(const sk3DLightArray& lights);
    void ApplyLighting();
    void UpdateHeadLight();
    bool HeadLight() const { return m_headLight; }
    // The graphics library the view started with (1: the one that takes at most eight lights on).
    int LibraryKind() const { return m_libraryKind; }
    void SetHeadLight(bool on) { m_headLight = on; }
    void ApplyBackground();
    void SetShadowDisplay(bool on);
    void SetShadowMap(bool on);
    bool IsShadowMapMode() const { return m_shadowMapMode; }
    void ApplyDrawStyle(bool line);
    // Side-by-side stereo output of width x height: the left eye's picture in the left half,
    // the right eye's in the right half; the light drawing while moving is kept aside meanwhile.
    bool SetupStereo(int width, int height, int convergence, int parallax);
    // Back to one picture over the whole view, the graphics started again.
    void EndStereo();
    // The scene as a picture file (-1: the view's size); the shadow group is left out unless
    // the engine draws shadows itself. The engine's result.
    int SaveImageFile(const QString& path, int width, int height);
    // The scene drawn into a picture of the size, on the drawing thread only (kWrongThread
    // elsewhere, kNotBound before the engine is ready); the view's own binding is kept.
    int RenderImage(int width, int height, QImage& picture);
    // The last 32-bit field of every object's user-data block 330 becomes the value.
    void SetObjectBlock330(std::int32_t value);
    void SetGroupBlock331(bool on);

    // --- scene (see skViewChildScene.cpp) ------------------------------------------------
    int Make3DData(int* count);
    int MakeObject3D(skPrimitiveList* list, skPrimitive* primitive, bool withShadow, bool hostsDone);
    int MakeShadowData(int* flag);
    int MakePrimitiveShadow(skPrimitive* primitive, skPrimitiveList* list);
    int RefreshAllObjects3D();
    bool Renew3DView();
    // A display state for a group; the group's object is looked up in the document's list.
    void ShowObject(Handle group);
    void SetObjectTranslucent(Handle group, bool on);
    void SetObjectTransparent(Handle group, bool on);
    void HideObject(Handle group);
    void HidePrimitive3D(skPrimitive& primitive, bool keepState);
    void ShowAllObjects();
    void ApplyObjectState(skPrimitive& primitive);
    int MakeLightMarker(const sk3DLight* light);
    // Whether a scene renewal runs (process-wide; the frame refuses to close meanwhile).
    static bool IsRenewing();

    Handle RootGroup() const { return m_rootGroup; }
    Handle CeilingGroup() const { return m_ceilingGroup; }
    Handle FloorGroup() const { return m_floorGroup; }
    Handle DoorGroup() const { return m_doorGroup; }
    Handle ShadowGroup() const { return m_shadowGroup; }
    Handle LightMarkerGroup() const { return m_markerGroup; }
    Handle TranslucentMaterial() const { return m_translucentMaterial; }

    // --- navigation (see skViewChildNavigate.cpp) ---------------------------------------
    int NavigationMode() const { return m_navMode; }
    void SetNavMode(int mode);
    // The cursor of the walk-through (while active) or of the navigation mode.
    void SetCursorForMode();
    int WheelZoom(int delta);
    void ZoomAtPoint(int step, bool useHit, int x, int y);
    bool GetPartsIDFromPoint(Handle& group, Handle& object, int x, int y);
    bool ToggleMotionAt(bool act, int x, int y);
    QPoint GetViewCentre() const;
    Handle PickedGroup() const { return m_pickedGroup; }
    // Highlights the group alone and keeps it as the picked one (a plug-in's choice).
    void SetPickedGroup(Handle group);
    // Select mode: picks at the point, highlights the picked object's group and selects the
    // object in the plan; false when nothing is picked.
    bool PickAt(const QPoint& point);
    int WalkSpeed() const { return m_walkSpeed; }
    void SetWalkSpeed(int speed) { m_walkSpeed = speed; }
    void SaveCamera();

    // The document's list and 3D side (null without a document).
    static skPrimitiveList* DocumentList();
    static IViewPointDocument* ViewDocument();
    // The document's lights, or the view's own default lights without a document that keeps them.
    sk3DLightArray& Lights();

    int& AviHandle() { return m_aviHandle; }
    bool KeepQuality() const { return m_keepQuality; }

signals:
    // The view's camera changed by a drag, a zoom or a wheel step: the frame puts the
    // view-point combo back to its first entry.
    void cameraMoved();
    // Escape: the frame stops a play or leaves full screen.
    void escapePressed();
    // Select mode picked a group: the context menu at the global point.
    void contextMenuAt(const QPoint& globalPoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The engine's on-screen window covers the view: its mouse, wheel and key input is the view's.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Drops are handed to the plug-ins (see skViewChildDrop.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Runs a drawing with the group of simple shadows hidden (when shadows are on without the
    // shadow map), as pictures leave them out.
    template <typename Draw>
    int WithoutShadowGroup(Draw draw);
    friend class skViewChildTestAccess;

    bool InitializeGraphics();
    void BeginDrag(const QPoint& point);
    void DragStep(const QPoint& point, int kind);
    void EndDrag(const QPoint& point);
    void LowerQualityForDrag();
    void RestoreQualityAfterDrag();
    void ResetViewCombo();
    void DeleteMarker();
    Handle NewSubGroup(Handle parent, bool tag);
    void MakeTranslucentMaterial();
    void StartMotion(Handle group);
    // The display states for a group whose object (null: none) is known already: a refresh
    // applies every object's state, and a lookup for each would walk the list each time.
    skPrimitive* PrimitiveOf(Handle group);
    void ShowObject(Handle group, skPrimitive* primitive);
    void SetObjectTranslucent(Handle group, bool on, skPrimitive* primitive);
    void SetObjectTransparent(Handle group, bool on, skPrimitive* primitive);
    void HideObject(Handle group, skPrimitive* primitive);
    // The hand over a part with a motion while Shift is held (no play running), else the cursor
    // of the walk-through or of the navigation mode.
    void UpdateCursor(const QPoint& point, bool shift);

    std::unique_ptr<platform::engine3d::IEngine3D> m_engine;
    std::unique_ptr<IElementEngineHost> m_material;
    std::unique_ptr<ElementEngine> m_elementEngine;
    std::unique_ptr<IModelEngine> m_modelEngine;
    IModelEngine* m_previousModelEngine = nullptr;
    std::unique_ptr<sk3DLightArray> m_ownLights;
    skViewFrame* m_frame = nullptr;
    IView3DHost* m_app = nullptr;
    Surface m_surface;
    platform::engine3d::EngineWindow* m_window = nullptr;
    QWidget* m_container = nullptr;

    bool m_engineReady = false;
    bool m_headLight = false;
    int m_navMode = NavRotate;
    QPoint m_press;
    Handle m_rootObject = -2, m_rootGroup = -2, m_shadowGroup = -2, m_markerGroup = -2, m_markerMaterial = -2;
    Handle m_ceilingGroup = -2, m_ceilingObject = -2, m_floorGroup = -2, m_floorObject = -2;
    Handle m_doorGroup = -2, m_doorObject = -2;
    CameraView m_pressCamera;
    Handle m_pickedGroup = -2;
    Handle m_translucentMaterial = -2;
    int m_aviHandle = 0;
    int m_walkSpeed = 5;
    std::mutex m_lock;
    std::atomic<std::thread::id> m_drawThread;
    bool m_shadowMapMode = false;
    int m_libraryKind = 0;
    bool m_lightWhileMoving = true;
    bool m_savedLightWhileMoving = true;
    bool m_keepQuality = false;
    int m_savedShadowLevel = 0;
    QPoint m_middlePress;
    bool m_middleDrag = false;
    Handle m_motionGroup = -2;
    int m_motionTimer = 0;
    QElapsedTimer m_motionClock;
    QElapsedTimer m_lastPress;
};
