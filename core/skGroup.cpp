/*
 * Lets a set of drawing objects be drawn, moved, rotated, copied and deleted as one, tied together
 * by nothing but an equal group number. Operations collect the current members from the list
 * afresh, so they follow undo, redo and deletion without bookkeeping here. Geometric changes
 * arrive through ApplyMap, which forwards them to the members and then recomputes the bounds;
 * frame, handles and rotation centre are taken from those bounds. New numbers come from a counter
 * in ModelState, which creation and duplication advance and renumbering sets anew.
 */
#include "core/skGroup.h"

#include "core/ModelKinds.h"
#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/persist/ElementNames.h"
#include "core/skPrimitiveList.h"
#include "platform/classlib/Archive.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <map>

TESSARO_IMPLEMENT_SERIAL(skGroup, skPrimitive, VERSIONABLE_SCHEMA | 25)
TESSARO_REGISTER_CLASS_WORD("Group", skGroup)

namespace {

using platform::gdi::COLORREF;
using platform::gdi::RGB;

void drawFrame(platform::gdi::DeviceContext& dc, const ViewTransform& view, const std::array<skPoint, 4>& corners)
{
    std::array<platform::gdi::Point, 5> points;
    for (std::size_t i = 0; i < 4; ++i)
        points[i] = ToDevice(view, corners[i]);
    // Polyline does not close the figure by itself, so the first corner is repeated as the fifth
    // point.
    points[4] = points[0];
    dc.Polyline(points.data(), int(points.size()));
}

} // namespace

// Leaves m_list null; until it is set the group finds no members and CalcBounds does nothing.
skGroup::skGroup() = default;

// The base takes the counter's value before the body advances it. Objects meant as members must
// already carry that number in the list, since the bounds are computed here.
skGroup::skGroup(skPrimitiveList* list, std::int32_t layer, const QString& name)
    : skMappedPrimitive(layer, ModelState::GroupCounter()), m_list(list), m_name(name)
{
    ModelState::SetGroupCounter(ModelState::GroupCounter() + 1);
    RecomputeBounds();
}

skGroup::skGroup(const skGroup& other) : skMappedPrimitive(other), m_list(other.m_list) {}

// Returns a snapshot, so callers may add to the list or end the life of members while they loop
// over it. Being alive is judged at the list's current state.
std::vector<skPrimitive*> skGroup::GetMembers() const
{
    std::vector<skPrimitive*> members;
    if (!m_list)
        return members;
    m_list->ForEach([&](skPrimitive* o) {
        if (o->m_group == m_group && !dynamic_cast<skGroup*>(o) && o->IsAlive(*m_list))
            members.push_back(o);
    });
    return members;
}

bool skGroup::HasWallMember() const
{
    return m_list && m_list->FindFirst([&](skPrimitive* o) {
        return o->m_group == m_group && o->IsAlive(*m_list) && ModelKind::IsOfKind(o, ModelKind::IdWall);
    });
}

// The name is read in the same place in the sequence as it is written, after the base's data. The
// list pointer is not part of the archive.
void skGroup::Serialize(CArchive& ar)
{
    skPrimitive::Serialize(ar);
    // The base reads and writes nothing without a document; the name follows it.
    if (!ModelServices::Document())
        return;
    if (ar.IsStoring())
        ar << m_name;
    else
        ar >> m_name;
}

bool skGroup::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"Group", index);
    // A storage that cannot be entered still gives true and leaves the object as it was. Once
    // entered, it must be left again through CommitAndLeave.
    if (!skData::EnterStorage(storage, name, save))
        return true;
    skPrimitive::LoadSaveOle(storage, save, index);
    if (const auto stream = skData::OpenStream(storage, name, save)) {
        if (save)
            storage.WriteText(*stream, m_name);
        else
            storage.ReadText(*stream, m_name);
    }
    skData::CommitAndLeave(storage);
    return true;
}

void skGroup::MarkDeleted(skDataList& list)
{
    // Collected before anything is marked, because GetMembers finds only objects that are still
    // alive.
    const std::vector<skPrimitive*> members = GetMembers();
    skPrimitive::MarkDeleted(list);
    for (skPrimitive* member : members)
        member->skPrimitive::MarkDeleted(list);
}

skPrimitive* skGroup::Clone() const { return new skGroup(*this); }

// Copies the group under a fresh number and clones each member into the same list with that
// number. In copy mode the originals stay beside the clones; in other modes each clone replaces
// its original. The new group itself is returned without being added to the list here.
skPrimitive* skGroup::Duplicate()
{
    auto* copy = new skGroup(*this);
    copy->m_group = ModelState::GroupCounter();
    if (m_list) {
        const bool copying = ModelState::CurrentTransformMode() == ModelState::TransformCopy;
        for (skPrimitive* member : GetMembers()) {
            skPrimitive* clone = member->Clone();
            clone->m_group = copy->m_group;
            clone->SetBornAtLast(*m_list);
            m_list->AddTail(clone);
            if (!copying) {
                // The clone takes over the member's ID: the group moves.
                member->ReplaceBy(*m_list, clone);
                // Must follow ReplaceBy: the clone entered the list before it took over the
                // member's ID.
                m_list->ReindexObject(clone);
            }
        }
    }
    ModelState::SetGroupCounter(ModelState::GroupCounter() + 1);
    return copy;
}

void skGroup::CalcBounds(skRect& out, const skMatrix2D* matrix)
{
    if (!m_list)
        return;
    int count = 0;
    for (skPrimitive* member : GetMembers()) {
        skRect r;
        member->CalcBounds(r, matrix);
        // A member without extent (a part whose master is missing) answers an inverted box;
        // joined, it would stretch the group's grip over the whole plan.
        if (r.x1 > r.x2 || r.y1 > r.y2)
            continue;
        skPrimitiveList::JoinRect(out, r, count);
    }
    // A group without members has empty bounds, not an inverted rectangle.
    if (count == 0)
        out = skRect();
}

// Neighbouring entries share a side, and 0 and 2 are diagonal. Draw relies on that diagonal, and
// the index reported by HitTestHandle is a position in this order.
std::array<skPoint, 4> skGroup::Corners() const
{
    const skRect& b = m_bounds;
    return {skPoint(b.x1, b.y1), skPoint(b.x2, b.y1), skPoint(b.x2, b.y2), skPoint(b.x1, b.y2)};
}

// Gives 2 on a corner handle and 4 anywhere else, also for an unselected group, which has no
// handles to hit.
int skGroup::HitTest(DC& dc, const ViewTransform& view, int x, int y, double)
{
    const platform::gdi::Point logical = dc.DPtoLP(platform::gdi::Point{x, y});
    int index = -1;
    return HitTestHandle(dc, view, logical, index) ? 2 : 4;
}

bool skGroup::CreateFramePen(platform::gdi::Pen& pen, int) const
{
    if (!IsSelected())
        return false;
    pen = platform::gdi::Pen::Create(platform::gdi::PS_DOT, 0, IsPrimary() ? RGB(255, 0, 0) : RGB(0, 0, 255));
    return true;
}

void skGroup::DeleteFramePen(platform::gdi::Pen& pen) const { pen = platform::gdi::Pen::Null(); }

// Members come first so that the frame and handles lie on top. Style 1 leaves out the handles but
// keeps the frame of a selected group.
void skGroup::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                   std::int32_t color)
{
    for (skPrimitive* member : GetMembers())
        member->Draw(view, dc, dimmed, style, matrix, color);
    std::array<skPoint, 4> corners = Corners();
    if (matrix) {
        // The two stored corners are transformed; the frame spans them.
        skPoint a, b;
        matrix->TransformPoint(a, corners[0]);
        matrix->TransformPoint(b, corners[2]);
        corners = {a, skPoint(b.x, a.y), b, skPoint(a.x, b.y)};
    }
    platform::gdi::Pen pen;
    if (CreateFramePen(pen, 0)) {
        const platform::gdi::Pen old = dc.SelectPen(pen);
        drawFrame(dc, view, corners);
        // The old pen goes back before the frame pen is released, as a pen must not be deleted
        // while selected.
        dc.SelectPen(old);
        DeleteFramePen(pen);
    }
    if (style == 1 || !IsSelected())
        return;
    const int s = ModelServices::HandleHalfSize();
    const platform::gdi::Brush old = dc.SelectBrush(platform::gdi::Brush::Solid(COLORREF(GetSelectionColor())));
    for (const skPoint& corner : corners) {
        const platform::gdi::Point p = ToDevice(view, corner);
        // The extra 1 makes up for GDI leaving out the right and bottom edge: with s = 3 the
        // handle covers 7 pixels, centred on the corner.
        dc.Ellipse(p.x - s, p.y - s, p.x + s + 1, p.y + s + 1);
    }
    dc.SelectBrush(old);
}

void skGroup::GetDrawRect(skRect& out) const
{
    out = m_bounds;
    // Starts at 1 because the group's own bounds already count as the first rectangle, which the
    // parts' draw rectangles then extend.
    int count = 1;
    for (skPrimitive* member : GetMembers())
        if (ModelKind::IsOfKind(member, ModelKind::IdPart)) {
            skRect r;
            member->GetDrawRect(r);
            skPrimitiveList::JoinRect(out, r, count);
        }
}

std::int32_t skGroup::GetShapeCode(int) const { return ModelKind::ShapeCodeOther; }

skPrimitive* skGroup::HitTestHandle(DC&, const ViewTransform& view, const platform::gdi::Point& point, int& index)
{
    if (!IsSelected())
        return nullptr;
    const int s = ModelServices::HandleHalfSize();
    const std::array<skPoint, 4> corners = Corners();
    for (int i = 0; i < 4; ++i) {
        const platform::gdi::Point c = ToDevice(view, corners[std::size_t(i)]);
        // Accepts one pixel more on every side than the drawn handle: with s = 3, c - 4 to c + 4.
        // Where handles overlap, the lowest index wins; on a miss index stays unchanged.
        if (point.x >= c.x - s - 1 && point.x < c.x + s + 2 && point.y >= c.y - s - 1 && point.y < c.y + s + 2) {
            index = i;
            return this;
        }
    }
    return nullptr;
}

// Tests the members and not the frame, so empty space between them does not count as inside.
bool skGroup::ContainsPoint(const skPoint& point, double tolerance) const
{
    const std::vector<skPrimitive*> members = GetMembers();
    return std::any_of(members.begin(), members.end(),
                       [&](const skPrimitive* m) { return m->ContainsPoint(point, tolerance); });
}

// Measures the turn from the corner to the dragged point as seen from the centre, then rounds it
// to the nearest multiple of the step. With a step of 15, 50 degrees gives floor(57.5 / 15) = 3
// steps, or 45; -50 gives -45. A turn under half a step yields true with angle 0.
bool skGroup::CornerRotation(int index, const skPoint& point, double& angle) const
{
    IModelApplication* application = ModelServices::Application();
    const double step = application ? application->GetRotationStepAngle() : 0.0;
    if (step <= 0.0 || index < 0 || index > 3)
        return false;
    const skPoint centre = m_bounds.Center();
    const skPoint corner = Corners()[std::size_t(index)];
    double ux = corner.x - centre.x, uy = corner.y - centre.y;
    double vx = point.x - centre.x, vy = point.y - centre.y;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    // A point on the centre, or bounds without extent, has no direction and would divide by zero
    // below.
    if (lu == 0.0 || lv == 0.0)
        return false;
    ux /= lu, uy /= lu, vx /= lv, vy /= lv;
    // Rounding can push the products slightly past 1, where acos would return NaN. Since acos
    // gives no sign, the sine supplies the direction.
    const double sine = std::clamp(ux * vy - uy * vx, -1.0, 1.0);
    const double cosine = std::clamp(ux * vx + uy * vy, -1.0, 1.0);
    double degrees = std::acos(cosine) * 180.0 / M_PI;
    if (sine < 0)
        degrees = -degrees;
    const double n = std::floor((std::abs(degrees) + step / 2) / step);
    angle = std::copysign(n * step, degrees) * M_PI / 180.0;
    return true;
}

// The corner does not go to the point; the whole group turns about its centre by the same rounded
// angle the drag feedback shows.
void skGroup::SetPointAt(int index, const skPoint& point)
{
    double angle = 0.0;
    if (!CornerRotation(index, point, angle))
        return;
    RotateAt(angle, m_bounds.Center());
}

void skGroup::DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point, int)
{
    // In this mode drawing the same picture twice restores the screen, so a repeated call with
    // equal arguments erases the feedback.
    const int previous = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    const platform::gdi::Pen old = dc.SelectPen(platform::gdi::Pen::Create(platform::gdi::PS_DOT, 0, RGB(0, 0, 0)));
    std::array<skPoint, 4> corners = Corners();
    double angle = 0.0;
    if (CornerRotation(index, point, angle)) {
        const skPoint centre = m_bounds.Center();
        for (skPrimitive* member : GetMembers()) {
            // The members themselves stay untouched; each turned copy is owned here and freed
            // after drawing.
            std::unique_ptr<skPrimitive> turned(member->CopyRotatedAt(angle, centre));
            if (turned)
                turned->Draw(view, dc, 0, 1, nullptr, -1);
        }
        skMatrix2D rotation;
        rotation.SetRotationAbout(angle, centre.x, centre.y);
        for (skPoint& corner : corners)
            rotation.TransformPointInPlace(corner);
    }
    drawFrame(dc, view, corners);
    dc.SelectPen(old);
    dc.SetROP2(previous);
}

std::uint32_t skGroup::GetKindId() const { return ModelKind::IdGroup; }

// Cases 113 to 118 return before the member loop, so they neither change members nor recompute
// bounds.
void skGroup::ApplyMap(const PlanMap& map)
{
    switch (map.slot) {
    case 108:
        ScaleAt(map.factors.x, map.centre);
        return;
    case 113: skPrimitive::OffsetByPoint(map.offset); return;
    case 114: skPrimitive::OffsetByVector(map.offset); return;
    case 115: skPrimitive::OffsetBackByPoint(map.offset); return;
    case 116: skPrimitive::OffsetBackByVector(map.offset); return;
    case 117: skPrimitive::MultiplyBy(map.factors.x); return;
    case 118: skPrimitive::DivideBy(map.divisor); return;
    default:
        break;
    }
    for (skPrimitive* member : GetMembers())
        map.CallOn(*member);
    // Has to come after the loop, since the bounds derive from the members' new positions.
    RecomputeBounds();
}

int skGroup::CollectSnapEdges(SnapList& snap, const skRect& rect)
{
    int result = 0;
    for (skPrimitive* member : GetMembers()) {
        const int r = member->CollectSnapEdges(snap, rect);
        // A 2 from any member ends the search at once and leaves later members unasked; otherwise
        // one 1 is enough to make the result 1.
        if (r == 2)
            return 2;
        result = std::max(result, r == 1 ? 1 : 0);
    }
    return result;
}

int skGroup::CollectSnapPoints(SnapList& snap, const skRect& rect)
{
    int result = 0;
    for (skPrimitive* member : GetMembers()) {
        const int r = member->CollectSnapPoints(snap, rect);
        if (r == 2)
            return 2;
        result = std::max(result, r == 1 ? 1 : 0);
    }
    return result;
}

bool skGroup::Affects3D() const { return true; }

// Numbers 3, 20 and 5, met in that order, fill bucket 0 with 5, 3 and bucket 1 with 20, so 5
// becomes 1, 3 becomes 2, 20 becomes 3 and the counter 4. An equal number in both lists counts as
// one group.
void RenumberGroupIds(skPrimitiveList* a, skPrimitiveList* b)
{
    // The order in which the numbers are given is that of a hash map of 17
    // buckets keyed by number >> 4, newest key first within a bucket.
    constexpr std::uint32_t kBuckets = 17;
    std::array<std::vector<std::int32_t>, kBuckets> buckets;
    // Objects are gathered by old number before any is changed; otherwise a newly given number
    // could be mistaken for an old one still waiting.
    std::map<std::int32_t, std::vector<skPrimitive*>> byNumber;
    for (skPrimitiveList* list : {a, b}) {
        if (!list)
            continue;
        list->ForEach([&](skPrimitive* o) {
            if (o->m_group == 0 || !o->IsAlive(*list))
                return;
            auto [entry, added] = byNumber.try_emplace(o->m_group);
            if (added) {
                auto& bucket = buckets[(std::uint32_t(o->m_group) >> 4) % kBuckets];
                bucket.insert(bucket.begin(), o->m_group);
            }
            entry->second.push_back(o);
        });
    }
    std::int32_t next = 1;
    for (const auto& bucket : buckets)
        for (const std::int32_t number : bucket) {
            for (skPrimitive* o : byNumber[number])
                o->m_group = next;
            ++next;
        }
    ModelState::SetGroupCounter(next);
}
