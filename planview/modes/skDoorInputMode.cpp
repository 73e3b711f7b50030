/*
 * Places a door into a wall through a preview object that is copied into the document's list on
 * commit. The state runs from Hidden to Following, where each mouse move looks for a wall, and to
 * ChoosingDirection, where the position is frozen and the pointer or a number key sets the angle
 * and reversal. Click, CommitDirection, OnKeyDown and CompletePendingPlacement all end in Execute,
 * which reads the preview, m_foot and m_continuous, so these must be settled first. Re-placing a
 * door takes the same path but starts from a copy of the selected one.
 */
#include "planview/modes/skDoorInputMode.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/door/skDoor.h"
#include "elements/door/skDoorMaster.h"
#include "planview/PlanViewHost.h"
#include "planview/modes/FittingStatus.h"
#include "planview/modes/InputModeCommands.h"

#include <QGuiApplication>

#include "platform/ui/MessageBox.h"

TESSARO_IMPLEMENT_DYNAMIC(skDoorInputMode, skGestureMode)

using namespace DoorPlacement;

namespace {

skDoor::Size SizeOf(const skDoorMaster& entry)
{
    skDoor::Size size;
    size.width = entry.Width;
    size.depth = entry.Depth;
    size.height = entry.Height;
    return size;
}

// The number key of a message: the main keyboard's digits and the keypad's.
int DigitOf(int key)
{
    if (key >= '1' && key <= '4')
        return key - '0';
    constexpr int kNumpad1 = 0x61;
    if (key >= kNumpad1 && key < kNumpad1 + 4)
        return key - kNumpad1 + 1;
    return 0;
}

[[maybe_unused]] const bool doorInputModeRegistered = [] {
    // The maker owns the entry it is handed; the mode keeps a copy of its own.
    InputModeCommands::SetMaker(InputModeKind::Door, [](CCorbelDoc& document, const InputModeRequest& request) {
        // The unique_ptr takes the raw pointer at once, so the entry is freed on every way out. A
        // null entry yields a null mode.
        const std::unique_ptr<skDoorMaster> handed(request.doorMaster);
        std::unique_ptr<skMode> mode;
        if (handed)
            mode = std::make_unique<skDoorInputMode>(*handed, document.GetCurrentLayer(), 0);
        return mode;
    });
    // Re-placing the selected door (codes 5 and 9); Ctrl held makes a copy.
    InputModeCommands::SetMaker(InputModeKind::DoorContinue, [](CCorbelDoc& document, const InputModeRequest&) {
        std::unique_ptr<skMode> mode;
        // Without a selected door the maker returns an empty pointer, so no mode is created.
        if (auto* door = dynamic_cast<skDoor*>(document.GetPrimitiveList()->GetFirstSelectedDoor()))
            mode = std::make_unique<skDoorInputMode>(
                *door, (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0);
        return mode;
    });
    InputModeCommands::SetDoorMoveStart([](skMode& mode) {
        auto* door = dynamic_cast<skDoorInputMode*>(&mode);
        return door ? door->BeginMoveSelected() : 0;
    });
    return true;
}();

} // namespace

QString skDoorInputMode::NoWallMessage(int editionType)
{
    // Editions other than 3 get an extra line saying that partitions do not accept fittings.
    return editionType == 3 ? QStringLiteral("建具は壁にのみ取り付けられます。")
                            : QStringLiteral("建具は壁にのみ取り付けられます。\r\n（間仕切りには取り付けられません）");
}

skDoorInputMode::skDoorInputMode(const skDoorMaster& entry, std::int32_t layer, std::int32_t group)
    : m_ownEntry(entry.Clone())
{
    // The preview refers to the cloned entry, not to the caller's, so the caller may destroy its
    // own once the constructor returns.
    m_preview = std::make_unique<skDoor>(m_ownEntry.get(), 0, layer, group, skPoint(), SizeOf(entry));
    m_statusText = FittingStatus::TextOf(*m_ownEntry);
}

// m_ownEntry stays empty here because the copied door already has its master. When moving, the
// source door stays selected on purpose: Execute removes it by deleting the selection. m_replaced
// is borrowed, not owned.
skDoorInputMode::skDoorInputMode(skDoor& selected, bool copy)
    : m_preview(std::make_unique<skDoor>(selected)), m_replacing(1), m_copying(copy ? 1 : 0), m_replaced(&selected)
{
    m_preview->Deselect();
    if (copy)
        selected.Deselect();
}

skDoorInputMode::~skDoorInputMode() = default;

int skDoorInputMode::SymbolType() const { return m_preview->GetSymbolType(); }

int skDoorInputMode::BeginMode()
{
    m_state = Hidden;
    return 1;
}

// Starts directly in ChoosingDirection with the door's own position and angle, skipping the search
// for a wall. It needs a mode made from a selected door and returns 0 otherwise.
int skDoorInputMode::BeginMoveSelected()
{
    IModeView* view = ViewOf(nullptr);
    if (!view || !view->GetModeDocument() || !m_replaced)
        return 0;
    m_foot = m_replaced->m_position;
    m_wallAngle = m_replaced->m_angle;
    m_preview->m_position = m_foot;
    m_preview->m_angle = m_wallAngle;
    m_state = ChoosingDirection;
    m_choice = 2;
    m_wallFound = 1;
    // From here on a button press fixes the direction instead of a release, so the release that
    // ends the current drag does not commit the door.
    m_commitOnRelease = 0;
    return 1;
}

void skDoorInputMode::CompletePendingPlacement(CCorbelView* view)
{
    // A re-placement is left alone, as is a new fitting that has no wall position yet.
    if (m_replacing || m_state != ChoosingDirection)
        return;
    m_state = Hidden;
    m_wallFound = 0;
    Execute(view);
}

WallFoot skDoorInputMode::FindWall(IModeView& view, const skPoint& pointer, bool gridAlign) const
{
    // The wall's angle is not known yet, so the search area is a square sized by the larger
    // dimension: width 800 and depth 120 search 400 to each side of the pointer.
    const double half = std::max(m_preview->m_width, m_preview->m_depth) / 2.0;
    const skRect search(pointer.x - half, pointer.y - half, pointer.x + half, pointer.y + half);
    const int snapMode = DocumentSnapMode(view);
    return FindWallLine(view, pointer, search, m_preview->m_width, gridAlign && (snapMode == 0 || snapMode == 1));
}

void skDoorInputMode::PlaceOnWall(const skPoint& foot, double angle)
{
    // The angle is set first, so the preview already carries it when asked for its reference
    // point.
    m_preview->m_angle = angle;
    skPoint offset;
    // A nonzero result means no usable reference point, and the door's origin then goes on the
    // foot itself. Otherwise foot (5000,2000) with offset (400,0) puts the origin at (4600,2000).
    if (m_preview->GetSymbolReferencePoint(m_referenceKind, offset) != 0)
        offset = skPoint();
    m_preview->SetDoorPlacement(skPoint(foot.x - offset.x, foot.y - offset.y), angle);
}

// Changes the preview's angle but leaves m_wallAngle as it was, so later choices are still
// measured from the wall and not from the last direction. The bounds are recomputed because they
// depend on the new orientation.
void skDoorInputMode::ApplyDirection(const Direction& direction)
{
    m_choice = direction.choice;
    m_preview->m_angle = direction.angle;
    m_preview->m_reverse = direction.reversed ? 1 : 0;
    skRect bounds;
    m_preview->CalcBounds(bounds, nullptr);
    m_preview->SetBounds(bounds);
}

int skDoorInputMode::OnMouseMove(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    m_pointer = view->ClientToModel(x, y);
    if (m_state == ChoosingDirection) {
        const Direction d = FromPointer(SymbolType(), m_preview->m_position, m_wallAngle, m_pointer);
        if (d.choice != m_choice || d.angle != m_preview->m_angle)
            ApplyDirection(d);
        return 0;
    }
    // The first move out of Hidden searches without grid alignment; later moves ask for it.
    const WallFoot wall = FindWall(*view, m_pointer, m_state != Hidden);
    m_wallFound = wall.wall ? 1 : 0;
    PlaceOnWall(wall.foot, wall.angle);
    m_state = Following;
    return 0;
}

// Serves both clicks. The first fixes the wall position, the second goes to CommitDirection.
int skDoorInputMode::Click(IModeView& view, CCorbelView* cview, int flags, const skPoint& pointer)
{
    m_pointer = pointer;
    if (m_state == ChoosingDirection)
        return CommitDirection(cview, pointer, flags);
    // The wall is looked up again at the click point with alignment requested, so the result does
    // not rest on the last mouse move.
    const WallFoot wall = FindWall(view, pointer, true);
    const IPlanViewHost& host = PlanViewHost::Get();
    // A locked wall counts as no wall when the host's setting forbids fittings in it. The state is
    // unchanged, so the user can try another place.
    if (!wall.wall || (host.GetNotPutDoorToFixedWall() && wall.wall->IsLocked())) {
        AfxMessageBox(NoWallMessage(host.GetEditionType()), platform::ui::MB_OK);
        return 0;
    }
    m_wallAngle = wall.angle;
    m_foot = wall.foot;
    PlaceOnWall(wall.foot, wall.angle);
    m_state = ChoosingDirection;
    // This must follow PlaceOnWall, since the direction is judged from the preview's position to
    // the pointer.
    ApplyDirection(FromPointer(SymbolType(), m_preview->m_position, m_wallAngle, pointer));
    // Symbol type 1 leaves no direction to choose and is committed now; the other types wait for a
    // second click.
    if (SymbolType() != 1)
        return 0;
    m_continuous = m_replacing ? 0 : IsContinuousInput(flags);
    m_state = Hidden;
    m_wallFound = 0;
    return Execute(cview);
}

int skDoorInputMode::CommitDirection(CCorbelView* cview, const skPoint& pointer, int flags)
{
    // A re-placement never continues, because it has a single source door.
    m_continuous = m_replacing ? 0 : IsContinuousInput(flags);
    ApplyDirection(FromPointer(SymbolType(), m_preview->m_position, m_wallAngle, pointer));
    // The preview is hidden before Execute runs, so a redraw during the commit does not draw it
    // over the new door.
    m_state = Hidden;
    m_wallFound = 0;
    return Execute(cview);
}

int skDoorInputMode::OnLButtonDown(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    // m_commitOnRelease makes press and release exclusive: exactly one of the two handlers acts on
    // a click.
    if (!view || m_commitOnRelease)
        return 0;
    return Click(*view, cview, flags, view->ClientToModel(x, y));
}

int skDoorInputMode::OnLButtonUp(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view || !m_commitOnRelease)
        return 0;
    return Click(*view, cview, flags, view->ClientToModel(x, y));
}

int skDoorInputMode::OnLButtonDblClk(CCorbelView*, int, int, int)
{
    return m_replacing ? (ModeResult::Redispatch | ModeResult::SelectMode) : 0;
}

int skDoorInputMode::OnRButtonUp(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (view && m_state == ChoosingDirection)
        return Click(*view, cview, flags, view->ClientToModel(x, y));
    m_state = Hidden;
    m_wallFound = 0;
    return ModeResult::SelectMode;
}

int skDoorInputMode::OnKeyEscape(CCorbelView*, int, int) { return ModeResult::SelectMode; }

int skDoorInputMode::OnKeyDown(CCorbelView* cview, int key, int, int)
{
    IModeView* view = ViewOf(cview);
    const int type = SymbolType();
    if (!view || m_state != ChoosingDirection || (type != 2 && type != 4))
        return 0;
    const auto choice = ChoiceForKey(type, DigitOf(key));
    if (!choice)
        return 0;
    ApplyDirection(FromChoice(*choice, m_wallAngle));
    // A key event has no mouse flags, so the state of Ctrl is turned into the flag that
    // IsContinuousInput takes for clicks.
    m_continuous = m_replacing ? 0 : IsContinuousInput(view->IsCtrlDown() ? MK_CONTROL : 0);
    m_state = Hidden;
    m_wallFound = 0;
    return Execute(cview);
}

int skDoorInputMode::Execute(CCorbelView* cview)
{
    IModeView* view = ViewOf(cview);
    CCorbelDoc* document = view ? view->GetModeDocument() : nullptr;
    if (!document)
        return 0;
    skPrimitiveList* list = EditStep(*view);
    if (m_replacing) {
        // Ctrl held at the commit also turns a move into a copy. Either way the old selection is
        // dealt with before the new door is added, so deleting cannot take the new one.
        if (m_copying || view->IsCtrlDown())
            list->DeselectAll(nullptr);
        else
            list->DeleteSelected(nullptr, 0);
    }
    if (m_ownEntry) {
        // Ownership of the entry passes to the document, and the preview is pointed at the master
        // stored under the returned index. As m_ownEntry is now empty, further doors in continuous
        // input skip this block and share that master.
        skDoorMaster* entry = m_ownEntry.release();
        const int index = document->AddDoorMaster(entry);
        m_preview->m_master = document->GetDoorMasters().GetAt(index);
        m_preview->m_masterIndex = index;
    }
    // The copy is made after the master is set, so it carries the document's entry.
    auto* door = new skDoor(*m_preview);
    // Just new fittings have their bottom height worked out; a re-placed door keeps the height
    // copied from its source.
    if (!m_replacing)
        door->UpdateBottomHeight(document->GetDefaultCeilingHeight(), list, m_foot);
    // The symbol is rebuilt before the bounds are calculated, so they describe the door in its
    // final orientation.
    door->RebuildSymbol();
    skRect bounds;
    door->CalcBounds(bounds, nullptr);
    door->SetBounds(bounds);
    door->SetBornAtLast(*list);
    list->AddTail(door);
    // The flag is set here: the list's repair finds the wall but leaves the door's own flag to it.
    door->m_inWall = list->UpdateDoorWallFlag(door) ? 1 : 0;
    if (!m_continuous) {
        list->DeselectAll(nullptr);
        door->SelectPrimary();
    }
    CommitGesture(*view, true);
    return m_continuous ? ModeResult::None : ModeResult::SelectMode;
}

void skDoorInputMode::GetGuideTexts(QString& first, QString& second)
{
    second.clear();
    // In Hidden the text of the catalogue entry is shown; it is empty for a re-placement, whose
    // constructor does not set it.
    if (m_state == Following)
        first = QStringLiteral("左:取り付け位置決定");
    else if (m_state == ChoosingDirection)
        first = QStringLiteral("左:取り付け方向決定");
    else
        first = m_statusText;
}

void skDoorInputMode::DrawFeedback(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }

void skDoorInputMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    if (m_state == Hidden)
        return;
    if (m_state == ChoosingDirection) {
        const int type = SymbolType();
        const double angle = m_preview->m_angle;
        const std::int32_t reversed = m_preview->m_reverse;
        const Direction current{m_choice, angle, reversed != 0};
        // The preview itself is borrowed to draw each alternative, so its angle and reversal
        // change during the loop. They must be restored afterwards, because Execute copies the
        // preview into the document.
        for (const Direction& other : OtherDirections(type, current)) {
            m_preview->m_angle = other.angle;
            m_preview->m_reverse = other.reversed ? 1 : 0;
            m_preview->Draw(view, dc, type == 2 ? 0 : 1, 0, nullptr, -1);
            m_preview->DrawLabel(view, dc, 0, MarkerNumber(type, other.choice), 0);
        }
        m_preview->m_angle = angle;
        m_preview->m_reverse = reversed;
        // The current choice is drawn last, so it lies on top of the alternatives.
        m_preview->Draw(view, dc, 0, 0, nullptr, -1);
        m_preview->DrawLabel(view, dc, 255, MarkerNumber(type, m_choice), 0);
        return;
    }
    m_preview->Draw(view, dc, 1, 0, nullptr, -1);
}
