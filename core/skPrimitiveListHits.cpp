// The ordered list of objects under a click point, the snap-candidate
// collectors, the IDs born after an undo step, and the XML form of the list.
#include "core/skPrimitiveList.h"

#include "core/LayerNumbers.h"
#include "core/ModelKinds.h"
#include "core/PrimitiveListEntries.h"
#include "core/skGroup.h"
#include "core/skPrimitive.h"

#include <algorithm>

namespace {

// One slot shared by all lists, null until SetSnapAccess fills it. It is returned by reference so
// that the getter and the setter work on the same pointer.
ISnapListAccess*& snapAccess()
{
    static ISnapListAccess* access = nullptr;
    return access;
}

bool isFloor(const skPrimitive* o) { return ModelKind::IsOfKind(o, ModelKind::IdFloor); }
bool isPillarOrWall(const skPrimitive* o)
{
    return ModelKind::IsOfKind(o, ModelKind::IdPillar) || ModelKind::IsOfKind(o, ModelKind::IdWall);
}

} // namespace

ISnapListAccess* skPrimitiveList::SnapAccess() { return snapAccess(); }

// The previous access object is replaced, not deleted. Setting null makes the snap collectors
// return 0 at once.
void skPrimitiveList::SetSnapAccess(ISnapListAccess* access) { snapAccess() = access; }

// Gathers the editable top-level objects under the point, each placed by InsertHitSorted. The new
// list is kept nowhere here, so the caller has to release it.
skPrimitiveList* skPrimitiveList::CreateHitList(const skPoint& point, int flag, double tolerance) const
{
    auto* hits = new skPrimitiveList(*this);
    hits->m_notify = 0;
    FindLast([&](skPrimitive* o) {
        if (isTopLevel(o) && o->IsAlive(*this) && o->IsEditable() && o->ContainsPoint(point, tolerance))
            InsertHitSorted(o, *hits, flag, point);
        return false;
    });
    return hits;
}

// Negative means that e has the lower pick category, is the selected one or is nearer; 0 is left
// for equal distances once the earlier tests have not decided.
int skPrimitiveList::CompareHits(const skPrimitive* e, const skPrimitive* n, int flag, const skPoint& point)
{
    // Flag 0, or a floor paired with a pillar or wall, compares categories and leaves selection
    // out. With flag 1 a selected floor thus gains nothing over a wall, while two walls are
    // compared by selection first.
    if (flag == 0 || (isFloor(e) && isPillarOrWall(n)) || (isFloor(n) && isPillarOrWall(e))) {
        const int ce = skPrimitive::GetPickCategory(e);
        const int cn = skPrimitive::GetPickCategory(n);
        if (ce != cn)
            return ce < cn ? -1 : 1;
    } else if (e->IsSelected() != n->IsSelected()) {
        return e->IsSelected() ? -1 : 1;
    }
    // Only the lock of e is looked at; if just n is locked, distance decides.
    if (e->IsLocked() && !n->IsLocked())
        return 1;
    const double de = e->DistanceTo(point);
    const double dn = n->DistanceTo(point);
    return dn > de ? -1 : dn < de ? 1 : 0;
}

// The object's owner is what gets compared and inserted, while the selection test below reads the
// object itself.
void skPrimitiveList::InsertHitSorted(skPrimitive* object, skPrimitiveList& hits, int flag, const skPoint& point)
{
    skPrimitive* owner = object->GetOwner();
    POSITION position = hits.m_objects.GetHeadPosition();
    while (position) {
        // GetNext moves position on, so the place of the entry being compared is kept for the
        // insert calls.
        const POSITION at = position;
        auto* existing = static_cast<skPrimitive*>(hits.m_objects.GetNext(position));
        const int c = CompareHits(existing, owner, flag, point);
        // Only a selected object may go ahead of an entry. With flag 0, equal categories and no
        // locks, an entry at distance 2 and a new hit at 5 compare as -1: a selected hit goes
        // before the entry, an unselected one moves on towards the tail.
        if (c < 0 && object->IsSelected()) {
            hits.InsertBefore(at, owner);
            return;
        }
        if (c == 0) {
            hits.InsertAfter(at, owner);
            return;
        }
    }
    hits.AddTail(owner);
}

// Returns 2 when an object reports an exact snap, 1 when anything was collected and 0 otherwise.
int skPrimitiveList::CollectSnap(bool excludeSelected, const skRect& square, SnapList& snap, bool points)
{
    ISnapListAccess* access = SnapAccess();
    if (!access)
        return 0;
    // Must come before the walk, because the count left at the end decides between 1 and 0.
    points ? access->ClearPointCounters(snap) : access->ClearSegmentCounters(snap);
    IModelDocument* document = ModelServices::Document();
    const std::int32_t currentLayer = document ? document->GetCurrentLayer() : -1;
    const bool ceilingInput = access->GetInputLayer(snap) == kCeilingLayer;
    const skPrimitive* exact = FindFirst([&](skPrimitive* o) {
        if (!o->IsVisible() || !IsLive(o) || (excludeSelected && o->IsSelected()) || !isTopLevel(o))
            return false;
        // Objects on the ceiling layer are never offered. While the input layer is the ceiling
        // layer, only objects of the current layer remain.
        if (o->m_layer == kCeilingLayer || (ceilingInput && o->m_layer != currentLayer))
            return false;
        access->BeginCollecting(snap, o);
        // A result of 2 ends the walk, so objects further on are not asked.
        return (points ? o->CollectSnapPoints(snap, square) : o->CollectSnapEdges(snap, square)) == 2;
    });
    // Reached after an exact hit as well, so snap is not left with the last object as its current
    // source.
    access->BeginCollecting(snap, nullptr);
    if (exact)
        return 2;
    return (points ? access->GetPointCount(snap) : access->GetSegmentCount(snap)) > 0 ? 1 : 0;
}

int skPrimitiveList::SnapToObjects(bool excludeSelected, double tolerance, const skPoint& point, SnapList& snap)
{
    // Point (100, 50) with tolerance 5 gives the square from (95, 45) to (105, 55).
    const skRect square(point.x - tolerance, point.y - tolerance, point.x + tolerance, point.y + tolerance);
    return CollectSnap(excludeSelected, square, snap, false);
}

int skPrimitiveList::SnapToObjectPoints(bool excludeSelected, double tolerance, const skPoint& point, SnapList& snap)
{
    const skRect square(point.x - tolerance, point.y - tolerance, point.x + tolerance, point.y + tolerance);
    return CollectSnap(excludeSelected, square, snap, true);
}

// Unlike CollectSnap, this applies no layer, selection or top-level test.
int skPrimitiveList::SnapToWallLines(double tolerance, const skRect& rect, SnapList& snap)
{
    ISnapListAccess* access = SnapAccess();
    if (!access)
        return 0;
    // Expects x1 <= x2 and y1 <= y2; with swapped corners the tolerance would narrow the
    // rectangle.
    const skRect grown(rect.x1 - tolerance, rect.y1 - tolerance, rect.x2 + tolerance, rect.y2 + tolerance);
    access->ClearSegmentCounters(snap);
    const skPrimitive* exact = FindFirst([&](skPrimitive* o) {
        return o->IsVisible() && IsLive(o) && o->CollectSnapWallLines(snap, grown) == 2;
    });
    if (exact)
        return 2;
    return access->GetSegmentCount(snap) > 0 ? 1 : 0;
}

// count comes in as the capacity of ids and goes out as the number of matches. With room for 2 and
// 5 matches, two IDs are written and count becomes 5, which tells the caller the size needed. ids
// may be null just to count.
int skPrimitiveList::GetIDsBornAfter(std::uint32_t step, std::uint64_t* ids, int& count) const
{
    const int capacity = count;
    int total = 0;
    FindLast([&](skPrimitive* o) {
        if (o->IsVisible() && IsLive(o) && o->GetBorn() > step) {
            if (ids && total < capacity)
                ids[total] = o->m_id.GetValue();
            ++total;
        }
        return false;
    });
    count = total;
    return total;
}

XmlElementPtr skPrimitiveList::WriteXml(IXmlWriter& writer, const XmlElementPtr& parent)
{
    XmlElementPtr element = writer.AddChild(parent, GetXmlName());
    std::uint64_t greatest = 0;
    ForEach([&](skPrimitive* o) {
        if (IsLive(o))
            o->WriteXml(writer, element, nullptr);
        // Taken over objects that are not live too, although only live ones are written, so pidmax
        // can exceed every ID in the element. An empty list gives 0.
        greatest = std::max(greatest, o->m_id.GetValue());
    });
    writer.SetNodeAttribute(element, QStringLiteral("pidmax"), FormatObjectID(greatest));
    return element;
}

void skPrimitiveList::ReleaseXmlElement(XmlElementPtr) {}

QString skPrimitiveList::GetXmlName() const { return QStringLiteral("primitivelist"); }
