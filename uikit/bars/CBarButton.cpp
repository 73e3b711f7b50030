/*
 * Gives each bar item its place, picture and hit area: plain buttons in the base class, then
 * checks, separators, two-part spin buttons and sliders as variations on it. CalcLayout measures a
 * picture and places the item behind its predecessor in the owner's list, so items must be laid
 * out in list order. Drawing and hit-testing then work from the stored rectangle. Mouse input
 * arrives as a new state plus an optional point, and checks and spin buttons turn a press into a
 * call back to the owning bar. The slider instead converts between a value and the thumb's
 * position.
 */
#include "uikit/bars/CBarButton.h"

#include "uikit/bars/CBar3DHW.h"
#include "uikit/bars/PictureFile.h"

#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cmath>

using platform::gdi::DeviceContext;

CBarButton::CBarButton(CBar3DHW* owner, int kind, int defaultWidth)
    : m_owner(owner), m_kind(kind), m_defaultWidth(defaultWidth)
{
}

// Returns 1 only when a picture was stored. The slot's file name is dropped even for a null
// picture, so an emptied slot does not fall back to an earlier file. Layout is recalculated only
// after a picture was stored.
int CBarButton::SetItemPicture(int index, const QImage& picture)
{
    if (index < 0 || index > 3)
        return 0;
    m_fileNames[index].clear();
    if (picture.isNull()) {
        m_pictures[index] = QImage();
        return 0;
    }
    m_pictures[index] = picture;
    CalcLayout();
    return 1;
}

// A picture held in memory wins over the slot's file name. A picture from a file is not stored in
// the slot, so every call for such a slot goes through LoadPictureFile again.
QImage CBarButton::GetItemPicture(int index) const
{
    if (index < 0 || index > 3)
        return {};
    if (!m_pictures[index].isNull())
        return m_pictures[index];
    return LoadPictureFile(m_fileNames[index]);
}

void CBarButton::SetFileName(int index, const QString& path)
{
    if (index >= 0 && index <= 3)
        m_fileNames[index] = path;
}

QSize CBarButton::PictureSize(const QImage& picture, int defaultWidth, int defaultHeight)
{
    return picture.isNull() ? QSize(defaultWidth, defaultHeight) : picture.size();
}

// Null pictures and empty rectangles are skipped here, which lets callers pass a missing picture
// without checking it.
void CBarButton::DrawPicture(DeviceContext& dc, const QImage& picture, const Rect& rect) const
{
    if (picture.isNull() || rect.IsEmpty())
        return;
    dc.StretchImage(rect, picture, Rect{0, 0, picture.width(), picture.height()});
}

// Bit 0 of the orientation selects a vertical run; otherwise items run left to right. The gap
// applies only behind a predecessor, while the first item starts at m_firstX or m_firstY. Across
// the run the item is centred: thickness 30 and height 20 give top 5 and bottom 25. The owner is
// dereferenced unchecked, so callers test it first.
CBarButton::Rect CBarButton::PlaceAfterPrevious(int width, int height, int gap) const
{
    const CBar3DHW& bar = *m_owner;
    const int index = bar.IndexOfItem(this);
    const CBarButton* previous = index > 0 ? bar.GetItem(index - 1) : nullptr;
    Rect r;
    if (bar.m_orientation & 1) {
        r.top = previous ? previous->m_rect.bottom + gap : bar.m_firstY;
        r.bottom = r.top + height;
        r.left = (bar.m_thickness - width) / 2;
        r.right = r.left + width;
    } else {
        r.left = previous ? previous->m_rect.right + gap : bar.m_firstX;
        r.right = r.left + width;
        r.top = (bar.m_thickness - height) / 2;
        r.bottom = r.top + height;
    }
    return r;
}

void CBarButton::DrawAt(DeviceContext& dc, const Rect& rect)
{
    m_rect = rect;
    Draw(dc);
}

void CBarButton::Draw(DeviceContext& dc)
{
    DrawPicture(dc, GetItemPicture(m_state), m_rect);
}

// Measures picture 0 whatever the current state, so a hover or press does not change the button's
// size. Without that picture the size is the default width by 20.
void CBarButton::CalcLayout()
{
    if (!m_owner)
        return;
    const QSize size = PictureSize(GetItemPicture(0), m_defaultWidth, 20);
    m_rect = PlaceAfterPrevious(size.width(), size.height(), m_owner->m_gap);
}

bool CBarButton::HitTest(const Point* point) const
{
    return point && m_rect.PtInRect(*point);
}

void CBarButton::SetState(int state, const Point*)
{
    m_state = state;
}

int CBarButton::GetState(const Point*) const
{
    return m_state;
}

// --- check ---

void CBarCheck::Draw(DeviceContext& dc)
{
    // The low two flag bits choose the picture, not m_state as in the base class.
    const QImage picture = GetItemPicture(m_flags & 3);
    if (picture.isNull())
        return;
    DrawPicture(dc, picture, Rect{m_rect.left, m_rect.top, m_rect.right, m_rect.top + picture.height()});
}

void CBarCheck::CalcLayout()
{
    if (!m_owner)
        return;
    const QSize size = PictureSize(GetItemPicture(m_flags & 3), 20, 20);
    m_rect = PlaceAfterPrevious(size.width(), size.height(), 1);
}

bool CBarCheck::HitTest(const Point* point) const
{
    if (!point || (m_flags & FlagDisabled))
        return false;
    const QImage picture = GetItemPicture(m_flags & 3);
    const int height = picture.isNull() ? m_rect.Height() : picture.height();
    return Rect{m_rect.left, m_rect.top, m_rect.right, m_rect.top + height}.PtInRect(*point);
}

// Without a point the state is simply stored. With one, the picture for the new state must exist
// and its area must contain the point, or nothing changes. Only the step into pressed toggles the
// check, so repeated pressed calls while the button is held do not flip it back.
void CBarCheck::SetState(int state, const Point* point)
{
    if (!point) {
        m_state = state;
        return;
    }
    const QImage picture = GetItemPicture(state);
    if (picture.isNull())
        return;
    if (!Rect{m_rect.left, m_rect.top, m_rect.right, m_rect.top + picture.height()}.PtInRect(*point))
        return;
    if (m_state != StatePressed && state == StatePressed) {
        m_flags ^= FlagChecked;
        if (m_owner)
            m_owner->OnCheckChanged(m_owner->IndexOfItem(this), (m_flags & FlagChecked) != 0);
    }
    // Stored after the notification, so OnCheckChanged sees the new check flag but still the
    // previous state.
    m_state = state;
}

// --- separator ---

void CBarSeparator::Draw(DeviceContext& dc)
{
    if (!m_owner)
        return;
    const QImage& picture = m_owner->GetSeparatorPicture();
    DrawPicture(dc, picture,
                Rect{m_rect.left + m_owner->m_separatorMarginLeft, m_rect.top,
                     m_rect.right - m_owner->m_separatorMarginRight, m_rect.bottom});
}

void CBarSeparator::CalcLayout()
{
    if (!m_owner)
        return;
    const QImage& picture = m_owner->GetSeparatorPicture();
    if (picture.isNull()) {
        m_rect = PlaceAfterPrevious(10, 10, m_owner->m_gap);
        return;
    }
    // The margins are part of the item's width and Draw takes them off again: a picture 2 wide
    // with margins 5 and 5 occupies 12 and is painted 2 wide.
    m_rect = PlaceAfterPrevious(picture.width() + m_owner->m_separatorMarginLeft + m_owner->m_separatorMarginRight,
                                picture.height(), m_owner->m_gap);
}

// --- spin button ---

int CBarSpinButton::SetDownPicture(int index, const QImage& picture)
{
    if (index < 0 || index > 3)
        return 0;
    if (picture.isNull()) {
        m_downPictures[index] = QImage();
        return 0;
    }
    m_downPictures[index] = picture;
    CalcLayout();
    return 1;
}

QImage CBarSpinButton::LowerPicture(int index) const
{
    return index >= 0 && index <= 3 ? m_downPictures[index] : QImage();
}

CBarButton::Rect CBarSpinButton::UpperArea() const
{
    const QImage upper = GetItemPicture(m_state);
    const int height = upper.isNull() ? 20 : upper.height();
    return Rect{m_rect.left, m_rect.top, m_rect.right, m_rect.top + height};
}

// Anchored to the bottom edge; without a lower picture the area is empty.
CBarButton::Rect CBarSpinButton::LowerArea() const
{
    const QImage lower = LowerPicture(m_lowerState);
    if (lower.isNull())
        return {};
    return Rect{m_rect.left, m_rect.bottom - lower.height(), m_rect.right, m_rect.bottom};
}

void CBarSpinButton::Draw(DeviceContext& dc)
{
    const QImage upper = GetItemPicture(m_state);
    if (!upper.isNull())
        DrawPicture(dc, upper, Rect{m_rect.left, m_rect.top, m_rect.right, m_rect.top + upper.height()});
    const QImage lower = LowerPicture(m_lowerState);
    if (!lower.isNull())
        DrawPicture(dc, lower, Rect{m_rect.left, m_rect.bottom - lower.height(), m_rect.right, m_rect.bottom});
}

// The halves are stacked: 16 by 10 above 18 by 12 gives an item 18 by 22. A missing upper picture
// counts as 20 by 20, a missing lower one as nothing.
void CBarSpinButton::CalcLayout()
{
    if (!m_owner)
        return;
    const QSize upper = PictureSize(GetItemPicture(m_state), 20, 20);
    const QImage lowerPicture = LowerPicture(m_lowerState);
    const QSize lower = lowerPicture.isNull() ? QSize(0, 0) : lowerPicture.size();
    m_rect = PlaceAfterPrevious(std::max(upper.width(), lower.width()), upper.height() + lower.height(), 1);
}

// Without a point both halves take the state. With one, only the half under it changes, the upper
// being tested first. Every pressed call reports a step, -1 for the upper half and 1 for the
// lower, even if that half was already pressed.
void CBarSpinButton::SetState(int state, const Point* point)
{
    if (!point) {
        m_state = state;
        m_lowerState = state;
        return;
    }
    int delta = 0;
    if (UpperArea().PtInRect(*point)) {
        m_state = state;
        delta = -1;
    } else if (LowerArea().PtInRect(*point)) {
        m_lowerState = state;
        delta = 1;
    } else {
        return;
    }
    if (state == StatePressed && m_owner)
        m_owner->OnSpinStep(this, delta);
}

int CBarSpinButton::GetState(const Point* point) const
{
    if (point && !UpperArea().PtInRect(*point) && LowerArea().PtInRect(*point))
        return m_lowerState;
    return m_state;
}

// --- slider ---

int CBarSlider::ThumbWidth() const
{
    const QImage thumb = GetItemPicture(1);
    return thumb.isNull() ? 0 : thumb.width();
}

// Needs m_rect and the thumb picture in place, since the thumb starts at the track's left edge,
// centred vertically.
void CBarSlider::InitThumb()
{
    m_minimum = 0;
    m_maximum = 100;
    m_value = 0;
    const QImage thumb = GetItemPicture(1);
    const int height = thumb.isNull() ? 0 : thumb.height();
    m_thumb.left = m_rect.left;
    m_thumb.right = m_rect.left + ThumbWidth();
    m_thumb.top = m_rect.top + (m_rect.Height() - height) / 2;
    m_thumb.bottom = m_thumb.top + height;
}

// The two minus signs cancel, so the thumb moves right as the value grows: a track from 0 to 210
// with a thumb 10 wide and value 50 puts its left edge at 100. The vertical edges stay as they
// were.
void CBarSlider::PlaceThumb()
{
    const int width = ThumbWidth();
    // Truncation toward zero of the travel share, as the bar has always placed it.
    m_thumb.left = m_rect.left - int(double(m_rect.right - m_rect.left - width) * m_value / -100.0);
    m_thumb.right = m_thumb.left + width;
}

// Clamps first, so callers may pass values outside the range. The whole track is repainted because
// the thumb leaves its old place.
void CBarSlider::SetValue(int value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    PlaceThumb();
    if (m_owner)
        m_owner->update(QRect(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height()));
}

// Keeps the value and moves the thumb to match the new track. Returns the thumb's bottom edge.
int CBarSlider::SetTrackRect(int left, int top, int right, int bottom)
{
    m_rect = Rect{left, top, right, bottom};
    PlaceThumb();
    const QImage thumb = GetItemPicture(1);
    const int height = thumb.isNull() ? 0 : thumb.height();
    m_thumb.top = top + (bottom - top - height) / 2;
    m_thumb.bottom = m_thumb.top + height;
    return m_thumb.bottom;
}

// Inverse of PlaceThumb, with the point taken as the thumb's centre: on a track from 0 to 210 with
// a thumb 10 wide, x 105 gives 50. A disabled slider drops to 0, and without FlagChecked the drag
// is ignored.
void CBarSlider::DragTo(const Point* point)
{
    if (m_flags & FlagDisabled) {
        SetValue(0);
        return;
    }
    if (!(m_flags & FlagChecked) || !point)
        return;
    const int width = ThumbWidth();
    const int travel = m_rect.right - m_rect.left - width;
    // Prevents a division by zero when the thumb fills the track.
    if (travel <= 0)
        return;
    const double share = double(point->x - width / 2 - m_rect.left) / double(travel) * 100.0;
    SetValue(int(std::trunc(share)));
}

// Unlike the base class, paints just the thumb picture and leaves m_rect unchanged.
void CBarSlider::DrawAt(DeviceContext& dc, const Rect& rect)
{
    DrawPicture(dc, GetItemPicture(1), rect);
}

void CBarSlider::Draw(DeviceContext& dc)
{
    DrawPicture(dc, GetItemPicture(0), m_rect);
    DrawPicture(dc, GetItemPicture(1), m_thumb);
}

void CBarSlider::CalcLayout()
{
    // With m_keepRect set, a rectangle given through SetTrackRect survives a new layout of the
    // bar.
    if (!m_keepRect)
        CBarButton::CalcLayout();
}

bool CBarSlider::HitTestThumb(const Point* point) const
{
    return point && !(m_flags & FlagDisabled) && m_thumb.PtInRect(*point);
}

bool CBarSlider::HitTestTrack(const Point* point) const
{
    return point && !(m_flags & FlagDisabled) && m_rect.PtInRect(*point);
}
