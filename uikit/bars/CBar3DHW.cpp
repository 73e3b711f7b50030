/*
 * Runs a bar of drawn items that it owns in m_items and addresses by position. Mouse handlers find
 * the item under the point, change its state and invalidate its rectangle; painting then draws the
 * background and the items from those states. The update step visits the items that have a command
 * and sets their flags through CBar3DHWCmdUI. A timer returns items to rest once the cursor has
 * left the bar. Combo boxes differ: they wrap real child controls, which paint themselves.
 */
#include "uikit/bars/CBar3DHW.h"

#include "uikit/bars/CBarComboBox.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/PainterDC.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CommandRoute.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using platform::gdi::Brush;
using platform::gdi::DeviceContext;

namespace {

// How often timerEvent checks whether the cursor has left the bar.
constexpr int kRestTimerMs = 200;
constexpr int kSpacerWidth = 4;
// Kept free beside the text when AddComboString decides whether the list must widen, and added
// when it does.
constexpr int kComboTextMargin = 6;

// The first paint of the first bar of the process lays that bar out once more.
bool g_firstBarPaint = true;

// Goes by width and height, because the right and bottom of the source lie one past the last
// pixel, whereas QRect counts the last pixel itself.
QRect ToQRect(const platform::gdi::Rect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}


} // namespace

// --- update step ---

void CBar3DHWCmdUI::Enable(bool on)
{
    // Set before the early return, so the call is recorded even when the item needs no change.
    m_bEnableChanged = true;
    const int index = int(m_nIndex);
    if (m_bar.IsSeparator(index) || !m_bar.GetItem(index))
        return;
    const int flags = m_bar.GetItemFlags(index);
    const bool disabled = (flags & CBarButton::FlagDisabled) != 0;
    // Disabled and wanted on, or enabled and wanted off: only then is there a change. Without this
    // test each update step would repaint the item. The other flags are carried over.
    if (disabled == on)
        m_bar.UpdateItem(index, (on ? 0 : CBarButton::FlagDisabled) | (flags & ~CBarButton::FlagDisabled));
}

void CBar3DHWCmdUI::SetCheck(int check)
{
    const int index = int(m_nIndex);
    if (check < 0 || m_bar.IsSeparator(index) || !m_bar.GetItem(index))
        return;
    const int flags = m_bar.GetItemFlags(index);
    // A check button takes the two low bits of the value, and only its flags change. Other items
    // know just 0 and 1 and go through UpdateItem, which also sets their state.
    if (m_bar.IsCheck(index)) {
        m_bar.SetCheckFlags(index, (flags & ~CBarButton::FlagChecked) | (check & 3));
        return;
    }
    if (check > 1)
        return;
    if ((flags & CBarButton::FlagChecked) != check)
        m_bar.UpdateItem(index, check | (flags & ~CBarButton::FlagChecked));
}

// --- bar ---

CBar3DHW::CBar3DHW(QWidget* parent) : QWidget(parent)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // Lets move events arrive with no button held, which the hot look depends on.
    setMouseTracking(true);
    // Qt then does not clear the widget before painting, so PaintBar has to cover the whole paint
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timerId = startTimer(kRestTimerMs);
}

CBar3DHW::~CBar3DHW()
{
    // The items were given this bar when they were made, so they are destroyed while it is still
    // complete.
    RemoveAllItems();
}

int CBar3DHW::SetBackgroundPicture(const QImage& picture)
{
    // A null picture is stored as well: it removes the background, and the bar is filled with the
    // button colour again.
    m_background = picture;
    update();
    return picture.isNull() ? 0 : 1;
}

int CBar3DHW::SetSeparatorPicture(const QImage& picture)
{
    m_separatorPicture = picture;
    if (picture.isNull())
        return 0;
    // The margins change only with a usable picture; a null one leaves them as they were.
    m_separatorMarginLeft = 7;
    m_separatorMarginRight = 6;
    return 1;
}

void CBar3DHW::Append(std::unique_ptr<CBarButton> item)
{
    // The item joins the list first, because the layout goes through m_items.
    m_items.push_back(std::move(item));
    RecalcLayout();
    // Tells a surrounding layout that sizeHint(), which is derived from the item rectangles, may
    // have grown.
    updateGeometry();
    update();
}

namespace {

void FillPictures(CBarButton& item, const QImage& p0, const QImage& p1, const QImage& p2, const QImage& p3)
{
    const QImage pictures[4] = {p0, p1, p2, p3};
    // Null pictures are skipped, so those slots of the item are not set; FillFiles below passes on
    // empty names too.
    for (int i = 0; i < 4; ++i)
        if (!pictures[i].isNull())
            item.SetItemPicture(i, pictures[i]);
}

void FillFiles(CBarButton& item, const QString& f0, const QString& f1, const QString& f2, const QString& f3)
{
    const QString files[4] = {f0, f1, f2, f3};
    for (int i = 0; i < 4; ++i)
        item.SetFileName(i, files[i]);
}

} // namespace

void CBar3DHW::AddButtonItem(const QImage& n, const QImage& p, const QImage& d, const QImage& h, unsigned id)
{
    auto item = std::make_unique<CBarButton>(this);
    FillPictures(*item, n, p, d, h);
    item->SetCommandId(int(id));
    Append(std::move(item));
}

void CBar3DHW::AddButtonItemFiles(const QString& n, const QString& p, const QString& d, const QString& h,
                                  unsigned id)
{
    auto item = std::make_unique<CBarButton>(this);
    FillFiles(*item, n, p, d, h);
    item->SetCommandId(int(id));
    Append(std::move(item));
}

void CBar3DHW::AddModeButtonItem(const QImage& n, const QImage& p, const QImage& d, const QImage& h, unsigned id)
{
    AddButtonItem(n, p, d, h, id);
    // Relies on AddButtonItem having just appended the button at the end. The mark keeps
    // OnLButtonUp from redrawing it when the mouse button is released.
    m_items.back()->SetNoEraseOnUp(true);
}

void CBar3DHW::AddModeButtonItemFiles(const QString& n, const QString& p, const QString& d, const QString& h,
                                      unsigned id)
{
    AddButtonItemFiles(n, p, d, h, id);
    m_items.back()->SetNoEraseOnUp(true);
}

void CBar3DHW::AddCheckButton(const QImage& c0, const QImage& c1, const QImage& c2, const QImage& c3, unsigned id)
{
    auto item = std::make_unique<CBarCheck>(this);
    FillPictures(*item, c0, c1, c2, c3);
    item->SetCommandId(int(id));
    Append(std::move(item));
}

void CBar3DHW::AddCheckButtonFiles(const QString& c0, const QString& c1, const QString& c2, const QString& c3,
                                   unsigned id)
{
    auto item = std::make_unique<CBarCheck>(this);
    FillFiles(*item, c0, c1, c2, c3);
    item->SetCommandId(int(id));
    Append(std::move(item));
}

void CBar3DHW::AddComboBoxItem(const QImage& closed, const QImage& open, const QImage& disabled, int width,
                               bool editable, unsigned id)
{
    // The item count before the insertion is the index the new combo box will have.
    auto item = std::make_unique<CBarComboBox>(this, width, editable, GetItemCount());
    FillPictures(*item, closed, open, disabled, QImage());
    item->SetCommandId(int(id));
    // The plain pointer is taken before the move, which leaves item empty.
    CBarComboBox* combo = item.get();
    m_items.push_back(std::move(item));
    // Append is not used here, because the control is created between the insertion and the
    // layout. The tool tip pass inside RecalcLayout then already finds it.
    combo->CreateControl();
    RecalcLayout();
    updateGeometry();
}

void CBar3DHW::AddSpinButton(const QImage& upN, const QImage& upP, const QImage& upD, const QImage& downN,
                             const QImage& downP, const QImage& downD)
{
    auto item = std::make_unique<CBarSpinButton>(this);
    // The hot look of each half is its normal picture.
    FillPictures(*item, upN, upP, upD, upN);
    const QImage down[4] = {downN, downP, downD, downN};
    for (int i = 0; i < 4; ++i)
        if (!down[i].isNull())
            item->SetDownPicture(i, down[i]);
    // All spins share this command number; OnSpin tells them apart by the item index.
    item->SetCommandId(kSpinCommand);
    Append(std::move(item));
}

void CBar3DHW::AddPlaySlider(const QImage& track, const QImage& thumb)
{
    auto item = std::make_unique<CBarSlider>(this);
    FillPictures(*item, track, thumb, QImage(), QImage());
    item->SetCommandId(kPlaySliderCommand);
    CBarSlider* slider = item.get();
    Append(std::move(item));
    // Follows Append, so that the slider has been laid out before its thumb is set up.
    slider->InitThumb();
}

void CBar3DHW::AddSeparator()
{
    Append(std::make_unique<CBarSeparator>(this));
}

void CBar3DHW::AddSpacer()
{
    // The spacer is an item like the others and takes an index, which callers must count when they
    // address later items.
    Append(std::make_unique<CBarButton>(this, CBarButton::KindButton, kSpacerWidth));
}

CBarButton* CBar3DHW::GetItem(int index) const
{
    // Gives null for any index outside the list; the index-based functions below lean on this
    // instead of checking ranges themselves.
    return index >= 0 && index < GetItemCount() ? m_items[size_t(index)].get() : nullptr;
}

int CBar3DHW::IndexOfItem(const CBarButton* item) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[size_t(i)].get() == item)
            return i;
    return -1;
}

int CBar3DHW::CountItemsInState(int state) const
{
    return int(std::count_if(m_items.begin(), m_items.end(),
                             [state](const auto& item) { return item->GetState(nullptr) == state; }));
}

int CBar3DHW::GetItemFlags(int index) const
{
    const CBarButton* item = GetItem(index);
    // A missing item also gives 0, the same as an item without flags; where that matters, test
    // GetItem() first.
    return item ? item->GetFlags() : 0;
}

bool CBar3DHW::IsSeparator(int index) const
{
    const CBarButton* item = GetItem(index);
    return item && item->GetKind() == CBarButton::KindSeparator;
}

bool CBar3DHW::IsCheck(int index) const
{
    const CBarButton* item = GetItem(index);
    return item && item->GetKind() == CBarButton::KindCheck;
}

bool CBar3DHW::SetCheckFlags(int index, int flags)
{
    CBarButton* item = GetItem(index);
    if (!item || item->GetKind() != CBarButton::KindCheck)
        return false;
    // The item is redrawn only when its flags differ, but true is returned either way. Its state
    // is not touched.
    const int old = item->GetFlags();
    item->SetFlags(flags);
    if (old != flags)
        InvalidateItem(*item);
    return true;
}

int CBar3DHW::GetCheckFlags(int index) const
{
    const CBarButton* item = GetItem(index);
    // -1 says there is no such item, 0 also stands for an item of another kind.
    if (!item)
        return -1;
    return item->GetKind() == CBarButton::KindCheck ? item->GetFlags() : 0;
}

bool CBar3DHW::SetItemToolTip(int index, const QString& text)
{
    CBarButton* item = GetItem(index);
    if (!item)
        return false;
    item->SetToolTip(text);
    // Needed for combo boxes, whose control holds its own copy of the tip.
    RebuildToolTips();
    return true;
}

CBarComboBox* CBar3DHW::ComboAt(int index) const
{
    CBarButton* item = GetItem(index);
    // The kind test is what makes the cast below valid, so only CBarComboBox may carry KindCombo.
    if (!item || item->GetKind() != CBarButton::KindCombo)
        return nullptr;
    return static_cast<CBarComboBox*>(item);
}

int CBar3DHW::AddComboString(int index, const QString& text, unsigned data)
{
    CBarComboBox* combo = ComboAt(index);
    if (!combo || !combo->GetControl())
        return 0;
    _CComboBox* control = combo->GetControl();
    control->addItem(text, data);
    // The list widens to a text that does not fit.
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text);
    // The view's minimum width serves as the memory of the widest text so far.
    const int listWidth = control->view() ? control->view()->minimumWidth() : 0;
    // In a box 100 wide with no list width set, a text of 94 fits, while one of 98 exceeds 94 and
    // widens the list to 104.
    if (textWidth > std::max(listWidth, combo->GetWidth()) - kComboTextMargin)
        control->view()->setMinimumWidth(textWidth + kComboTextMargin);
    return 1;
}

int CBar3DHW::SetComboSelection(int index, int entry)
{
    CBarComboBox* combo = ComboAt(index);
    if (!combo || !combo->GetControl())
        return 0;
    // An entry that is already selected counts as success and leaves the control alone.
    if (combo->GetControl()->currentIndex() == entry)
        return 1;
    combo->GetControl()->setCurrentIndex(entry);
    combo->GetControl()->update();
    return 1;
}

int CBar3DHW::SelectComboString(int index, const QString& text)
{
    CBarComboBox* combo = ComboAt(index);
    if (!combo || !combo->GetControl())
        return 0;
    _CComboBox* control = combo->GetControl();
    for (int i = 0; i < control->count(); ++i) {
        // Matches beginnings, with case, and takes the first hit: searching "A1" selects "A10" if
        // that stands earlier in the list.
        if (control->itemText(i).startsWith(text)) {
            control->setCurrentIndex(i);
            control->update();
            return 1;
        }
    }
    return 0;
}

unsigned CBar3DHW::GetComboItemData(int index, int entry) const
{
    CBarComboBox* combo = ComboAt(index);
    if (!combo || !combo->GetControl())
        return 0;
    // An entry without data gives 0 too, so a stored 0 cannot be told from it.
    return combo->GetControl()->itemData(entry).toUInt();
}

int CBar3DHW::GetComboSelection(int index) const
{
    CBarComboBox* combo = ComboAt(index);
    // Gives -1 for a box with nothing selected, but 0, like the first entry, where there is no
    // combo box.
    return combo && combo->GetControl() ? combo->GetControl()->currentIndex() : 0;
}

int CBar3DHW::GetComboCount(int index) const
{
    CBarComboBox* combo = ComboAt(index);
    return combo && combo->GetControl() ? combo->GetControl()->count() : 0;
}

QString CBar3DHW::GetComboText(int index, int entry) const
{
    CBarComboBox* combo = ComboAt(index);
    return combo && combo->GetControl() ? combo->GetControl()->itemText(entry) : QString();
}

int CBar3DHW::ClearCombo(int index)
{
    CBarComboBox* combo = ComboAt(index);
    if (!combo || !combo->GetControl())
        return 0;
    combo->GetControl()->clear();
    return 1;
}

void CBar3DHW::SetSliderValue(int index, int value)
{
    CBarButton* item = GetItem(index);
    if (item && item->GetKind() == CBarButton::KindSlider)
        static_cast<CBarSlider*>(item)->SetValue(value);
}

void CBar3DHW::RecalcLayout()
{
    for (auto& item : m_items)
        item->CalcLayout();
    RebuildToolTips();
}

void CBar3DHW::RemoveAllItems()
{
    m_items.clear();
}

void CBar3DHW::RebuildToolTips()
{
    // Rectangle tips are looked up at show time (event()); combo controls carry their own.
    for (auto& item : m_items)
        if (item->GetKind() == CBarButton::KindCombo)
            if (_CComboBox* control = static_cast<CBarComboBox*>(item.get())->GetControl())
                control->setToolTip(item->GetToolTip());
}

void CBar3DHW::InvalidateItem(const CBarButton& item)
{
    update(ToQRect(*item.GetRect()));
}

CBar3DHW::Point CBar3DHW::CursorPoint() const
{
    // Asks for the live position, since the update step and the timer have no mouse event to take
    // it from.
    const QPoint p = mapFromGlobal(QCursor::pos());
    return Point{p.x(), p.y()};
}

bool CBar3DHW::PrimaryButtonDown() const
{
    return QApplication::mouseButtons() & Qt::LeftButton;
}

void CBar3DHW::UpdateItem(int index, int flags)
{
    CBarButton* item = GetItem(index);
    if (!item)
        return;
    const Point cursor = CursorPoint();
    // The cases are tried in order of rank: disabled, checked, under the cursor, and last at rest.
    if (flags & CBarButton::FlagDisabled) {
        item->SetState(CBarButton::StateDisabled, &cursor);
    } else if (flags & CBarButton::FlagChecked) {
        // A checked check button takes the hot state, while other checked items stay pressed.
        item->SetState(item->GetKind() == CBarButton::KindCheck ? CBarButton::StateHot : CBarButton::StatePressed,
                       nullptr);
    } else if (item->HitTest(&cursor)) {
        // Under the cursor the item follows the mouse button, as in TrackItem, so an update step
        // does not undo the look tracking gave it.
        const int wanted = PrimaryButtonDown() ? CBarButton::StatePressed : CBarButton::StateHot;
        if (item->GetState(&cursor) != wanted)
            item->SetState(wanted, &cursor);
    } else if (!(item->GetFlags() & (CBarButton::FlagChecked | CBarButton::FlagDisabled))) {
        if (item->GetState(&cursor) != CBarButton::StateNormal)
            item->SetState(CBarButton::StateNormal, &cursor);
    } else {
        // Reached when the item's previous flags were checked or disabled and the new ones are
        // neither: it drops back to normal without asking for its old state.
        item->SetState(CBarButton::StateNormal, nullptr);
    }
    // Stored last, because the branches above still test the old flags.
    item->SetFlags(flags);
    InvalidateItem(*item);
}

void CBar3DHW::OnSpinStep(CBarButton* item, int delta)
{
    // A step from an item that is not in the list is dropped.
    const int index = IndexOfItem(item);
    if (index >= 0)
        OnSpin(index, delta);
}

void CBar3DHW::OnComboClosed(int index, int selection)
{
    OnComboSelChange(index, selection);
}

// --- mouse ---

void CBar3DHW::OnLButtonDown(const Point& point)
{
    for (auto& owned : m_items) {
        CBarButton* item = owned.get();
        if (!item->HitTest(&point))
            continue;
        if (item->GetKind() == CBarButton::KindSlider) {
            // On a slider the checked flag marks a drag in progress; pressing beside the track
            // does not start one.
            if (item->HitTestTrack(&point))
                item->SetFlags(CBarButton::FlagChecked);
            return;
        }
        const int state = item->GetState(&point);
        if (item->GetKind() == CBarButton::KindCheck) {
            // A check button that is already pressed is taken again, by way of the hot state;
            // other kinds in the pressed state are passed over.
            if (state == CBarButton::StateDisabled)
                continue;
            if (state == CBarButton::StatePressed)
                item->SetState(CBarButton::StateHot, nullptr);
        } else if (state == CBarButton::StatePressed || state == CBarButton::StateDisabled) {
            continue;
        }
        item->SetState(CBarButton::StatePressed, &point);
        InvalidateItem(*item);
    }
}

void CBar3DHW::OnLButtonUp(const Point& point)
{
    for (int i = 0; i < GetItemCount(); ++i) {
        CBarButton* item = m_items[size_t(i)].get();
        if (!item->HitTest(&point))
            continue;
        if (item->GetKind() == CBarButton::KindSlider) {
            // The release is reported only over the track, but the drag mark is cleared in any
            // case, after the report.
            if (item->HitTestTrack(&point))
                OnSliderRelease(i);
            item->SetFlags(0);
            return;
        }
        if (item->GetFlags() & CBarButton::FlagDisabled)
            continue;
        item->SetState(CBarButton::StateHot, &point);
        // A mode button keeps its present picture until something else repaints it, so it does not
        // flash on release.
        if (!item->IsNoEraseOnUp())
            InvalidateItem(*item);
        // Of the kinds, only plain buttons report a click here, after their state has been set.
        // The search then ends at this item.
        if (item->GetKind() == CBarButton::KindButton)
            OnButtonClick(i);
        return;
    }
}

// Qt sends this event in place of the second press, so without it the second of two quick clicks
// would not show the button pressed.
void CBar3DHW::OnLButtonDblClk(const Point& point)
{
    for (auto& item : m_items) {
        if (!item->HitTest(&point))
            continue;
        const int state = item->GetState(&point);
        if (state == CBarButton::StatePressed || state == CBarButton::StateDisabled)
            continue;
        item->SetState(CBarButton::StatePressed, &point);
        InvalidateItem(*item);
    }
}

// Returns true only for an item under the point that is neither disabled nor checked; TrackMouse
// uses this to tell whether anything is hovered.
bool CBar3DHW::TrackItem(int index, const Point& point, bool leftButton)
{
    CBarButton* item = m_items[size_t(index)].get();
    const bool inside = item->GetRect()->PtInRect(point);
    if (item->GetFlags() & CBarButton::FlagDisabled) {
        // A disabled item still reports the hover but keeps its look.
        if (inside)
            OnItemHover(index);
        return false;
    }
    if (item->GetFlags() & CBarButton::FlagChecked) {
        if (inside) {
            OnItemHover(index);
        } else if (item->GetState(nullptr) != CBarButton::StatePressed) {
            // A checked item rests in the pressed state, so it returns there, not to normal, when
            // the cursor leaves it.
            item->SetState(CBarButton::StatePressed, nullptr);
            InvalidateItem(*item);
        }
        return false;
    }
    if (!inside) {
        if (item->GetState(nullptr) != CBarButton::StateNormal) {
            item->SetState(CBarButton::StateNormal, nullptr);
            InvalidateItem(*item);
        }
        return false;
    }
    const int wanted = leftButton ? CBarButton::StatePressed : CBarButton::StateHot;
    // Nothing is redrawn or reported while the state stays the same, so OnItemHover comes on entry
    // or when the mouse button changes, not on each move.
    if (item->GetState(&point) == wanted)
        return true;
    item->SetState(wanted, &point);
    InvalidateItem(*item);
    OnItemHover(index);
    return true;
}

void CBar3DHW::TrackMouse(const Point& point, bool leftButton)
{
    // Counted before the loop, because TrackItem resets the very states that are asked about here.
    const int hot = CountItemsInState(CBarButton::StateHot);
    const int pressed = CountItemsInState(CBarButton::StatePressed);
    bool hovered = false;
    for (int i = 0; i < GetItemCount(); ++i) {
        // TrackItem stands on the left of the or, so it runs for each item even after one was
        // found hovered.
        hovered = TrackItem(i, point, leftButton) || hovered;
        CBarButton* item = m_items[size_t(i)].get();
        if (item->GetKind() != CBarButton::KindSlider)
            continue;
        // While the left button is held, an enabled slider is marked as dragging; otherwise only
        // its disabled flag is kept.
        if (leftButton && !(item->GetFlags() & CBarButton::FlagDisabled))
            item->SetFlags(CBarButton::FlagChecked);
        else
            item->SetFlags(item->GetFlags() & CBarButton::FlagDisabled);
        // The comparison with FlagChecked alone shuts out a disabled slider. The thumb is moved
        // before the drag is reported.
        if (leftButton && item->HitTestTrack(&point) && item->GetFlags() == CBarButton::FlagChecked) {
            item->DragTo(&point);
            OnSliderDrag(i);
        }
    }
    // Reported only if, before this move, one item was hot and another was pressed, such as the
    // checked button of a mode group.
    if (!hovered && hot > 0 && pressed > 0)
        OnHoverLost();
}

// Once the cursor has left the bar without a button held, no move events arrive, so the timer has
// to bring the last hot item back to rest.
void CBar3DHW::RestItemsWhenCursorOutside(const Point& cursor)
{
    if (rect().contains(cursor.x, cursor.y))
        return;
    for (auto& item : m_items) {
        if (item->GetFlags() & CBarButton::FlagDisabled)
            continue;
        const int rest = (item->GetFlags() & CBarButton::FlagChecked) ? CBarButton::StatePressed
                                                                       : CBarButton::StateNormal;
        // Items already at rest are skipped; otherwise the timer would repaint them five times a
        // second.
        if (item->GetState(nullptr) == rest)
            continue;
        item->SetState(rest, nullptr);
        InvalidateItem(*item);
    }
}

// --- update step ---

void CBar3DHW::OnUpdateCmdUI(platform::ui::CommandRoute& route, bool disableIfNoHandler)
{
    // One object serves all the items in turn, so its number, index and routing flag are set anew
    // for each.
    CBar3DHWCmdUI ui(*this);
    for (int i = 0; i < GetItemCount(); ++i) {
        const CBarButton* item = m_items[size_t(i)].get();
        // A command number of -1 marks an item without a command.
        if (item->GetCommandId() == -1 || item->GetKind() == CBarButton::KindSeparator)
            continue;
        ui.m_nID = unsigned(item->GetCommandId());
        ui.m_nIndex = unsigned(i);
        ui.m_bContinueRouting = false;
        // Combo boxes, spins and sliders report to the bar itself: only buttons need a handler.
        const bool pressed = item->GetKind() == CBarButton::KindButton || item->GetKind() == CBarButton::KindCheck;
        ui.DoUpdate(route, disableIfNoHandler && pressed);
        // A button that an update rule enabled but that no target carries out would do nothing.
        if (disableIfNoHandler && pressed && !route.hasHandler(ui.m_nID))
            ui.Enable(false);
    }
}

// --- painting ---

void CBar3DHW::DrawBackground(DeviceContext& dc, const Rect& client)
{
    if (m_background.isNull()) {
        // Without a picture the whole bar takes the palette's button colour.
        dc.FillRect(client, Brush::Solid(platform::gdi::FromQColor(palette().color(QPalette::Button))));
        return;
    }
    const int w = m_background.width(), h = m_background.height();
    // Rounds up, so that a partly visible tile is drawn too: a width of 250 with tiles of 100
    // gives 349 / 100 = 3 columns.
    const int columns = (client.Width() + w - 1) / w;
    const int rows = (client.Height() + h - 1) / h;
    const Rect source{0, 0, w, h};
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int x = client.left + column * w, y = client.top + row * h;
            // Source and target have the same size, so the tile is repeated without scaling.
            dc.StretchImage(Rect{x, y, x + w, y + h}, m_background, source);
        }
}

void CBar3DHW::PaintBar(DeviceContext& dc, const Rect& client, const Rect& paint)
{
    (void)paint;
    // The background goes first, since it covers everything drawn before it.
    DrawBackground(dc, client);
    for (auto& item : m_items)
        if (item->GetKind() != CBarButton::KindCombo)
            item->Draw(dc);
}

void CBar3DHW::paintEvent(QPaintEvent* event)
{
    if (g_firstBarPaint) {
        g_firstBarPaint = false;
        RecalcLayout();
    }
    // Drawn off screen over the paint rectangle, then copied.
    const QRect area = event->rect();
    // Only as large as the area to repaint, which keeps the update of a single item small.
    QImage buffer(area.size(), QImage::Format_RGB32);
    {
        platform::gdi::PainterDC dc(&buffer);
        // Shifts the origin so that items draw in bar coordinates: with an area starting at x =
        // 40, a pixel at 45 lands in column 5 of the image.
        dc.SetViewportOrg(-area.left(), -area.top());
        const Rect client{0, 0, width(), height()};
        // The 1 turns QRect's last pixel into the end one past it that Rect uses.
        PaintBar(dc, client, Rect{area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    }
    QPainter painter(this);
    painter.drawImage(area.topLeft(), buffer);
}

QSize CBar3DHW::sizeHint() const
{
    // The least size is the bar's thickness across and one pixel along; the lowest bit of
    // m_orientation decides which side is which.
    QRect bounds = (m_orientation & 1) ? QRect(0, 0, m_thickness, 1) : QRect(0, 0, 1, m_thickness);
    // Uses the rectangles of the latest layout, so RecalcLayout must have run after a change of
    // items.
    for (const auto& item : m_items)
        bounds = bounds.united(ToQRect(*item->GetRect()));
    return bounds.size();
}

// --- events ---

void CBar3DHW::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(Point{event->position().toPoint().x(), event->position().toPoint().y()});
}

void CBar3DHW::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(Point{event->position().toPoint().x(), event->position().toPoint().y()});
}

void CBar3DHW::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(Point{event->position().toPoint().x(), event->position().toPoint().y()});
}

void CBar3DHW::mouseMoveEvent(QMouseEvent* event)
{
    // Asks for the buttons held during the move; button() names none for a move event.
    TrackMouse(Point{event->position().toPoint().x(), event->position().toPoint().y()},
               event->buttons() & Qt::LeftButton);
}

void CBar3DHW::timerEvent(QTimerEvent* event)
{
    // Other timers of the widget are left to the base class.
    if (event->timerId() == m_timerId) {
        RestItemsWhenCursorOutside(CursorPoint());
        return;
    }
    QWidget::timerEvent(event);
}

bool CBar3DHW::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Point p{help->pos().x(), help->pos().y()};
        for (const auto& item : m_items) {
            // Combo boxes are left out, because their controls show their own tips.
            if (item->GetKind() != CBarButton::KindCombo && !item->GetToolTip().isEmpty() &&
                item->GetRect()->PtInRect(p)) {
                // With the item's rectangle given, Qt hides the tip as soon as the cursor leaves
                // that item.
                QToolTip::showText(help->globalPos(), item->GetToolTip(), this, ToQRect(*item->GetRect()));
                return true;
            }
        }
        // Over a gap or an item without a text, a tip still showing from a neighbour is taken
        // away.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}
