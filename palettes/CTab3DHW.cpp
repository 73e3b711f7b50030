/*
 * Lays out, paints and handles the mouse for a strip of tabs that scrolls sideways by whole tabs.
 * The selection lives in the tabs' own state values and the scroll position in m_firstVisible;
 * RecalcLayout turns both into tab, picture and arrow rectangles, which painting and hit testing
 * then read. Tabs are measured only once the strip is visible, so the first DrawTabs call makes
 * the first layout. A change of tabs, selection, scroll position or size needs RecalcLayout after
 * it. A press records what was hit, and the release selects a tab or reports a picture click
 * through the virtual handlers.
 */
#include "palettes/CTab3DHW.h"

#include "palettes/PaletteHost.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PainterDC.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/ui/Strings.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

using platform::gdi::Brush;
using platform::gdi::DeviceContext;
using platform::gdi::Pen;
using platform::gdi::RGB;

namespace {

constexpr unsigned kFaceNameString = 37102;
constexpr int kArrowWidth = 16;   // one scroll arrow
constexpr int kArrowHeight = 16;
constexpr int kScrollTimerMs = 200;

const Pen kOutline = Pen::Create(platform::gdi::PS_SOLID, 1, RGB(60, 60, 60));
const Pen kHighlight = Pen::Create(platform::gdi::PS_SOLID, 1, RGB(255, 255, 255));
const Pen kBlueEdge = Pen::Create(platform::gdi::PS_SOLID, 1, RGB(30, 30, 120));
const Pen kGreyEdge = Pen::Create(platform::gdi::PS_SOLID, 1, RGB(193, 193, 193));
const Pen kBlack = Pen::Create(platform::gdi::PS_SOLID, 1, RGB(0, 0, 0));

bool Intersects(const platform::gdi::Rect& a, const platform::gdi::Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void Line(DeviceContext& dc, const Pen& pen, int x1, int y1, int x2, int y2)
{
    dc.SelectPen(pen);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

platform::gdi::COLORREF ButtonFace(const QWidget& w)
{
    return platform::gdi::FromQColor(w.palette().color(QPalette::Button));
}

} // namespace

void CTabItem::AssignFrom(const CTabItem& other)
{
    text = other.text;
    fillColor = other.fillColor;
    spare = other.spare;
    secondText = other.secondText;
    penSet = other.penSet;
    pictureFlag = other.pictureFlag;
}

CTab3DHW::CTab3DHW(QWidget* parent, IPaletteHost* host) : QWidget(parent), m_host(host)
{
    m_font.faceName = platform::ui::LoadString(kFaceNameString);
    m_font.height = 12;
    m_font.charSet = platform::gdi::SHIFTJIS_CHARSET;
    m_boldFont = m_font;
    m_boldFont.weight = platform::gdi::FW_BOLD;
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Answers 1, not the new index. The tab has empty rectangles until the next RecalcLayout, which
// the caller or the first drawing brings about.
int CTab3DHW::AddTab(const QString& text, COLORREF fill)
{
    CTabItem tab;
    tab.text = text;
    tab.fillColor = fill;
    m_tabs.push_back(tab);
    return 1;
}

void CTab3DHW::RemoveAllTabs()
{
    m_tabs.clear();
    m_firstVisible = 0;
    m_hoverTab = -1;
    m_pressedTab = -1;
    RecalcLayout();
    update();
}

// The pointer goes into m_tabs and is lost when tabs are added or removed; an index out of range
// gives null.
const CTabItem* CTab3DHW::GetTab(int index) const
{
    return index >= 0 && index < GetTabCount() ? &m_tabs[size_t(index)] : nullptr;
}

// Answers the colour replaced, or 0 for an index out of range, which is also the value of black.
// Nothing is repainted here, so the caller has to see to that.
CTab3DHW::COLORREF CTab3DHW::SetTabColor(int index, COLORREF color)
{
    if (index < 0 || index >= GetTabCount())
        return 0;
    return std::exchange(m_tabs[size_t(index)].fillColor, color);
}

CTab3DHW::COLORREF CTab3DHW::SetSelectedTabColor(int index, COLORREF color)
{
    if (index < 0 || index >= GetTabCount())
        return 0;
    return std::exchange(m_tabs[size_t(index)].selectedFillColor, color);
}

CTab3DHW::COLORREF CTab3DHW::SetTabTextColor(int index, COLORREF color)
{
    if (index < 0 || index >= GetTabCount())
        return 0;
    return std::exchange(m_tabs[size_t(index)].textColor, color);
}

void CTab3DHW::SetTabPenSet(int flag, int index)
{
    if (index >= 0 && index < GetTabCount())
        m_tabs[size_t(index)].penSet = flag ? 1 : 0;
}

// The pictures are taken in order until a null one. With a null hover picture, the shown one is
// already replaced, the hover slot is emptied and the hidden slot keeps its old picture.
int CTab3DHW::SetTabPictures(const QImage& shown, const QImage& hover, const QImage& hidden)
{
    const QImage given[3] = {shown, hover, hidden};
    for (int i = 0; i < 3; ++i) {
        if (given[i].isNull()) {
            m_pictures[size_t(i)] = QImage();
            return 0;
        }
        m_pictures[size_t(i)] = given[i];
    }
    return 1;
}

int CTab3DHW::SetBackgroundPicture(const QImage& picture)
{
    m_background = picture;
    return picture.isNull() ? 0 : 1;
}

int CTab3DHW::GetSelectedTab() const
{
    for (int i = 0; i < GetTabCount(); ++i)
        if (m_tabs[size_t(i)].state == CTabItem::Selected)
            return i;
    return -1;
}

// Places one tab from the right edge of the tab before it, so tabs have to be measured in index
// order. Before the first drawing, or while the strip is hidden, the rectangles stay as they were.
void CTab3DHW::MeasureTab(int index)
{
    if (!m_laidOut || !isVisible())
        return;
    CTabItem& tab = m_tabs[size_t(index)];
    platform::gdi::RecordingDC measure;
    measure.SelectFont(m_font);
    const platform::gdi::Size extent = measure.GetTextExtent(tab.text.isEmpty() ? QStringLiteral(" ") : tab.text);
    tab.textSize = platform::gdi::Size{m_fixedCaptionWidth, extent.cy};
    // A height of -1 is filled in from the first text measured and then kept: a text 12 high gives
    // tabs of 17 and a selected tab of 19.
    if (m_tabHeight == -1)
        m_tabHeight = extent.cy + 5;
    if (m_selectedTabHeight == -1)
        m_selectedTabHeight = m_tabHeight + 2;

    int x = 2;
    // Tab 0 starts at 2, and the first visible tab after scrolling starts just right of the left
    // margin. A selected tab is wider by 2 on the left and 3 on the right, and its follower steps
    // back to match: with the default widths tab 0 ends at 67, or at 70 when selected, and tab 1
    // starts at 68 both ways.
    if (index == 0)
        x = 2;
    else if (index == m_firstVisible)
        x = m_leftMargin + 1;
    else {
        const Rect& previous = m_tabs[size_t(index - 1)].tabRect;
        x = tab.state == CTabItem::FollowsSelected ? previous.right - 2 : previous.right + 1;
    }
    const int bottom = m_clientHeight - m_bottomMargin;
    const int width = m_fixedCaptionWidth + m_captionSpacing;
    if (tab.state == CTabItem::Selected)
        tab.tabRect = Rect{x - 2, bottom - m_selectedTabHeight, x + width + 3, bottom};
    else
        tab.tabRect = Rect{x, bottom - m_tabHeight, x + width, bottom};
    tab.pictureRect = Rect{x, m_pictureTop, x + m_pictureWidth, m_pictureTop + m_pictureHeight};
}

// Measures the tabs from left to right and then settles the selection and the arrows. It calls
// itself again after repairing the selection states, since the positions depend on them.
void CTab3DHW::RecalcLayout()
{
    if (m_tabs.empty())
        return;
    int total = 0;
    for (int i = 0; i < GetTabCount(); ++i) {
        MeasureTab(i);
        CTabItem& tab = m_tabs[size_t(i)];
        if (i < m_firstVisible) {
            const bool nearSelected = tab.state == CTabItem::Selected ||
                                      (i + 1 < GetTabCount() && m_tabs[size_t(i + 1)].state == CTabItem::Selected);
            // Tabs scrolled away are pushed left until they end at the left margin, one over
            // another: with a margin of 10 a tab of width 65 lies from -55 to 10. The selected tab
            // and the one just before it reach 2 further.
            const int right = m_leftMargin + (nearSelected ? 2 : 0);
            const int shift = right - tab.tabRect.right;
            tab.tabRect.left += shift;
            tab.tabRect.right += shift;
            tab.pictureRect.left += shift;
            tab.pictureRect.right += shift;
        }
        total += tab.tabRect.Width();
    }
    const int selected = GetSelectedTab();
    // A strip with tabs has a selection after this: if none is marked, tab 0 is taken, without a
    // call of OnTabSelected. The second pass finds it, and so the recursion ends.
    if (selected < 0) {
        MarkSelected(0);
        RecalcLayout();
        return;
    }
    // AddTab gives new tabs the normal state, so a tab added behind a selected last tab gets its
    // follower state here, and the positions are worked out again.
    if (selected + 1 < GetTabCount() && m_tabs[size_t(selected + 1)].state != CTabItem::FollowsSelected) {
        m_tabs[size_t(selected + 1)].state = CTabItem::FollowsSelected;
        RecalcLayout();
        return;
    }
    // Once scrolled, the arrows stay even if the tabs would fit, or there would be no arrow to
    // scroll back with.
    m_scroll.visible = total > width() || m_firstVisible > 0;
    const int arrowsBottom = m_tabs[0].tabRect.bottom;
    m_scroll.rect = Rect{width() - 2 * kArrowWidth, arrowsBottom - kArrowHeight, width(), arrowsBottom};
    m_firstVisible = std::clamp(m_firstVisible, 0, GetTabCount() - 1);
    m_scroll.leftEnabled = m_firstVisible != 0;
    // ArrowsOverlapTabs tests against m_scroll.rect, so that rectangle has to be set first.
    m_scroll.rightEnabled = m_firstVisible != GetTabCount() - 1 && ArrowsOverlapTabs();
}

bool CTab3DHW::ArrowsOverlapTabs() const
{
    return std::any_of(m_tabs.begin(), m_tabs.end(),
                       [this](const CTabItem& tab) { return Intersects(tab.tabRect, m_scroll.rect); });
}

// Clears the old states first, so at most one tab is selected. An index out of range leaves none,
// and the next RecalcLayout then takes tab 0.
void CTab3DHW::MarkSelected(int index)
{
    for (CTabItem& tab : m_tabs)
        tab.state = CTabItem::Normal;
    if (index < 0 || index >= GetTabCount())
        return;
    m_tabs[size_t(index)].state = CTabItem::Selected;
    if (index + 1 < GetTabCount())
        m_tabs[size_t(index + 1)].state = CTabItem::FollowsSelected;
}

// Moves m_firstVisible tab by tab, laying out before each test, until the tab is whole and left of
// the arrows. The tab count limits the tries, and a move stopped by the clamp ends the loop too.
// OnTabSelected is not called.
int CTab3DHW::SelectTab(int index)
{
    const int previous = GetSelectedTab();
    MarkSelected(index);
    if (index >= 0 && index < GetTabCount()) {
        const int step = previous < index ? 1 : -1;
        for (int tries = 0; tries < GetTabCount(); ++tries) {
            RecalcLayout();
            const Rect& r = m_tabs[size_t(index)].tabRect;
            const bool inside = r.left >= 0 && r.right <= width() && r.top >= 0;
            const bool clearOfArrows = !m_scroll.visible || r.right <= m_scroll.rect.left;
            if ((inside && clearOfArrows && index >= m_firstVisible) || !m_laidOut)
                break;
            const int before = m_firstVisible;
            m_firstVisible = std::clamp(m_firstVisible + (index < m_firstVisible ? -1 : step), 0, GetTabCount() - 1);
            if (m_firstVisible == before)
                break;
        }
    }
    RecalcLayout();
    update();
    return previous;
}

void CTab3DHW::ScrollTabs(int step)
{
    if (m_tabs.empty())
        return;
    // Scrolling right ends when no tab lies under the arrows any more.
    if (step > 0 && !ArrowsOverlapTabs())
        return;
    const int before = m_firstVisible;
    m_firstVisible = std::clamp(m_firstVisible + step, 0, GetTabCount() - 1);
    if (m_firstVisible != before) {
        RecalcLayout();
        update();
    }
}

// --- drawing ---

void CTab3DHW::DrawTab(DeviceContext& dc, const CTabItem& tab)
{
    // The right side slants across the rectangle's edge. For a tab 17 high h2 is 8 and R is r + 4,
    // so the slant runs from r - 4 at the top to r + 4 at the bottom, over the start of the next
    // tab.
    const int l = tab.tabRect.left, t = tab.tabRect.top, r = tab.tabRect.right, b = tab.tabRect.bottom;
    const int h2 = (b - t) / 2;
    const int R = r + h2 / 2;
    const Pen& inner = tab.penSet ? kHighlight : kBlueEdge;
    Line(dc, kOutline, l, t, l, b);
    Line(dc, kHighlight, l + 1, t + 1, l + 1, b);
    Line(dc, kOutline, l + 1, t, R - h2, t);
    Line(dc, inner, l + 2, t + 1, R - h2 - 1, t + 1);
    dc.SelectPen(inner);
    dc.SelectBrush(Brush::Solid(tab.state == CTabItem::Selected ? tab.selectedFillColor : tab.fillColor));
    const Point outline[4] = {{l + 1, t + 1}, {l + 1, b}, {R - 1, b}, {R - h2 - 1, t + 1}};
    dc.Polygon(outline, 4);
    Line(dc, inner, l + 1, b + 1, R - 1, b + 1);
    Line(dc, kOutline, R - h2, t, R, b);
    Line(dc, tab.penSet ? kGreyEdge : kBlueEdge, R - h2 - 1, t + 1, R - 1, b);

    dc.SelectFont(tab.state == CTabItem::Selected ? m_boldFont : m_font);
    dc.SetTextColor(tab.textColor);
    dc.SetTextAlign(platform::gdi::TA_CENTER | platform::gdi::TA_TOP);
    const platform::gdi::Size extent = dc.GetTextExtent(tab.text);
    dc.TextOut((l + r) / 2, (t + b) / 2 + 2 - (extent.cy + 1) / 2, tab.text);
}

void CTab3DHW::DrawBand(DeviceContext& dc, const Rect& client, int selected)
{
    const CTabItem& tab = m_tabs[size_t(selected)];
    const int L = tab.tabRect.left, T = tab.tabRect.top, R = tab.tabRect.right, B = tab.tabRect.bottom;
    // A quarter of the height is how far DrawTab's slant passes the rectangle, 4 for a selected
    // tab 19 high, so the outline of the band goes on from the slant's foot.
    const int q = (B - T) / 4;
    const int d = selected == m_firstVisible - 1 ? 0 : (selected < m_firstVisible - 1 ? -1 : 1);
    const int cb = client.bottom, cr = client.right;
    const Brush fill = Brush::Solid(tab.selectedFillColor);
    dc.FillRect(Rect{L, B, R + q - 1, B + 2}, fill);
    const int outlineFrom = d == -1 ? 0 : R + q - 1;
    const int highlightFrom = d == -1 ? 0 : R + 4;
    // This gap equals m_bottomMargin after a layout: below 5 the band is two lines at the edge,
    // while the default of 6 takes the deeper form.
    if (cb - B < 5) {
        if (L > 0)
            Line(dc, kOutline, 0, cb - 2, L + 1, cb - 2);
        Line(dc, kOutline, outlineFrom, cb - 2, cr, cb - 2);
        Line(dc, kHighlight, L + 1, cb - 1, L + 1, cb - 3);
        if (L > 0)
            Line(dc, kHighlight, 0, cb - 1, L + 1, cb - 1);
        Line(dc, kHighlight, highlightFrom, cb - 1, cr, cb - 1);
    } else {
        dc.FillRect(Rect{client.left, cb - 3, cr, cb - 1}, fill);
        Line(dc, kBlack, 0, cb - 1, cr, cb - 1);
        Line(dc, kGreyEdge, 0, cb - 2, cr, cb - 2);
        if (L > 0)
            Line(dc, kOutline, 0, cb - 5, L + 1, cb - 5);
        Line(dc, kOutline, outlineFrom, cb - 5, cr, cb - 5);
        if (L > 0)
            Line(dc, kHighlight, 0, cb - 4, L + 1, cb - 4);
        Line(dc, kHighlight, highlightFrom, cb - 4, cr, cb - 4);
        Line(dc, kHighlight, L + 1, cb - 4, L + 1, cb - 6);
    }
    Line(dc, kBlack, 0, client.top, 0, cb - 1);
}

void CTab3DHW::DrawArrows(DeviceContext& dc)
{
    const Brush face = Brush::Solid(ButtonFace(*this));
    const Rect halves[2] = {m_scroll.LeftRect(), m_scroll.RightRect()};
    const bool enabled[2] = {m_scroll.leftEnabled, m_scroll.rightEnabled};
    for (int i = 0; i < 2; ++i) {
        const Rect& r = halves[i];
        dc.SelectPen(kOutline);
        dc.SelectBrush(face);
        dc.Rectangle(r.left, r.top, r.right, r.bottom);
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        const Point left[3] = {{cx - 3, cy}, {cx + 2, cy - 5}, {cx + 2, cy + 5}};
        const Point right[3] = {{cx + 3, cy}, {cx - 2, cy - 5}, {cx - 2, cy + 5}};
        const platform::gdi::COLORREF ink = enabled[i] ? RGB(0, 0, 0) : RGB(160, 160, 160);
        dc.SelectPen(Pen::Create(platform::gdi::PS_SOLID, 1, ink));
        dc.SelectBrush(Brush::Solid(ink));
        dc.Polygon(i == 0 ? left : right, 3);
    }
}

void CTab3DHW::DrawPicture(DeviceContext& dc, const CTabItem& tab, const QImage& picture)
{
    if (picture.isNull())
        return;
    dc.StretchImage(tab.pictureRect, picture, Rect{0, 0, picture.width(), picture.height()});
}

void CTab3DHW::DrawTabs(DeviceContext& dc, const Rect& client, const Rect& area)
{
    (void)area;
    if (!isVisible())
        return;
    // m_laidOut has to be set before the call, or MeasureTab would refuse to measure.
    if (!m_laidOut) {
        m_laidOut = true;
        RecalcLayout();
    }
    if (m_background.isNull()) {
        dc.FillRect(client, Brush::Solid(ButtonFace(*this)));
    } else {
        const int w = m_background.width(), h = m_background.height();
        for (int y = client.top; y < client.bottom; y += h)
            for (int x = client.left; x < client.right; x += w)
                dc.StretchImage(Rect{x, y, x + w, y + h}, m_background, Rect{0, 0, w, h});
    }
    if (!m_tabs.empty()) {
        dc.SelectFont(m_font);
        dc.SetBkMode(platform::gdi::TRANSPARENT);
        const int selected = GetSelectedTab();
        // Starts one tab early because the tab just scrolled away still shows its right end in the
        // left margin. Going up in index lets a tab cover the slant of the one before.
        for (int i = std::max(0, m_firstVisible - 1); i < GetTabCount(); ++i)
            if (i != selected)
                DrawTab(dc, m_tabs[size_t(i)]);
        if (m_picturesOn)
            for (int i = m_firstVisible; i < GetTabCount(); ++i) {
                const CTabItem& tab = m_tabs[size_t(i)];
                DrawPicture(dc, tab, m_pictures[tab.pictureFlag ? 0 : 2]);
            }
        // Drawn after its neighbours so that its wider body and its slant lie on top of them.
        if (selected >= 0 && selected >= m_firstVisible - 1) {
            DrawTab(dc, m_tabs[size_t(selected)]);
            DrawBand(dc, client, selected);
        }
    }
    if (m_scroll.visible)
        DrawArrows(dc);
}

// Marks the picture areas from the first visible tab on as needing a repaint; the pixels appear
// with the next paintEvent.
int CTab3DHW::RenderTabPictures()
{
    if (!m_picturesOn)
        return 0;
    for (int i = m_firstVisible; i < GetTabCount(); ++i)
        update(QRect(m_tabs[size_t(i)].pictureRect.left, m_tabs[size_t(i)].pictureRect.top,
                     m_tabs[size_t(i)].pictureRect.Width(), m_tabs[size_t(i)].pictureRect.Height()));
    return 1;
}

// An index of -1, for no earlier hover, is passed over by way of GetTab. Which picture appears is
// decided in paintEvent from m_hoverTab, not by the argument.
void CTab3DHW::RedrawPicture(int index, bool hover)
{
    const CTabItem* tab = GetTab(index);
    if (!tab)
        return;
    (void)hover;
    const Rect& r = tab->pictureRect;
    update(QRect(r.left, r.top, r.Width(), r.Height()));
}

void CTab3DHW::paintEvent(QPaintEvent* event)
{
    const QRect area = rect();
    QImage buffer(area.size(), QImage::Format_RGB32);
    {
        platform::gdi::PainterDC dc(&buffer);
        const Rect client{0, 0, width(), height()};
        DrawTabs(dc, client, client);
        if (m_hoverTab >= 0 && m_hoverTab < GetTabCount() && m_picturesOn)
            DrawPicture(dc, m_tabs[size_t(m_hoverTab)], m_pictures[1]);
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(0, 0, buffer);
}

void CTab3DHW::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_clientHeight = height();
    RecalcLayout();
}

// --- mouse ---

int CTab3DHW::TabAt(const Point& point) const
{
    // The lowest index wins where rectangles overlap: with tab 0 from 2 to 67 and a selected tab 1
    // from 66 to 136, x = 66 is tab 0.
    for (int i = 0; i < GetTabCount(); ++i)
        if (m_tabs[size_t(i)].tabRect.PtInRect(point))
            return i;
    return -1;
}

int CTab3DHW::PictureAt(const Point& point) const
{
    if (!m_picturesOn)
        return -1;
    for (int i = m_firstVisible; i < GetTabCount(); ++i)
        if (m_tabs[size_t(i)].pictureRect.PtInRect(point))
            return i;
    return -1;
}

// Compares x alone, so a picture above a tab follows the same rule as the tab. Without a host,
// outside the tabs, or on a row with a negative layer, the click is allowed.
bool CTab3DHW::IsClickAllowed(const Point& point) const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        const Rect& r = m_tabs[size_t(i)].tabRect;
        if (point.x > r.left && point.x < r.right) {
            if (!m_host)
                return true;
            const LayerTabRow row = m_host->GetLayerRow(i);
            return row.layer < 0 || row.enabled;
        }
    }
    return true;
}

// Arrows are tested before tabs, as they are drawn over them. An arrow scrolls at once and then
// again with the timer; a tab is merely remembered until the release.
void CTab3DHW::OnLButtonDown(const Point& point)
{
    if (m_scroll.visible && m_scroll.LeftRect().PtInRect(point)) {
        m_scroll.leftPressed = true;
        ScrollTabs(-1);
    } else if (m_scroll.visible && m_scroll.RightRect().PtInRect(point)) {
        m_scroll.rightPressed = true;
        ScrollTabs(1);
    } else {
        if (IsClickAllowed(point)) {
            m_pressedTab = TabAt(point);
            m_selectionBeforePress = GetSelectedTab();
        }
        return;
    }
    if (m_timerId)
        killTimer(m_timerId);
    m_timerId = startTimer(kScrollTimerMs);
}

void CTab3DHW::OnLButtonUp(const Point& point)
{
    const int pressed = std::exchange(m_pressedTab, -1);
    if (m_scroll.leftPressed || m_scroll.rightPressed) {
        m_scroll.leftPressed = m_scroll.rightPressed = false;
        if (m_timerId)
            killTimer(std::exchange(m_timerId, 0));
        update();
        return;
    }
    if (!IsClickAllowed(point))
        return;
    const int picture = PictureAt(point);
    if (picture >= 0) {
        OnTabPictureClicked(m_controlId, picture);
        return;
    }
    const int tab = TabAt(point);
    if (tab < 0 || tab != pressed) {
        // Released elsewhere: the selection made before the press stays.
        if (m_selectionBeforePress >= 0 && GetSelectedTab() != m_selectionBeforePress) {
            MarkSelected(m_selectionBeforePress);
            RecalcLayout();
            update();
        }
        return;
    }
    MarkSelected(tab);
    RecalcLayout();
    if (m_scroll.visible && m_tabs[size_t(tab)].tabRect.right > m_scroll.rect.left)
        ScrollTabs(1);
    // Tabs scrolled away lie over one another, so TabAt names the lowest of them. The tab that
    // comes back into view is selected instead: with m_firstVisible at 3 a click in the margin
    // gives tab 0, and tab 2 ends up selected.
    if (tab < m_firstVisible) {
        ScrollTabs(-1);
        MarkSelected(m_firstVisible);
    }
    RecalcLayout();
    update();
    // Reads the selection again, since the step back may have changed it; a click on the tab
    // already selected is reported too.
    OnTabSelected(m_controlId, GetSelectedTab());
}

void CTab3DHW::OnMouseMove(const Point& point)
{
    const int picture = PictureAt(point);
    if (picture >= 0) {
        const CTabItem& tab = m_tabs[size_t(picture)];
        if (tab.pictureFlag == 1 && tab.state != CTabItem::Selected && picture != m_hoverTab) {
            const int old = std::exchange(m_hoverTab, picture);
            RedrawPicture(old, false);
            RedrawPicture(picture, true);
        }
        return;
    }
    // While the pointer stays on the arrows, a held one goes on scrolling; moving off them to the
    // strip stops the timer below.
    if (m_scroll.visible && m_scroll.rect.PtInRect(point))
        return;
    OnMouseLeave();
    if (m_timerId)
        killTimer(std::exchange(m_timerId, 0));
    if (m_scroll.leftPressed || m_scroll.rightPressed) {
        m_scroll.leftPressed = m_scroll.rightPressed = false;
        update();
    }
}

void CTab3DHW::OnMouseLeave()
{
    const int old = std::exchange(m_hoverTab, -1);
    RedrawPicture(old, false);
}

void CTab3DHW::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(Point{event->position().toPoint().x(), event->position().toPoint().y()});
}

void CTab3DHW::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(Point{event->position().toPoint().x(), event->position().toPoint().y()});
}

void CTab3DHW::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(Point{event->position().toPoint().x(), event->position().toPoint().y()});
}

void CTab3DHW::leaveEvent(QEvent* event)
{
    OnMouseLeave();
    QWidget::leaveEvent(event);
}

void CTab3DHW::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    // ScrollTabs stops by itself at either end, so further ticks change nothing there.
    if (m_scroll.leftPressed)
        ScrollTabs(-1);
    else if (m_scroll.rightPressed)
        ScrollTabs(1);
}
