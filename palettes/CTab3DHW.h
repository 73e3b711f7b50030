// An owner-drawn strip of slanted tabs along its bottom edge over a tiled background, with an
// optional small picture above each tab, scroll arrows at the right end when the tabs do not fit
// and a band that joins the selected tab to the area below. A click on a tab selects it and calls
// OnTabSelected; a click on a tab's picture calls OnTabPictureClicked.
#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Types.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <vector>

namespace platform::gdi {
class DeviceContext;
}

class IPaletteHost;

struct CTabItem
{
    enum State { Normal = 0, Selected = 2, FollowsSelected = 3 };

    QString text;
    platform::gdi::COLORREF fillColor = 0x7F7F7F;
    platform::gdi::COLORREF selectedFillColor = 0x7F7F7F;
    platform::gdi::COLORREF textColor = 0;
    int spare = 0;
    platform::gdi::Rect tabRect;
    platform::gdi::Rect pictureRect;
    int state = Normal;
    platform::gdi::Size textSize;
    QString secondText;
    unsigned char penSet = 1;  // 1: white and grey inner edges; 0: dark blue
    int pictureFlag = 1;       // 1: picture 1 (layer shown); 0: picture 3 (hidden)

    // Copies text, fill colour, spare value, second text, pen set and picture flag only.
    void AssignFrom(const CTabItem& other);
};

// The pair of scroll arrows at the strip's right end.
struct CScrollButton
{
    platform::gdi::Rect rect;  // left half: left arrow, right half: right arrow
    bool visible = false;
    bool leftEnabled = false;
    bool rightEnabled = false;
    bool leftPressed = false;
    bool rightPressed = false;

    platform::gdi::Rect LeftRect() const { return {rect.left, rect.top, rect.left + rect.Width() / 2, rect.bottom}; }
    platform::gdi::Rect RightRect() const { return {rect.left + rect.Width() / 2, rect.top, rect.right, rect.bottom}; }
};

class CTab3DHW : public QWidget
{
    Q_OBJECT
public:
    using Point = platform::gdi::Point;
    using Rect = platform::gdi::Rect;
    using COLORREF = platform::gdi::COLORREF;

    explicit CTab3DHW(QWidget* parent = nullptr, IPaletteHost* host = nullptr);
    ~CTab3DHW() override = default;

    int AddTab(const QString& text, COLORREF fill);
    void RemoveAllTabs();
    void RecalcLayout();
    // Selects the tab, scrolls it into view and repaints; answers the tab selected before (-1).
    int SelectTab(int index);
    int GetSelectedTab() const;
    int GetTabCount() const { return int(m_tabs.size()); }
    const CTabItem* GetTab(int index) const;
    COLORREF SetTabColor(int index, COLORREF color);
    COLORREF SetSelectedTabColor(int index, COLORREF color);
    COLORREF SetTabTextColor(int index, COLORREF color);
    void SetTabPenSet(int flag, int index);
    // Replaces the three tab pictures; the first null one is refused with 0 and the later ones
    // are not taken.
    int SetTabPictures(const QImage& shown, const QImage& hover, const QImage& hidden);
    int SetBackgroundPicture(const QImage& picture);
    // Draws every tab's picture straight into the window; 0 when pictures are off.
    int RenderTabPictures();
    void ScrollTabs(int step);
    int GetFirstVisible() const { return m_firstVisible; }
    const CScrollButton& GetScrollButton() const { return m_scroll; }

    // Draws the strip (the widget paints through it, double-buffered).
    virtual void DrawTabs(platform::gdi::DeviceContext& dc, const Rect& client, const Rect& area);
    virtual void OnTabCommand(int controlId, int selected, int offset) { (void)controlId, (void)selected, (void)offset; }
    virtual void OnTabSelected(int controlId, int index) { (void)controlId, (void)index; }
    virtual void OnTabPictureClicked(int controlId, int index) { (void)controlId, (void)index; }

    // The mouse, in client coordinates.
    void OnLButtonDown(const Point& point);
    void OnLButtonUp(const Point& point);
    void OnMouseMove(const Point& point);
    void OnMouseLeave();

    int ControlId() const { return m_controlId; }
    void SetControlId(int id) { m_controlId = id; }

    // Layout settings, set by the creator before the strip is first drawn.
    int m_tabHeight = -1;
    int m_selectedTabHeight = -1;
    int m_captionSpacing = 17;
    int m_bottomMargin = 6;
    int m_leftMargin = 10;
    bool m_picturesOn = false;
    int m_pictureTop = 3;
    int m_pictureWidth = 62;
    int m_pictureHeight = 11;
    int m_fixedCaptionWidth = 48;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    IPaletteHost* m_host;
    std::vector<CTabItem> m_tabs;
    platform::gdi::Font m_font;
    platform::gdi::Font m_boldFont;

private:
    void MeasureTab(int index);
    void MarkSelected(int index);
    bool IsClickAllowed(const Point& point) const;
    int TabAt(const Point& point) const;
    int PictureAt(const Point& point) const;
    void DrawTab(platform::gdi::DeviceContext& dc, const CTabItem& tab);
    void DrawBand(platform::gdi::DeviceContext& dc, const Rect& client, int selected);
    void DrawArrows(platform::gdi::DeviceContext& dc);
    void DrawPicture(platform::gdi::DeviceContext& dc, const CTabItem& tab, const QImage& picture);
    void RedrawPicture(int index, bool hover);
    bool ArrowsOverlapTabs() const;

    int m_firstVisible = 0;
    int m_pressedTab = -1;
    int m_hoverTab = -1;
    int m_clientHeight = 0;
    bool m_laidOut = false;
    int m_controlId = 0;
    int m_selectionBeforePress = -1;
    QImage m_background;
    std::array<QImage, 3> m_pictures;  // shown, hover, hidden
    CScrollButton m_scroll;
    int m_timerId = 0;
};
