// The plan view: paints the document's plan through its transform into a
// cached image, paints the current mode's feedback and the walk-through mark
// over a copy of it, hands every mouse and key message to the current mode and
// applies the result code, and pans with the middle button. As a command target
// it passes the commands its own map lacks on to its document.
#pragma once

#include "planview/PlanGrid.h"
#include "planview/modes/ModeView.h"
#include "planview/ViewTransform.h"

#include "platform/gdi/CachedCanvas.h"
#include "platform/ui/CmdTarget.h"

#include <QWidget>

#include <functional>
#include <memory>

class CCorbelDoc;
class PlanModes;
class QLabel;
class skPrimitive;
class skMode;

class CCorbelView : public QWidget, public IModeView, public CCmdTarget
{
    Q_OBJECT
public:
    using DC = platform::gdi::DeviceContext;
    // Paints parts of the paper (skPaper::DrawPart): its outside, outlines and printable area under
    // the grid, the drawing frame over the grid and under the drawing, the printable area over it.
    using PaperPainter = std::function<void(CCorbelDoc& document, const ::ViewTransform& view, DC& dc, int partMask,
                                            const platform::gdi::Rect& client, const skRect& visible)>;

    static constexpr unsigned kZoomInCommand = 33279;
    static constexpr unsigned kZoomOutCommand = 33280;
    static constexpr unsigned kZoomAreaCommand = 32805;
    static constexpr int kWalkerMarkSize = 16;
    static constexpr int kWalkerIcon = 893;
    static constexpr int kTipOffsetX = 40;
    static constexpr int kTipOffsetY = -20;
    static constexpr int kTipStep = 16;
    static constexpr int kEscapeEvent = 100;
    static constexpr int kModeDispatchEvent = 101;
    static constexpr int kContextMenuEvent = 48;

    CCorbelView(CCorbelDoc* document, PlanModes& modes, QWidget* parent = nullptr);
    ~CCorbelView() override;

    // The view's own map, then the document's.
    bool OnCmdMsg(unsigned id, CCmdUI* pCmdUI) override;
    bool HasCommandHandler(unsigned id) const override;

    CCorbelDoc* GetDocument() const { return m_document; }
    PlanModes& Modes() const { return m_modes; }
    planview::ViewTransform& Transform() { return m_transform; }
    const planview::ViewTransform& Transform() const { return m_transform; }
    // Installed by the paper's owner; without one no paper is drawn.
    static void SetPaperPainter(PaperPainter painter);

    // The screen mapping: logical (0, 0) at the client centre, y up, one unit a pixel.
    void OnPrepareDC(DC& dc) const;
    // A context prepared for the client area that draws nothing: for conversions and for the
    // modes' incremental feedback calls, whose figures the view repaints through DrawFeedback.
    std::unique_ptr<DC> GetClientDC() const;
    // The whole plan in painting order, feedback included (printing and image copies).
    void OnDraw(DC& dc);
    // The plan as a picture of the size about the view's centre: underlay, grid, drawing objects
    // and the current mode's feedback, without the paper.
    void DrawPicture(DC& dc, int width, int height);

    // Redraws a model rectangle (grown by twice the handle size); with feedback the mode's too.
    void InvalidateModelRect(const skRect& rect, bool redrawFeedback);
    // The plan changed: the cache is drawn again at the next paint.
    void RedrawPlan();
    // The view's centre or scale changed: the scroll bars follow.
    void UpdateScrollBars() { emit viewMoved(); }
    // The feedback changed: the overlay is painted again from the cache.
    void RedrawFeedback();
    void DrawObject(DC& dc, skPrimitive& object);
    // One object drawn over the current plan at once (dimmed by the layer rule), nothing invalidated.
    void DrawPrimitive(skPrimitive& object);
    void DrawSelectionMarks();
    void GetVisibleModelRect(skRect& out) const;
    void GetVisibleModelSize(skPoint& out) const;
    // The visible plan rectangle with its smaller coordinates first.
    skRect GetOrderedVisibleRect() const;
    // One zoom step about a client point: the plan point under it stays under it.
    void ZoomStepAbout(bool zoomIn, int x, int y);
    void PrimitiveToDeviceRect(const skPrimitive& object, platform::gdi::Rect& out) const;
    void ShowTipText(const QString& text);
    QLabel* TipWindow() const { return m_tip; }
    GridSettings GetGridSettings() const;

    // The walk-through mark; callable from any thread (the mark reaches the view on its own thread).
    void DrawWalkerMark(double x, double y);
    void EraseWalkerMark();
    platform::gdi::Rect WalkerMarkRect() const { return m_walkerRect; }

    // Message handlers: client pixels and key-state flags, as the window messages give them.
    void OnLButtonDown(int flags, int x, int y);
    void OnLButtonUp(int flags, int x, int y);
    void OnLButtonDblClk(int flags, int x, int y);
    void OnRButtonDown(int flags, int x, int y);
    void OnRButtonUp(int flags, int x, int y);
    void OnRButtonDblClk(int flags, int x, int y);
    void OnMButtonDown(int flags, int x, int y);
    void OnMButtonUp(int flags, int x, int y);
    void OnMouseMove(int flags, int x, int y);
    void OnKeyDown(int virtualKey, int repeat, int keyFlags, bool shiftHeld);
    void OnKeyUp(int virtualKey, int repeat, int keyFlags);
    void OnContextMenu();
    void OnMouseWheel(int delta);
    void OnImeChar(QChar ch);
    void ApplyModeResult(int code);
    // Every tick of the view's timer while the select mode drags a rubber band, the selection or
    // a handle: each edge the cursor (client pixels) has passed scrolls the plan by as many model
    // units per pixel beyond it as the scale gives, and the mode sees a move at the edge.
    // Answers whether the plan scrolled.
    bool AutoScrollWhileDragging(int x, int y, bool shift);
    static constexpr int kAutoScrollMs = 100;
    bool IsPanning() const { return m_panning; }

    // --- IModeView: what the edit modes ask of the view (CCorbelViewModeView.cpp) ---
    CCorbelDoc* GetModeDocument() const override { return m_document; }
    const ::ViewTransform& GetModeTransform() const override { return m_transform; }
    skPoint ClientToModel(int x, int y) const override;
    void GetCursorClientPos(int& x, int& y) const override;
    bool IsShiftDown() const override;
    bool IsCtrlDown() const override;
    bool IsAltDown() const override;
    GridSettings GetModeGrid() const override { return GetGridSettings(); }
    void RedrawModeFeedback() override { RedrawFeedback(); }
    void InvalidateModel(const skRect& rect) override { InvalidateModelRect(rect, true); }
    void RedrawWholePlan() override { RedrawPlan(); }
    void DrawNewObject(skPrimitive& object) override { DrawPrimitive(object); }
    void ZoomToDrawing() override;
    void Beep() override;
    bool AskPosition(const QString& caption, skPoint& point) override;
    bool AskRectangleSize(RectangleSize& size) override;
    bool AskMoveOffset(skPoint& offset) override;
    std::unique_ptr<DC> GetPreparedDC() const override { return GetClientDC(); }
    void TrackContextMenu(unsigned menuId, const std::vector<unsigned>& removedItems, int x, int y) override;
    void PostModeCommand(unsigned id) override;

signals:
    void viewMoved();
    void walkerMarkRequested(double x, double y);
    void walkerMarkEraseRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // Tab and Shift+Tab go to the mode (parts turn with them), not to the focus chain.
    bool focusNextPrevChild(bool next) override;
    void timerEvent(QTimerEvent* event) override;
    // Part links and part model files dropped from other programs.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    using ButtonSlot = int (skMode::*)(CCorbelView*, int, int, int);
    void DispatchButton(ButtonSlot slot, int flags, int x, int y);
    void DrawPlan(DC& dc, skMode* feedback);
    void DrawPlanArea(DC& dc, const platform::gdi::Rect& client, skMode* feedback, bool withPaper);
    void DrawOverlay(DC& dc);
    void RaiseModeEvent(int eventNumber, int& code);
    void PlaceWalkerMark(double x, double y);
    void RemoveWalkerMark();
    void UpdateCursor();
    platform::gdi::Rect ClientRect() const;

    CCorbelDoc* m_document;
    PlanModes& m_modes;
    planview::ViewTransform m_transform;
    platform::gdi::CachedCanvas m_canvas;
    // The transform the cache was drawn with: a pan shows the cache shifted until it ends.
    ::ViewTransform m_cacheTransform;
    bool m_panning = false;
    skPoint m_grab;
    skPoint m_grabOrigin;
    QLabel* m_tip = nullptr;
    QPoint m_tipPos;
    QImage m_walkerIcon;
    int m_autoScrollTimer = 0;
    platform::gdi::Rect m_walkerRect;
};
