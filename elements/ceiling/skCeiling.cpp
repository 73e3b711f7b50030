// The ceiling's state: construction and copies, default names, attribute
// records, the owner room, the lock switch, face colours picked in 3D and the
// colour-following beams.
#include "elements/ceiling/skCeiling.h"

#include "core/persist/ClassWords.h"
#include "elements/shell/DefaultNames.h"
#include "elements/shell/ICeilingColorFollower.h"
#include "elements/shell/IShellDocument.h"
#include "elements/shell/SlabDraw.h"
#include "elements/shell/skCeilingAttr.h"

#include <algorithm>

TESSARO_IMPLEMENT_SERIAL(skCeiling, skPolygon, VERSIONABLE_SCHEMA | 25)
TESSARO_REGISTER_CLASS_WORD("Ceiling", skCeiling)

namespace {

constexpr unsigned IDS_CEILING_NAME = 36309;

// Separate from the beams' counter, so the two kinds are numbered independently.
std::int32_t ceilingNameCounter = 1;

skCeilingValues currentSettings()
{
    auto* document = dynamic_cast<const IShellDocument*>(ModelServices::Document());
    // With no document open, or one without this interface, the ceiling gets the defaults of the
    // values type.
    return document ? document->GetCeilingSettings() : skCeilingValues{};
}

// Rooms make their ceilings through this, with the document's current settings.
[[maybe_unused]] const bool roomCeilingMaker = [] {
    // Registered while the program's static objects are set up. The settings are read each time a
    // room asks for a ceiling, not at registration.
    RoomCeilingFactory::Set([](const skPolygon& room) -> skPrimitive* { return new skCeiling(room, currentSettings()); });
    return true;
}();

} // namespace

bool IsShellLocked(IShellDocument::Lock lock)
{
    auto* document = dynamic_cast<const IShellDocument*>(ModelServices::Document());
    // The cast of a null document gives null, so without a document nothing is locked.
    return document && document->IsLocked(lock);
}

std::int32_t skCeiling::NextNameNumber() { return ceilingNameCounter; }

skCeiling::skCeiling() = default;

skCeiling::skCeiling(const skPolygon& outline, const Values& values) : skShellPolygon(outline)
{
    SetValues(values);
}

skCeiling::skCeiling(std::int32_t layer, std::int32_t group, COLORREF lineColor, std::uint8_t hatchStyle,
                     COLORREF hatchColor, const Values& values)
    : skShellPolygon(layer, group, lineColor, hatchStyle, hatchColor)
{
    // As with beams, this constructor ignores the caller's colours and starts both at 0.
    Values own = values;
    own.colorUpper = 0;
    own.colorLower = 0;
    SetValues(own);
}

// The copy also names the same owner room and the same two slab objects. A copy that is to stand
// alone would need these reset.
skCeiling::skCeiling(const skCeiling& other)
    : skShellPolygon(other), m_name(other.m_name), m_heightMethod(other.m_heightMethod), m_height(other.m_height),
      m_thickness(other.m_thickness), m_colorUpper(other.m_colorUpper), m_colorLower(other.m_colorLower),
      m_ownerRoomID(other.m_ownerRoomID), m_upperSlab(other.m_upperSlab), m_lowerSlab(other.m_lowerSlab)
{
}

void skCeiling::SetValues(const Values& values)
{
    m_name = values.name;
    // The number is taken only when no name was given; Clone does not come through here and keeps
    // the name.
    if (m_name.isEmpty())
        m_name = TakeNumberedName(IDS_CEILING_NAME, ceilingNameCounter);
    m_heightMethod = values.heightMethod;
    m_height = values.height;
    m_thickness = values.thickness;
    m_colorUpper = values.colorUpper;
    m_colorLower = values.colorLower;
}

skPrimitive* skCeiling::Clone() const { return new skCeiling(*this); }

std::uint32_t skCeiling::GetKindMask() const { return ModelKind::MaskCeiling; }

std::uint32_t skCeiling::GetKindId() const { return ModelKind::IdCeiling; }

bool skCeiling::IsPlainPolyline() const { return false; }

QString skCeiling::GetTypeName() const { return QStringLiteral("ceiling"); }

bool skCeiling::IsEditable() const
{
    return skPrimitive::IsEditable() && !IsShellLocked(IShellDocument::LockCeilings);
}

// Takes all five values without flags and leaves the name alone. Unlike ApplyAttrChange, it does
// not rebuild the colour-following beams.
void skCeiling::SetRoomCeilingValues(const skCeilingAttr& values)
{
    m_heightMethod = values.m_heightMethod;
    m_height = values.m_height;
    m_thickness = values.m_thickness;
    m_colorUpper = values.m_colorUpper;
    m_colorLower = values.m_colorLower;
}

// --- attributes ---

skCeiling::Attr skCeiling::GetAttr() const
{
    // Matched by position to the fields of Values, so the order has to stay that of the
    // declaration.
    return Attr::Of(*this, {m_name, m_heightMethod, m_height, m_thickness, m_colorUpper, m_colorLower});
}

void skCeiling::ApplyAttrChange(const AttrChange& change)
{
    const Attr& a = change.attr;
    change.ApplyTo(*this, a);
    TakeIf(change.setHeightMethod, m_heightMethod, a.values.heightMethod);
    TakeIf(change.setHeight, m_height, a.values.height);
    TakeIf(change.setThickness, m_thickness, a.values.thickness);
    TakeIf(change.setColorUpper, m_colorUpper, a.values.colorUpper);
    TakeIf(change.setColorLower, m_colorLower, a.values.colorLower);
    // Comes last, so that the new colours are in place before the beams are rebuilt.
    if (change.setColorUpper || change.setColorLower)
        RebuildColorFollowingBeams();
}

double skCeiling::GetUnderside() const
{
    // The stored height counts only with the manual method. Otherwise the document's default
    // applies, or 0 if no document supplies one.
    if (m_heightMethod == HeightManual)
        return m_height;
    auto* settings = dynamic_cast<const IPrimitiveListDocument*>(ModelServices::Document());
    return settings ? settings->GetDefaultCeilingHeight() : 0.0;
}

// --- the owner room ---

skPrimitive* skCeiling::FindOwnerRoom() const
{
    skPrimitiveList* list = ModelServices::DocumentList();
    if (m_ownerRoomID == 0 || !list)
        return nullptr;
    // The 64-bit ID is passed as its low and high halves: 0x0000000200000005 becomes 5 and 2. An
    // ID of 0 means no owner and was turned away above.
    return list->FindByID(std::uint32_t(m_ownerRoomID), std::uint32_t(m_ownerRoomID >> 32));
}

skPrimitive* skCeiling::GetOwner()
{
    skPrimitive* room = FindOwnerRoom();
    // A ceiling without a room is its own owner, so the result is not null.
    return room ? room : this;
}

void skCeiling::MarkDeleted(skDataList& list)
{
    // The room drops its link before the base class marks the ceiling deleted.
    if (auto* room = dynamic_cast<ICeilingOwnerRoom*>(FindOwnerRoom()); room && ModelServices::DocumentList())
        room->UnlinkCeiling(*ModelServices::DocumentList(), *this);
    skPrimitive::MarkDeleted(list);
}

void skCeiling::ReplaceBy(skDataList& list, skPrimitive* successor)
{
    // Not through MarkDeleted, which would unlink the room the successor takes over.
    successor->m_status = m_status;
    // The status and ID are copied before this ceiling is marked deleted, so the successor gets
    // them as they were. It must not be null, since both are written to it unchecked.
    successor->m_id = m_id;
    skPrimitive::MarkDeleted(list);
    if (auto* room = dynamic_cast<ICeilingOwnerRoom*>(FindOwnerRoom()); room && ModelServices::DocumentList())
        room->OnCeilingReplaced(*ModelServices::DocumentList(), *this, successor);
}

// Lists both ends of every edge, so each corner appears twice. A room A, B, C, D gives A, B, B, C,
// C, D, D, A before the orientation step. The modulo joins the last corner to the first.
std::vector<skPoint> skCeiling::OutlineOverRoom(const skPolygon& room)
{
    const std::vector<skPoint>& corners = room.Points();
    skPolygon outline;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        outline.m_points.push_back(corners[i]);
        outline.m_points.push_back(corners[(i + 1) % corners.size()]);
    }
    outline.MakeAreaPositive();
    return outline.m_points;
}

bool skCeiling::CoversRoom(const skPolygon& room) const
{
    const std::vector<skPoint> expected = OutlineOverRoom(room);
    // Coordinates must match exactly, in the same order and number. The test for an empty outline
    // keeps a room without points from matching a ceiling without points.
    return !expected.empty() && std::equal(expected.begin(), expected.end(), m_points.begin(), m_points.end(),
                                           [](const skPoint& a, const skPoint& b) { return a.x == b.x && a.y == b.y; });
}

void skCeiling::AfterLoad(skPrimitiveList& list)
{
    if (m_ownerRoomID == 0) {
        // Forms without the owner ID (the archive): the room whose outline
        // this ceiling was built over and that has no ceiling takes it back.
        list.FindFirst([&](skPrimitive* object) {
            auto* room = dynamic_cast<ICeilingOwnerRoom*>(object);
            auto* outline = dynamic_cast<const skPolygon*>(object);
            if (!room || !outline || !list.IsLive(object) || !CoversRoom(*outline))
                return false;
            // The ID is set before the room is asked, because AdoptCeiling expects a ceiling that
            // already names it. After a refusal it goes back to 0 and the search moves on to the
            // next room.
            m_ownerRoomID = object->m_id.GetValue();
            if (room->AdoptCeiling(list, this))
                return true;
            m_ownerRoomID = 0;
            return false;
        });
        return;
    }
    skPrimitive* owner = list.FindByID(std::uint32_t(m_ownerRoomID), std::uint32_t(m_ownerRoomID >> 32));
    auto* room = dynamic_cast<ICeilingOwnerRoom*>(owner);
    if (room && room->AdoptCeiling(list, this))
        return;
    // Cleared for both cases below, so that a ceiling that stays in the list no longer names a
    // room.
    m_ownerRoomID = 0;
    if (!room)
        return; // the room is gone: what is left is a free ceiling
    // The room links another ceiling: this one is a stale copy that the room
    // would never replace, so it goes before the room rebuilds.
    skDataList::ObjectList& members = list.GetObjects();
    if (POSITION at = members.Find(this)) {
        // Removed from the list first, so that the list keeps no pointer to a deleted object. The
        // caller must not use this ceiling after AfterLoad unless it knows that it survived.
        members.RemoveAt(at);
        delete this;
    }
}

// --- drawing and face colours ---

void skCeiling::CreateLinePen(Pen& pen, int dimmed, const ViewTransform& view)
{
    pen = SlabDraw::CreateLinePen(*this, dimmed, view);
}

void skCeiling::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix, std::int32_t)
{
    SlabDraw::Draw(*this, view, dc, dimmed, style, matrix);
}

void skCeiling::DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int, int style, const skMatrix2D* matrix,
                           std::int32_t color)
{
    Draw(view, dc, dimmed, style, matrix, color);
}

void skCeiling::DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix)
{
    Draw(view, dc, 0, 1, matrix, kNoColor);
}

void skCeiling::SetFaceColor(const skFacePick& pick)
{
    // Beams take the lower colour, so only a pick on the lower slab rebuilds them. A pick on
    // anything else counts as the upper side.
    if (pick.engineObject == m_lowerSlab) {
        m_colorLower = pick.colorIndex;
        RebuildColorFollowingBeams();
    } else {
        m_colorUpper = pick.colorIndex;
    }
}

std::int32_t skCeiling::GetFaceColor(std::int32_t engineObject) const
{
    // Uses the same rule as SetFaceColor, so a face reports the colour that a pick on it would
    // change.
    return engineObject == m_lowerSlab ? m_colorLower : m_colorUpper;
}

void RebuildColorFollowingBeams()
{
    skPrimitiveList* list = ModelServices::DocumentList();
    if (!list)
        return;
    // The beams are collected first and replaced afterwards, so that the list is not changed while
    // it is being walked. Hidden or deleted beams, and those without points, are left out.
    std::vector<std::pair<POSITION, skPrimitive*>> beams;
    list->ForEachAt([&](POSITION at, skPrimitive* object) {
        auto* follower = dynamic_cast<const ICeilingColorFollower*>(object);
        if (follower && follower->FollowsCeilingColor() && object->GetPointCount() > 0 &&
            list->IsLive(object) && object->IsVisible())
            beams.emplace_back(at, object);
    });
    for (const auto& [at, beam] : beams) {
        // The old body is removed while the old beam is still in the list. The clone then takes
        // its position, with the same name and values, so no default name is used up.
        beam->Delete3DObject(list);
        list->ReplaceAt(at, beam, beam->Clone());
    }
}
