#pragma once
// The base of the two pages with a live 3D view of the cabinet: the view, the
// row of tool buttons, the current view tool and the mouse in the view.

#include "Wizerd/Carvelle/BitmapButtonEx.h"
#include "Wizerd/Carvelle/CabinetScene.h"
#include "Wizerd/Carvelle/PropertyPageBase.h"

#include <QPointer>

#include <array>
#include <memory>

class QWindow;

namespace carvelle {

class C3DPreviewPropertyPage : public CPropertyPageBase
{
    Q_OBJECT
public:
    enum Tool { ToolNone = 0, ToolRotate = 1, ToolMove = 2, ToolPan = 3, ToolDragZoom = 4, ToolZoomIn = 5, ToolZoomOut = 6 };
    // The static control of both pages' templates in which the engine draws.
    static constexpr unsigned kViewControlId = 1001;
    enum Button { PanButton, RotateButton, DragZoomButton, FitButton, ZoomInButton, ZoomOutButton, ButtonCount };

    explicit C3DPreviewPropertyPage(unsigned templateId);
    ~C3DPreviewPropertyPage() override;

    int tool() const { return m_tool; }
    CabinetScene *scene() const { return m_scene.get(); }
    CBitmapButtonEx &button(Button which) { return m_buttons[which]; }
    // The view control's rectangle in page coordinates.
    QRect ViewRect() const;

    // The mouse in page coordinates, as the page and the view window pass it on.
    void OnLeftButtonDown(const QPoint &point);
    void OnMouseMove(const QPoint &point);
    void OnLeftButtonUp(const QPoint &point);
    // True when the wheel was over the view and zoomed it.
    bool OnMouseWheel(const QPoint &point, int delta);

    // Zooms at a point of the view (+1 in, -1 out).
    void ZoomAtPoint(int x, int y, int direction);
    void UpdateButtons();

protected:
    void CreateToolButtons(int rightOffset, bool rotateShown, const std::array<Button, ButtonCount> &order);
    // Creates the scene on first use and prepares the engine for the view.
    void PrepareScene(bool outline);
    // The window the engine draws into, null when drawing goes to an off-screen picture.
    QWindow *ViewWindow();
    void ShutDownScene();
    void SetTool(int tool);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    std::unique_ptr<CabinetScene> m_scene;
    bool m_dragging = false;
    int m_tool = ToolRotate;
    platform::engine3d::CameraView m_pressCamera;
    QPoint m_press;
    platform::engine3d::Vec3f m_rotationCentre;
    float m_pressOrtho[2] = {0, 0};
    std::array<CBitmapButtonEx, ButtonCount> m_buttons;

private:
    void ApplyCursor(const QPoint &point);
    QPointer<QWidget> m_viewContainer;
    QWindow *m_viewWindow = nullptr;
};

} // namespace carvelle
