#include "planview/CCorbelView.h"

#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "core/plugin/tagCUSTOMEVENT.h"
#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"
#include "planview/VirtualKeys.h"
#include "planview/snap/SnapPoint.h"
#include "platform/gdi/BandedPaint.h"
#include "platform/gdi/PainterDC.h"
#include "platform/resource/ResourceTypes.h"
#include "platform/ui/ResourceSource.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <map>

using namespace platform::gdi;

namespace {

constexpr unsigned kMeasureDistanceCommand = 32790;
constexpr unsigned kMeasureAreaCommand = 32858;
constexpr unsigned kMeasureAngleCommand = 33087;
// A mode that keeps asking for its message again is stopped after this many hand-overs.
constexpr int kMaxRedispatch = 16;

// A context that converts and keeps state but paints nothing.
class ClientDC : public DeviceContext
{
protected:
    void Render(const DrawCall&) override {}
};

CCorbelView::PaperPainter& PaperPainterFn()
{
    static CCorbelView::PaperPainter painter;
    return painter;
}

const platform::resource::Picture* FindPicture(platform::resource::PictureKind kind, int id)
{
    const platform::ui::ResourceSource* source = platform::ui::currentResourceSource();
    return source ? source->picture(kind, id) : nullptr;
}

QImage LoadPicture(const platform::resource::Picture* picture)
{
    return picture ? QImage::fromData(picture->bytes) : QImage();
}

int MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    int flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

} // namespace

CCorbelView::CCorbelView(CCorbelDoc* document, PlanModes& modes, QWidget* parent)
    : QWidget(parent), m_document(document), m_modes(modes)
{
    m_transform.m_owner = this;
    m_cacheTransform = m_transform;
    m_walkerIcon = LoadPicture(FindPicture(platform::resource::PictureKind::Icon, kWalkerIcon));
    if (!m_walkerIcon.isNull())
        m_walkerIcon = m_walkerIcon.scaled(kWalkerMarkSize, kWalkerMarkSize);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    // The walk-through worker's calls are carried to the view's own thread.
    connect(this, &CCorbelView::walkerMarkRequested, this, &CCorbelView::PlaceWalkerMark, Qt::QueuedConnection);
    connect(this, &CCorbelView::walkerMarkEraseRequested, this, &CCorbelView::RemoveWalkerMark,
            Qt::QueuedConnection);
    if (!m_modes.FirstView())
        m_modes.SetFirstView(this);
    m_autoScrollTimer = startTimer(kAutoScrollMs);
}

CCorbelView::~CCorbelView()
{
    if (m_modes.FirstView() == this)
        m_modes.SetFirstView(nullptr);
}

void CCorbelView::SetPaperPainter(PaperPainter painter)
{
    PaperPainterFn() = std::move(painter);
}

Rect CCorbelView::ClientRect() const
{
    return {0, 0, width(), height()};
}

void CCorbelView::OnPrepareDC(DC& dc) const
{
    PrepareCentredDC(dc, width(), height());
}

std::unique_ptr<DeviceContext> CCorbelView::GetClientDC() const
{
    auto dc = std::make_unique<ClientDC>();
    OnPrepareDC(*dc);
    return dc;
}

GridSettings CCorbelView::GetGridSettings() const
{
    return m_document ? DocumentGrid(*m_document) : GridSettings{};
}

// The plan is painted by several threads at once, each in its bands of the picture.
void CCorbelView::DrawPlan(DC& dc, skMode* feedback)
{
    platform::gdi::PaintInBands(dc, [&](DC& into) { DrawPlanArea(into, ClientRect(), feedback, true); });
}

void CCorbelView::DrawPicture(DC& dc, int width, int height)
{
    platform::gdi::PaintInBands(
        dc, [&](DC& into) { DrawPlanArea(into, {0, 0, width, height}, m_modes.Current(), false); });
}

// Paper under the drawing, underlay, grid, the drawing frame, drawing objects, the feedback when
// given, paper parts over the drawing. The frame comes after the grid, as on the printed page: its
// title block's white ground keeps the grid out.
void CCorbelView::DrawPlanArea(DC& dc, const Rect& client, skMode* feedback, bool withPaper)
{
    PrepareCentredDC(dc, client.Width(), client.Height());
    if (!m_document)
        return;
    skRect visible;
    DeviceToWorldRect(client, m_transform, visible, dc);
    visible.Normalize();
    const PaperPainter none;
    const PaperPainter& paper = withPaper ? PaperPainterFn() : none;
    if (paper)
        paper(*m_document, m_transform, dc, skPaper::DrawOutline | skPaper::DrawPrintable | skPaper::DrawFill, client,
              visible);
    const skLayer* underlayLayer = m_document->GetLayer(0);
    skRaster* raster = m_document->GetRaster();
    if (underlayLayer && underlayLayer->IsDisplayed() && raster && raster->HasPicture())
        raster->Draw(PlanRect{visible.x1, visible.y2, visible.x2, visible.y1}, m_transform, dc);
    DrawGrid(m_transform, client, GetGridSettings(), dc);
    if (paper)
        paper(*m_document, m_transform, dc, skPaper::DrawFrameObjects, client, visible);
    if (skPrimitiveList* list = m_document->GetPrimitiveList())
        list->Draw(m_transform, dc, visible, m_document->GetCurrentLayer(), m_document->GetDimOtherLayers(), nullptr,
                   skPrimitiveList::FilterAll, 0);
    if (feedback)
        feedback->DrawFeedback(m_transform, dc);
    if (paper)
        paper(*m_document, m_transform, dc, skPaper::DrawPrintable, client, visible);
}

void CCorbelView::OnDraw(DC& dc)
{
    DrawPlan(dc, m_modes.Current());
}

void CCorbelView::DrawOverlay(DC& dc)
{
    OnPrepareDC(dc);
    if (skMode* mode = m_modes.Current())
        mode->DrawFeedback(m_transform, dc);
    if (!m_walkerRect.IsEmpty() && !m_walkerIcon.isNull()) {
        dc.SetMapMode(MM_TEXT);
        dc.StretchImage(m_walkerRect, m_walkerIcon, {0, 0, m_walkerIcon.width(), m_walkerIcon.height()});
    }
}

void CCorbelView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const COLORREF background = DocumentHost::Get().GetBackColor();
    m_canvas.Resize(size());
    const auto overlay = [this](DC& dc) { DrawOverlay(dc); };
    if (m_panning && m_canvas.IsValid() && m_cacheTransform.scale == m_transform.scale) {
        // While the grabbed plan follows the cursor the cache is shown shifted; the plan is drawn
        // again when the pan ends.
        const QPoint shift(TruncToInt((m_cacheTransform.originX - m_transform.originX) / m_transform.scale),
                           -TruncToInt((m_cacheTransform.originY - m_transform.originY) / m_transform.scale));
        painter.fillRect(rect(), ToQColor(background));
        painter.drawImage(shift, m_canvas.Image());
        PainterDC dc(painter);
        DrawOverlay(dc);
        return;
    }
    if (!m_canvas.IsValid()) {
        m_canvas.Update([this](DC& dc) { DrawPlan(dc, nullptr); }, background);
        m_cacheTransform = m_transform;
    }
    m_canvas.Paint(painter, event->rect(), overlay);
}

void CCorbelView::resizeEvent(QResizeEvent*)
{
    m_canvas.Resize(size());
}

void CCorbelView::RedrawPlan()
{
    m_canvas.Invalidate();
    update();
}

void CCorbelView::RedrawFeedback()
{
    update();
}

void CCorbelView::InvalidateModelRect(const skRect& rect, bool redrawFeedback)
{
    const auto dc = GetClientDC();
    Point a = WorldToDevicePoint({rect.x1, rect.y1}, m_transform);
    Point b = WorldToDevicePoint({rect.x2, rect.y2}, m_transform);
    a = dc->LPtoDP(a);
    b = dc->LPtoDP(b);
    const int grow = 2 * PlanViewHost::Get().GetHandleSize();
    const Rect device = Rect{a.x, a.y, b.x, b.y}.Normalized();
    m_canvas.Invalidate();
    update(QRect(QPoint(device.left - grow, device.top - grow), QPoint(device.right + grow, device.bottom + grow)));
    if (redrawFeedback)
        RedrawFeedback();
}

void CCorbelView::DrawObject(DC& dc, skPrimitive& object)
{
    OnPrepareDC(dc);
    const bool dim = m_document && m_document->GetDimOtherLayers() && object.m_layer != m_document->GetCurrentLayer();
    object.Draw(m_transform, dc, dim ? 1 : 0, 0, nullptr, -1);
}

void CCorbelView::DrawPrimitive(skPrimitive& object)
{
    if (m_canvas.DrawOver([&](DC& dc) { DrawObject(dc, object); }))
        update();
}

void CCorbelView::DrawSelectionMarks()
{
    // The marks are part of the cached plan, drawn with the objects.
    RedrawPlan();
}

void CCorbelView::GetVisibleModelRect(skRect& out) const
{
    const auto dc = GetClientDC();
    DeviceToWorldRect(ClientRect(), m_transform, out, *dc);
}

void CCorbelView::GetVisibleModelSize(skPoint& out) const
{
    skRect visible;
    GetVisibleModelRect(visible);
    out = skPoint(std::abs(visible.x2 - visible.x1), std::abs(visible.y2 - visible.y1));
}

void CCorbelView::PrimitiveToDeviceRect(const skPrimitive& object, Rect& out) const
{
    skRect bounds;
    object.GetDrawRect(bounds);
    const Point a = WorldToDevicePoint({bounds.x1, bounds.y1}, m_transform);
    const Point b = WorldToDevicePoint({bounds.x2, bounds.y2}, m_transform);
    // Text mapping: the client centre stays the origin, y grows downwards.
    out = Rect{a.x + width() / 2, -a.y + height() / 2, b.x + width() / 2, -b.y + height() / 2}.Normalized();
}

void CCorbelView::ShowTipText(const QString& text)
{
    delete m_tip;
    m_tip = nullptr;
    if (text.isNull())
        return;
    m_tip = new QLabel(text, this);
    m_tip->setAlignment(Qt::AlignCenter);
    m_tip->setFrameStyle(QFrame::Box | QFrame::Plain);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(16);
    m_tip->setFont(font);
    const QSize textSize = m_tip->fontMetrics().size(Qt::TextSingleLine, text);
    const QPoint cursorPos = mapFromGlobal(QCursor::pos());
    m_tip->setGeometry(cursorPos.x() + kTipOffsetX, cursorPos.y() + kTipOffsetY, textSize.width() + 8,
                       textSize.height() + 2);
    m_tipPos = cursorPos;
    m_tip->show();
}

void CCorbelView::DrawWalkerMark(double x, double y)
{
    emit walkerMarkRequested(x, y);
}

void CCorbelView::EraseWalkerMark()
{
    emit walkerMarkEraseRequested();
}

void CCorbelView::PlaceWalkerMark(double x, double y)
{
    RemoveWalkerMark();
    const int px = TruncToInt((x - m_transform.originX) / m_transform.scale);
    const int py = -TruncToInt((y - m_transform.originY) / m_transform.scale);
    const int half = kWalkerMarkSize / 2;
    m_walkerRect = {px - half, py - kWalkerMarkSize, px + half, py};
    update(QRect(m_walkerRect.left + width() / 2 - 2, m_walkerRect.top + height() / 2 - 2, kWalkerMarkSize + 4,
                 kWalkerMarkSize + 4));
}

void CCorbelView::RemoveWalkerMark()
{
    if (m_walkerRect.IsEmpty())
        return;
    update(QRect(m_walkerRect.left + width() / 2 - 2, m_walkerRect.top + height() / 2 - 2, kWalkerMarkSize + 4,
                 kWalkerMarkSize + 4));
    m_walkerRect = {};
}

// --- result codes and dispatch ---

void CCorbelView::RaiseModeEvent(int eventNumber, int& code)
{
    tagCUSTOMEVENT record;
    record.Window = static_cast<std::uint64_t>(winId());
    record.Param7 = code;
    PlanViewHost::Get().RaiseEvent(record, eventNumber);
    code = record.Param7;
}

void CCorbelView::ApplyModeResult(int code)
{
    bool refreshBars = false;
    switch (code) {
    case ModeResult::PlainMode:
        m_modes.SetPlainMode();
        refreshBars = true;
        break;
    case ModeResult::SelectMode:
        m_modes.SetSelectMode();
        refreshBars = true;
        break;
    case ModeResult::TextInput:
        if (skMode* mode = m_modes.Current())
            m_modes.StartTextMode(QString(mode->m_text3));
        else
            m_modes.SetSelectMode();
        refreshBars = true;
        break;
    case ModeResult::ReplaceDoor:
    case ModeResult::DragDoor:
        refreshBars = m_modes.ReplaceDoor(code == ModeResult::DragDoor);
        break;
    case ModeResult::MeasureDistance:
        PlanViewHost::Get().PostCommand(kMeasureDistanceCommand);
        refreshBars = true;
        break;
    case ModeResult::MeasureArea:
        PlanViewHost::Get().PostCommand(kMeasureAreaCommand);
        refreshBars = true;
        break;
    case ModeResult::MeasureAngle:
        PlanViewHost::Get().PostCommand(kMeasureAngleCommand);
        refreshBars = true;
        break;
    default:
        break;
    }
    if (refreshBars)
        PlanViewHost::Get().UpdateAllBars(false);
    if (code != 0)
        RaiseModeEvent(kModeDispatchEvent, code);
    RedrawFeedback();
}

void CCorbelView::DispatchButton(ButtonSlot slot, int flags, int x, int y)
{
    skMode* mode = m_modes.Current();
    for (int round = 0; mode && round <= kMaxRedispatch; ++round) {
        const int code = (mode->*slot)(this, flags, x, y);
        ApplyModeResult(code & ModeResult::ActionMask);
        if (!ModeResult::AsksRedispatch(code))
            return;
        mode = m_modes.Current();
    }
}

void CCorbelView::OnLButtonDown(int flags, int x, int y) { DispatchButton(&skMode::OnLButtonDown, flags, x, y); }
void CCorbelView::OnLButtonUp(int flags, int x, int y) { DispatchButton(&skMode::OnLButtonUp, flags, x, y); }
void CCorbelView::OnLButtonDblClk(int flags, int x, int y) { DispatchButton(&skMode::OnLButtonDblClk, flags, x, y); }
void CCorbelView::OnRButtonDown(int flags, int x, int y) { DispatchButton(&skMode::OnRButtonDown, flags, x, y); }
void CCorbelView::OnRButtonUp(int flags, int x, int y) { DispatchButton(&skMode::OnRButtonUp, flags, x, y); }
void CCorbelView::OnRButtonDblClk(int flags, int x, int y) { DispatchButton(&skMode::OnRButtonDblClk, flags, x, y); }

void CCorbelView::OnContextMenu()
{
    if (skMode* mode = m_modes.Current())
        ApplyModeResult(mode->OnRButtonUp(this, 0, 4, 4));
}

void CCorbelView::OnMButtonDown(int, int x, int y)
{
    const auto dc = GetClientDC();
    DeviceToWorldPoint({x, y}, m_transform, m_grab, *dc);
    m_grabOrigin = skPoint(m_transform.originX, m_transform.originY);
    m_panning = true;
}

void CCorbelView::OnMButtonUp(int, int, int)
{
    if (!m_panning)
        return;
    m_panning = false;
    PlanViewHost::Get().UpdateScrollBarsAndViews();
    RedrawPlan();
}

void CCorbelView::OnMouseMove(int flags, int x, int y)
{
    if (m_panning) {
        if (flags & MK_MBUTTON) {
            const auto dc = GetClientDC();
            skPoint cursor;
            DeviceToWorldPoint({x, y}, m_transform, cursor, *dc);
            m_transform.originX = m_grabOrigin.x - (cursor.x - m_grab.x);
            m_transform.originY = m_grabOrigin.y - (cursor.y - m_grab.y);
            m_grabOrigin = skPoint(m_transform.originX, m_transform.originY);
            update();
        } else {
            OnMButtonUp(flags, x, y);
        }
    }
    IPlanViewHost& host = PlanViewHost::Get();
    if (host.HasMainFrame())
        host.UpdateStatusBar();
    if (skMode* mode = m_modes.Current())
        ApplyModeResult(mode->OnMouseMove(this, flags, x, y));
    if (m_tip && m_tip->isVisible()
        && (std::abs(x - m_tipPos.x()) >= kTipStep || std::abs(y - m_tipPos.y()) >= kTipStep)) {
        m_tip->move(x + kTipOffsetX, y + kTipOffsetY);
        m_tip->update();
        m_tipPos = QPoint(x, y);
    }
    UpdateCursor();
}

void CCorbelView::OnKeyDown(int virtualKey, int repeat, int keyFlags, bool shiftHeld)
{
    skMode* mode = m_modes.Current();
    if (!mode)
        return;
    int code = 0;
    switch (virtualKey) {
    case VK_BACK:
        code = mode->OnKeyBack(this, repeat, keyFlags);
        break;
    case VK_RETURN:
        code = mode->OnKeyReturn(this, repeat, keyFlags);
        break;
    case VK_ESCAPE:
        code = mode->OnKeyEscape(this, repeat, keyFlags);
        // A plug-in may change the code.
        RaiseModeEvent(kEscapeEvent, code);
        break;
    case VK_ADD:
        code = mode->OnKeyPlus(this, repeat, keyFlags);
        break;
    case VK_DIVIDE:
        code = mode->OnKeySlash(this, repeat, keyFlags);
        break;
    case VK_OEM_PLUS:
        code = shiftHeld ? mode->OnKeyPlus(this, repeat, keyFlags) : mode->OnKeyDown(this, virtualKey, repeat, keyFlags);
        break;
    case VK_OEM_2:
        code = shiftHeld ? mode->OnKeyDown(this, virtualKey, repeat, keyFlags) : mode->OnKeySlash(this, repeat, keyFlags);
        break;
    default:
        code = mode->OnKeyDown(this, virtualKey, repeat, keyFlags);
        break;
    }
    ApplyModeResult(code);
}

void CCorbelView::OnKeyUp(int virtualKey, int repeat, int keyFlags)
{
    if (skMode* mode = m_modes.Current())
        ApplyModeResult(mode->OnKeyUp(this, virtualKey, repeat, keyFlags));
}

void CCorbelView::OnMouseWheel(int delta)
{
    if (delta == 0)
        return;
    PlanViewHost::Get().PostCommand(delta < 0 ? kZoomOutCommand : kZoomInCommand);
}

void CCorbelView::OnImeChar(QChar ch)
{
    if (ch == QChar(0x3000))
        PlanViewHost::Get().PostCommand(kZoomAreaCommand);
}

void CCorbelView::UpdateCursor()
{
    skMode* mode = m_modes.Current();
    const int id = mode ? mode->GetCursorId() : -1;
    static const std::map<int, Qt::CursorShape> systemCursors{
        {SystemCursor::Arrow, Qt::ArrowCursor},       {SystemCursor::SizeNWSE, Qt::SizeFDiagCursor},
        {SystemCursor::SizeNESW, Qt::SizeBDiagCursor}, {SystemCursor::SizeWE, Qt::SizeHorCursor},
        {SystemCursor::SizeNS, Qt::SizeVerCursor},     {SystemCursor::SizeAll, Qt::SizeAllCursor}};
    if (const auto shape = systemCursors.find(id); shape != systemCursors.end()) {
        setCursor(shape->second);
        return;
    }
    const platform::resource::Picture* picture =
        id != -1 ? FindPicture(platform::resource::PictureKind::Cursor, id) : nullptr;
    const QImage image = LoadPicture(picture);
    if (image.isNull()) {
        unsetCursor();
        return;
    }
    setCursor(QCursor(QPixmap::fromImage(image), picture->hotspot.x(), picture->hotspot.y()));
}

// --- Qt events ---

void CCorbelView::mousePressEvent(QMouseEvent* event)
{
    const int flags = MouseFlags(event->buttons(), event->modifiers());
    const QPoint p = event->position().toPoint();
    switch (event->button()) {
    case Qt::LeftButton: OnLButtonDown(flags, p.x(), p.y()); break;
    case Qt::RightButton: OnRButtonDown(flags, p.x(), p.y()); break;
    case Qt::MiddleButton: OnMButtonDown(flags, p.x(), p.y()); break;
    default: break;
    }
}

void CCorbelView::mouseReleaseEvent(QMouseEvent* event)
{
    const int flags = MouseFlags(event->buttons(), event->modifiers());
    const QPoint p = event->position().toPoint();
    switch (event->button()) {
    case Qt::LeftButton: OnLButtonUp(flags, p.x(), p.y()); break;
    case Qt::RightButton: OnRButtonUp(flags, p.x(), p.y()); break;
    case Qt::MiddleButton: OnMButtonUp(flags, p.x(), p.y()); break;
    default: break;
    }
}

void CCorbelView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int flags = MouseFlags(event->buttons(), event->modifiers());
    const QPoint p = event->position().toPoint();
    switch (event->button()) {
    case Qt::LeftButton: OnLButtonDblClk(flags, p.x(), p.y()); break;
    case Qt::RightButton: OnRButtonDblClk(flags, p.x(), p.y()); break;
    case Qt::MiddleButton: OnMButtonDown(flags, p.x(), p.y()); break;
    default: break;
    }
}

void CCorbelView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    OnMouseMove(MouseFlags(event->buttons(), event->modifiers()), p.x(), p.y());
}

void CCorbelView::wheelEvent(QWheelEvent* event)
{
    OnMouseWheel(event->angleDelta().y());
    event->accept();
}

void CCorbelView::keyPressEvent(QKeyEvent* event)
{
    OnKeyDown(VirtualKeyOf(*event), 1, KeyFlagsOf(*event), (event->modifiers() & Qt::ShiftModifier) != 0);
}

void CCorbelView::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        OnKeyUp(VirtualKeyOf(*event), 1, KeyFlagsOf(*event));
}

void CCorbelView::contextMenuEvent(QContextMenuEvent* event)
{
    // A mouse release has been handed to the mode already; only the keyboard's request is one.
    if (event->reason() == QContextMenuEvent::Keyboard)
        OnContextMenu();
    event->accept();
}

void CCorbelView::inputMethodEvent(QInputMethodEvent* event)
{
    for (const QChar ch : event->commitString())
        OnImeChar(ch);
    event->accept();
}

bool CCorbelView::focusNextPrevChild(bool) { return false; }
