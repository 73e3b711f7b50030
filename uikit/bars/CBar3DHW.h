// The item tool bar: a bar that lays out, paints and hit-tests its own items (buttons, checks,
// combo boxes, separators, spin buttons, a slider) over a tiled background picture, follows the
// mouse with normal, hot, pressed and disabled pictures, takes the command update step for its
// items and reports clicks, toggles, selections, spin steps and slider drags through virtual
// operations that the concrete bars override.
#pragma once

#include "uikit/bars/CBarButton.h"

#include "platform/ui/CmdUI.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

namespace platform::gdi {
class DeviceContext;
}
namespace platform::ui {
class CommandRoute;
}

class CBar3DHW;

// The update step of one bar item: enabling and checking go to the item's flags.
class CBar3DHWCmdUI : public CCmdUI
{
public:
    explicit CBar3DHWCmdUI(CBar3DHW& bar) : m_bar(bar) {}
    void Enable(bool on = true) override;
    void SetCheck(int check = 1) override;
    void SetRadio(bool on = true) override { SetCheck(on ? 1 : 0); }
    void SetText(const QString&) override {}

private:
    CBar3DHW& m_bar;
};

class CBar3DHW : public QWidget
{
    Q_OBJECT
public:
    using Point = platform::gdi::Point;
    using Rect = platform::gdi::Rect;

    static constexpr int kComboClosedMessage = 11023;
    static constexpr int kSpinCommand = 40021;
    static constexpr int kPlaySliderCommand = 33263;

    explicit CBar3DHW(QWidget* parent = nullptr);
    ~CBar3DHW() override;

    // Keeps the picture only when it is one (a null picture leaves the bar without it); 1 when kept.
    int SetBackgroundPicture(const QImage& picture);
    int SetSeparatorPicture(const QImage& picture);
    const QImage& GetBackgroundPicture() const { return m_background; }
    const QImage& GetSeparatorPicture() const { return m_separatorPicture; }

    // Adding items (pictures: normal, pressed, disabled, hot).
    void AddButtonItem(const QImage& n, const QImage& p, const QImage& d, const QImage& h, unsigned id);
    void AddButtonItemFiles(const QString& n, const QString& p, const QString& d, const QString& h, unsigned id);
    void AddModeButtonItem(const QImage& n, const QImage& p, const QImage& d, const QImage& h, unsigned id);
    void AddModeButtonItemFiles(const QString& n, const QString& p, const QString& d, const QString& h, unsigned id);
    void AddCheckButton(const QImage& c0, const QImage& c1, const QImage& c2, const QImage& c3, unsigned id);
    void AddCheckButtonFiles(const QString& c0, const QString& c1, const QString& c2, const QString& c3, unsigned id);
    void AddComboBoxItem(const QImage& closed, const QImage& open, const QImage& disabled, int width, bool editable,
                         unsigned id);
    void AddSpinButton(const QImage& upN, const QImage& upP, const QImage& upD, const QImage& downN,
                       const QImage& downP, const QImage& downD);
    void AddPlaySlider(const QImage& track, const QImage& thumb);
    void AddSeparator();
    void AddSpacer();

    // Queries (an index outside the list gives the neutral answer).
    int GetItemCount() const { return int(m_items.size()); }
    CBarButton* GetItem(int index) const;
    int IndexOfItem(const CBarButton* item) const;
    int CountItemsInState(int state) const;
    int GetItemFlags(int index) const;
    bool IsSeparator(int index) const;
    bool IsCheck(int index) const;
    bool SetCheckFlags(int index, int flags);
    int GetCheckFlags(int index) const;
    bool SetItemToolTip(int index, const QString& text);

    // Combo items.
    int AddComboString(int index, const QString& text, unsigned data);
    int SetComboSelection(int index, int entry);
    int SelectComboString(int index, const QString& text);
    unsigned GetComboItemData(int index, int entry) const;
    int GetComboSelection(int index) const;
    int GetComboCount(int index) const;
    QString GetComboText(int index, int entry) const;
    int ClearCombo(int index);

    void SetSliderValue(int index, int value);
    void RecalcLayout();
    void RemoveAllItems();

    // Sets the item's flags with the state they call for (see the update step).
    void UpdateItem(int index, int flags);
    void OnSpinStep(CBarButton* item, int delta);

    // The mouse, in bar client coordinates.
    void OnLButtonDown(const Point& point);
    void OnLButtonUp(const Point& point);
    void OnLButtonDblClk(const Point& point);
    void TrackMouse(const Point& point, bool leftButton);
    // Timer 1: items go back to rest while the cursor is off the bar.
    void RestItemsWhenCursorOutside(const Point& cursor);

    // The update step of every item with a command, along `route` (the bar's own map first).
    void OnUpdateCmdUI(platform::ui::CommandRoute& route, bool disableIfNoHandler);

    // Paints the background and every item.
    virtual void PaintBar(platform::gdi::DeviceContext& dc, const Rect& client, const Rect& paint);
    void DrawBackground(platform::gdi::DeviceContext& dc, const Rect& client);

    // Notifications for the concrete bars.
    virtual void OnButtonClick(int index) { (void)index; }
    virtual void OnCheckChanged(int index, bool checked) { (void)index, (void)checked; }
    virtual void OnComboSelChange(int index, int selection) { (void)index, (void)selection; }
    virtual void OnMenuCommand(unsigned id) { (void)id; }
    virtual void OnHoverLost() {}
    virtual void OnItemHover(int index) { (void)index; }
    virtual void OnSliderRelease(int index) { (void)index; }
    virtual void OnSliderDrag(int index) { (void)index; }
    virtual void OnSpin(int index, int delta) { (void)index, (void)delta; }
    virtual void FocusInput() {}
    // The combo list closed (or Enter was pressed) with `selection`.
    void OnComboClosed(int index, int selection);

    // Layout settings (the concrete bars set them in their constructors).
    int m_separatorMarginLeft = 5;
    int m_separatorMarginRight = 5;
    int m_thickness = 1;
    int m_firstX = 5;
    int m_firstY = 5;
    int m_orientation = 0;
    int m_gap = 0;

    // The size the bar wants (the union of its items and its thickness).
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Append(std::unique_ptr<CBarButton> item);
    void InvalidateItem(const CBarButton& item);
    // True when TrackItem reported the item hovered.
    bool TrackItem(int index, const Point& point, bool leftButton);
    Point CursorPoint() const;
    bool PrimaryButtonDown() const;
    void RebuildToolTips();
    class CBarComboBox* ComboAt(int index) const;

    QImage m_background;
    QImage m_separatorPicture;
    std::vector<std::unique_ptr<CBarButton>> m_items;
    int m_timerId = 0;
    bool m_firstPaintPending = true;
};
