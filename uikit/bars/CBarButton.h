// The items of an item tool bar: push buttons, check buttons, separators, spin buttons and the
// play slider (the combo item is in CBarComboBox.h). Each knows its pictures (one per state, or
// for checks one per check flags), its rectangle in bar coordinates, its state and flags; the bar
// drives layout, drawing, hit tests and the mouse through the virtual operations.
#pragma once

#include "platform/gdi/Types.h"

#include <QImage>
#include <QString>

#include <array>

namespace platform::gdi {
class DeviceContext;
}

class CBar3DHW;

class CBarButton
{
public:
    enum Kind { KindButton = 0, KindCombo = 1, KindSeparator = 2, KindSpin = 3, KindCheck = 4, KindSlider = 5 };
    enum State { StateNormal = 0, StatePressed = 1, StateDisabled = 2, StateHot = 3 };
    enum Flag { FlagChecked = 1, FlagDisabled = 2 };
    using Point = platform::gdi::Point;
    using Rect = platform::gdi::Rect;

    CBarButton(CBar3DHW* owner, int kind = KindButton, int defaultWidth = 20);
    virtual ~CBarButton() = default;
    CBarButton(const CBarButton&) = delete;
    CBarButton& operator=(const CBarButton&) = delete;

    virtual void DrawAt(platform::gdi::DeviceContext& dc, const Rect& rect);
    virtual void Draw(platform::gdi::DeviceContext& dc);
    virtual void CalcLayout();
    const Rect* GetRect() const { return &m_rect; }
    virtual bool HitTest(const Point* point) const;
    virtual bool HitTestThumb(const Point*) const { return false; }
    virtual bool HitTestTrack(const Point*) const { return false; }
    virtual void DragTo(const Point*) {}
    virtual void SetState(int state, const Point* point);
    virtual int GetState(const Point* point) const;
    virtual void SetFlags(int flags) { m_flags = flags; }
    void SetMark(unsigned char mark) { m_mark = mark; }
    virtual int SetTrackRect(int, int, int, int) { return 0; }

    // Replaces picture `index` (0..3); a null picture is refused (0). Runs the layout on success.
    int SetItemPicture(int index, const QImage& picture);
    // The held picture or, when only its file name is set, the picture read from the file.
    QImage GetItemPicture(int index) const;
    void SetFileName(int index, const QString& path);

    int GetKind() const { return m_kind; }
    int GetFlags() const { return m_flags; }
    int GetCommandId() const { return m_commandId; }
    void SetCommandId(int id) { m_commandId = id; }
    const QString& GetToolTip() const { return m_toolTip; }
    void SetToolTip(const QString& text) { m_toolTip = text; }
    bool IsNoEraseOnUp() const { return m_noEraseOnUp != 0; }
    void SetNoEraseOnUp(bool on) { m_noEraseOnUp = on ? 1 : 0; }
    unsigned char GetMark() const { return m_mark; }
    int GetRawState() const { return m_state; }
    CBar3DHW* GetOwner() const { return m_owner; }

protected:
    // The rectangle of the item after `previous` (the bar's first position when there is none),
    // with the given size, centred across the bar; `gap` pixels after the previous item.
    Rect PlaceAfterPrevious(int width, int height, int gap) const;
    static QSize PictureSize(const QImage& picture, int defaultWidth, int defaultHeight);
    void DrawPicture(platform::gdi::DeviceContext& dc, const QImage& picture, const Rect& rect) const;

    std::array<QImage, 4> m_pictures;
    std::array<QString, 4> m_fileNames;
    CBar3DHW* m_owner = nullptr;
    Rect m_rect;
    int m_state = StateNormal;
    int m_flags = 0;
    QString m_toolTip;
    int m_kind = KindButton;
    int m_noEraseOnUp = 0;
    int m_commandId = -1;
    int m_defaultWidth = 20;
    unsigned char m_mark = 0;
};

// Pictures indexed by the check flags: 0 unchecked, 1 checked, 2 disabled unchecked, 3 disabled checked.
class CBarCheck : public CBarButton
{
public:
    explicit CBarCheck(CBar3DHW* owner) : CBarButton(owner, KindCheck) {}
    void Draw(platform::gdi::DeviceContext& dc) override;
    void CalcLayout() override;
    bool HitTest(const Point* point) const override;
    void SetState(int state, const Point* point) override;
};

class CBarSeparator : public CBarButton
{
public:
    explicit CBarSeparator(CBar3DHW* owner) : CBarButton(owner, KindSeparator) {}
    void Draw(platform::gdi::DeviceContext& dc) override;
    void CalcLayout() override;
    bool HitTest(const Point*) const override { return false; }
};

// Upper half: pictures 0..3 of the base; lower half: its own four. Pressing a half steps by -1
// (upper) or +1 (lower).
class CBarSpinButton : public CBarButton
{
public:
    explicit CBarSpinButton(CBar3DHW* owner) : CBarButton(owner, KindSpin) {}
    void Draw(platform::gdi::DeviceContext& dc) override;
    void CalcLayout() override;
    void SetState(int state, const Point* point) override;
    int GetState(const Point* point) const override;
    int SetDownPicture(int index, const QImage& picture);
    int GetLowerState() const { return m_lowerState; }

private:
    QImage LowerPicture(int index) const;
    Rect UpperArea() const;
    Rect LowerArea() const;

    std::array<QImage, 4> m_downPictures;
    int m_lowerState = StateNormal;
};

// Picture 0 is the track, picture 1 the thumb; the value runs from 0 to 100.
class CBarSlider : public CBarButton
{
public:
    explicit CBarSlider(CBar3DHW* owner) : CBarButton(owner, KindSlider) {}
    void DrawAt(platform::gdi::DeviceContext& dc, const Rect& rect) override;
    void Draw(platform::gdi::DeviceContext& dc) override;
    void CalcLayout() override;
    bool HitTestThumb(const Point* point) const override;
    bool HitTestTrack(const Point* point) const override;
    void DragTo(const Point* point) override;
    int SetTrackRect(int left, int top, int right, int bottom) override;

    void InitThumb();
    void SetValue(int value);
    int GetValue() const { return m_value; }
    const Rect& GetThumbRect() const { return m_thumb; }
    bool m_keepRect = false;

private:
    int ThumbWidth() const;
    void PlaceThumb();

    Rect m_thumb;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_value = 0;
};
