// The list-wide side of the selection: clearing, setting, counting and
// classifying it, the first selected object of a class, and picking.
#include "core/skPrimitiveList.h"

#include "core/LayerNumbers.h"
#include "core/ModelKinds.h"
#include "core/PrimitiveListEntries.h"
#include "core/skGroup.h"
#include "core/skPrimitive.h"
#include "platform/classlib/CachedCast.h"

#include <cmath>
#include <functional>
#include <utility>

namespace {

// The "category zero" methods below compare m_layer with this number; SelectCategoryZeroObjects
// and HasCategoryZeroObject must keep using the same value to agree with each other.
constexpr std::int32_t kUnderlayLayer = 0;

// The class bits of the selection kind mask, more specific classes first.
constexpr std::pair<std::string_view, std::uint32_t> kKindBits[] = {
    {"skRoom", 0x400000},        {"skFloor", 0x8},      {"skBeam", 0x200000},     {"skCeiling", 0x400},
    {"skPillar", 0x10},          {"skEllipse", 0x1000000}, {"skZone", 0x20000},   {"skPolygon", 0x2},
    {"skWall", 0x4},             {"skWire", 0x800},     {"skLeader", 0x2000},     {"skPickPoint", 0x100000},
    {"skControlPoint", 0x4000},  {"skLayout", 0x8000},  {"skTrack", 0x10000},     {"skPolyline", 0x1},
    {"skString", 0x20},          {"skPart", 0x40},      {"skDoor", 0x80},         {"skDimension", 0x100},
    {"skImage", 0x2000000},      {"skGroup", 0x200},    {"sk2DLight", 0x40000},
};

} // namespace

// --- changing the selection ---

int skPrimitiveList::DeselectAll(skRect* out)
{
    int count = 0;
    int joined = 0;
    skRect united;
    ForEach([&](skPrimitive* o) {
        if (!IsLive(o) || !o->IsSelected())
            return;
        // drawRect is called on the object after it has been deselected; swapping the two steps
        // would measure it while still selected.
        o->Deselect();
        ++count;
        JoinObjectRect(united, o, drawRect(o), joined);
    });
    // A given out is written even when nothing was selected. It then gets a default rectangle, so
    // a caller never reads its old contents.
    if (out)
        *out = joined ? united : skRect();
    return count;
}

// The walk does not stop at the first primary, so if several live objects carry that state, all of
// them become secondary and stay in the selection.
void skPrimitiveList::DemotePrimary()
{
    ForEach([&](skPrimitive* o) {
        if (IsLive(o) && o->IsPrimary())
            o->SelectSecondary();
    });
}

// Promotes by list order and does nothing without a selection. It does not itself demote a primary
// further down the list; DemotePrimary does that.
void skPrimitiveList::MakeFirstSelectedPrimary()
{
    if (skPrimitive* first = FindFirst([&](skPrimitive* o) { return IsLive(o) && o->IsSelected(); }))
        first->SelectPrimary();
}

// Replaces the selection with the marked objects. With A selected and B and D marked, A is
// deselected, B becomes primary and D secondary.
void skPrimitiveList::SelectMarked()
{
    bool first = true;
    ForEach([&](skPrimitive* o) {
        if (!IsLive(o))
            return;
        // Marked objects are deselected too, so each one starts afresh and an old primary cannot
        // keep its state beside the new one.
        if (o->IsSelected())
            o->Deselect();
        if (!o->IsMarked())
            return;
        first ? o->SelectPrimary() : o->SelectSecondary();
        first = false;
        // The mark is used up here, so a second call without new marks just clears the selection.
        // Objects that are not live returned earlier and keep theirs.
        o->m_status &= ~skPrimitive::StatusMarked;
    });
}

// Selected objects on layers that are not editable lose their selection. Unlike SelectInRect, this
// does not ask isTopLevel.
int skPrimitiveList::SelectAllEditable()
{
    int count = 0;
    ForEach([&](skPrimitive* o) {
        if (!IsLive(o))
            return;
        if (o->IsSelected())
            o->Deselect();
        if (!o->IsLayerEditable())
            return;
        // The comparison sees the count before the increment, so the first accepted object becomes
        // primary and the later ones secondary.
        count++ == 0 ? o->SelectPrimary() : o->SelectSecondary();
    });
    return count;
}

// Adds to the selection. Objects already selected are passed over and not counted, so the result
// is the number newly selected, not the size of the selection.
int skPrimitiveList::SelectInRect(const skRect& rect)
{
    int count = 0;
    ForEach([&](skPrimitive* o) {
        if (IsLive(o) && isTopLevel(o) && !o->IsSelected() && o->IsEditable() && o->CrossesRect(rect)) {
            o->Select();
            ++count;
        }
    });
    return count;
}

// Narrows the selection and returns how many remain: with five top-level objects selected and
// three crossing the rectangle, two are deselected and 3 is returned. Selected objects that are
// not top-level are neither deselected nor counted.
int skPrimitiveList::KeepSelectedInRect(const skRect& rect)
{
    int count = 0;
    ForEach([&](skPrimitive* o) {
        if (!IsLive(o) || !isTopLevel(o) || !o->IsSelected())
            return;
        if (o->CrossesRect(rect))
            ++count;
        else
            o->Deselect();
    });
    return count;
}

// Neither editability nor the present selection state is checked, so objects that were already
// selected count as well.
int skPrimitiveList::SelectCategoryZeroObjects()
{
    int count = 0;
    ForEach([&](skPrimitive* o) {
        if (IsLive(o) && isTopLevel(o) && o->m_layer == kUnderlayLayer) {
            o->Select();
            ++count;
        }
    });
    return count;
}

int skPrimitiveList::DeleteSelected(skRect* out, int notification)
{
    auto* document = dynamic_cast<IPrimitiveListDocument*>(ModelServices::Document());
    // Values of notification other than 1 and 2 give event 0, which deletes without telling the
    // plug-ins.
    const int event = notification == 1 ? IPluginHost::EventDeleteParts
                      : notification == 2 ? IPluginHost::EventCutParts
                                          : 0;
    int count = 0;
    int joined = 0;
    skRect united;
    for (skPrimitive* o : GetAliveMembers()) {
        // Locked objects survive the deletion, stay selected and are left out of both the count
        // and the rectangle.
        if (!o->IsSelected() || o->IsLocked())
            continue;
        ++count;
        // The rectangle is taken before MarkDeleted, while the object is still an ordinary member
        // of the list.
        JoinObjectRect(united, o, drawRect(o), joined);
        o->MarkDeleted(*this);
        // The id is read after MarkDeleted, so marking must not free the object. A missing
        // document interface or plug-in host suppresses the event but not the deletion.
        if (event && document && ModelServices::PluginHost())
            document->RaisePartRemoved(event, o->m_id.GetValue());
    }
    if (out)
        *out = joined ? united : skRect();
    return count;
}

// --- reading the selection ---

skPrimitive* skPrimitiveList::GetPrimarySelected() const
{
    return FindFirst([&](skPrimitive* o) { return IsLive(o) && o->IsPrimary(); });
}

// The result is one past the last index written. If A, B and C are selected, B is primary and the
// capacity is 4, ids holds B, A, C and 3 is returned. With A and C selected and no primary, they
// go to indexes 1 and 2 and the result is again 3.
int skPrimitiveList::GetSelectedIDs(std::uint64_t* ids, int capacity) const
{
    if (!ids || capacity <= 0)
        return 0;
    // The primary takes index 0 wherever it lies in the list; the others
    // follow from index 1, as far as the array reaches.
    // Without a primary, index 0 is left as the caller gave it.
    const skPrimitive* primary = GetPrimarySelected();
    if (primary)
        ids[0] = primary->m_id.GetValue();
    int next = 1;
    // FindFirst serves as a loop that can stop early: returning true when the array is full ends
    // the walk, and the object it finds is ignored.
    FindFirst([&](skPrimitive* o) {
        if (!IsLive(o) || !o->IsSelected() || o == primary)
            return false;
        if (next >= capacity)
            return true;
        ids[next++] = o->m_id.GetValue();
        return false;
    });
    // As next starts at 1, a value above 1 proves that a secondary was stored; without one and
    // without a primary the result is 0.
    return primary || next > 1 ? next : 0;
}

// Appends to out without clearing it. The primary is inserted at the very front, ahead of entries
// the caller already had there; the rest keep list order.
void skPrimitiveList::CollectSelected(std::vector<skPrimitive*>& out) const
{
    ForEach([&](skPrimitive* o) {
        if (!IsLive(o) || !o->IsSelected())
            return;
        if (o->IsPrimary())
            out.insert(out.begin(), o);
        else
            out.push_back(o);
    });
}

int skPrimitiveList::CountAlive() const
{
    int count = 0;
    ForEach([&](skPrimitive* o) { count += IsLive(o) ? 1 : 0; });
    return count;
}

// Only top-level objects count, so the result can be smaller than the number of objects
// CollectSelected gathers, which has no such test.
int skPrimitiveList::CountSelected() const
{
    int count = 0;
    ForEach([&](skPrimitive* o) { count += IsLive(o) && o->IsSelected() && isTopLevel(o) ? 1 : 0; });
    return count;
}

int skPrimitiveList::CountFrameLayerObjects() const
{
    int count = 0;
    ForEach([&](skPrimitive* o) { count += IsLive(o) && isTopLevel(o) && o->m_layer == kFrameLayer ? 1 : 0; });
    return count;
}

// Group objects are left out even when their own m_group matches, so a nested group does not add
// to the number.
int skPrimitiveList::CountGroupMembers(std::int32_t group) const
{
    int count = 0;
    ForEach([&](skPrimitive* o) {
        count += IsLive(o) && !dynamic_cast<const skGroup*>(o) && o->m_group == group ? 1 : 0;
    });
    return count;
}

int skPrimitiveList::CountFloors() const
{
    int count = 0;
    ForEach([&](skPrimitive* o) { count += IsLive(o) && ModelKind::IsOfKind(o, ModelKind::IdFloor) ? 1 : 0; });
    return count;
}

// Uses the same test as SelectCategoryZeroObjects, so it answers 1 exactly when that method would
// have something to select.
int skPrimitiveList::HasCategoryZeroObject() const
{
    return FindFirst([&](skPrimitive* o) { return IsLive(o) && isTopLevel(o) && o->m_layer == kUnderlayLayer; }) ? 1
                                                                                                                 : 0;
}

// Returns 0 when nothing is selected or all selected objects are unlocked, 1 when all are locked
// and 2 when they differ. For locked, unlocked, locked, the first sets firstLocked, the second
// sets differ, and the result is 2.
int skPrimitiveList::GetSelectedLockState() const
{
    bool any = false;
    bool firstLocked = false;
    bool differ = false;
    ForEach([&](skPrimitive* o) {
        if (!IsLive(o) || !o->IsSelected())
            return;
        const bool locked = o->IsLocked() != 0;
        if (!any)
            firstLocked = locked;
        else if (locked != firstLocked)
            differ = true;
        any = true;
    });
    if (!any)
        return 0;
    return differ ? 2 : firstLocked ? 1 : 0;
}

// Returns a class bit only if all selected objects share it. Two walls give 0x4; a wall and a door
// give a union of 0x84 but nothing in common, so 0 is returned.
std::uint32_t skPrimitiveList::GetSelectedKindMask(int* count, std::uint32_t* unionBits) const
{
    int n = 0;
    std::uint32_t all = 0;
    // Starts with every bit of the table set, so the first object decides. With no selection it
    // stays full, and the final AND with all brings the result to 0.
    std::uint32_t common = 0x0FFFFFFF;
    ForEach([&](skPrimitive* o) {
        if (!IsLive(o) || !o->IsSelected())
            return;
        ++n;
        std::uint32_t bit = 0;
        // The first match wins, so an object that is both skFloor and skPolygon yields 0x8, not
        // 0x2. One that matches no entry keeps 0, which empties common and forces the result to 0.
        for (const auto& [className, classBit] : kKindBits)
            if (IsA(o, className)) {
                bit = classBit;
                break;
            }
        all |= bit;
        common &= bit;
    });
    if (count)
        *count = n;
    if (unionBits)
        *unionBits = all;
    return all & common;
}

// Sets status to 0 for exactly one selected object, 1 for several, 2 if a selected object falls
// outside mask, and 3 for no selection. An object is returned only for 0 and 1.
skPrimitive* skPrimitiveList::FindSelectedOfKind(std::uint32_t mask, int& status) const
{
    skPrimitive* first = nullptr;
    int found = 0;
    // The predicate stops the walk at the first selected object outside the mask; first and found
    // are filled on the way. Matches seen before that are discarded below.
    const skPrimitive* foreign = FindFirst([&](skPrimitive* o) {
        if (!IsLive(o) || !o->IsSelected())
            return false;
        if ((o->GetKindMask() & mask) == 0)
            return true;
        if (!first)
            first = o;
        ++found;
        return false;
    });
    if (foreign) {
        status = 2;
        return nullptr;
    }
    status = found == 0 ? 3 : found == 1 ? 0 : 1;
    return first;
}

namespace {

// A first-selected query: the class and the classes it leaves out.
struct ClassTest
{
    std::string_view kind;
    // An exclusion left at its default is skipped, so a query may name one, two or three classes.
    std::string_view notA = {};
    std::string_view notB = {};

    bool operator()(const skPrimitive* o) const
    {
        return skPrimitiveList::IsA(o, kind) && (notA.empty() || !skPrimitiveList::IsA(o, notA)) &&
               (notB.empty() || !skPrimitiveList::IsA(o, notB));
    }
};

} // namespace

// The arguments after the name initialise ClassTest by position: the wanted class, then up to two
// excluded ones. Changing the order of its fields would change the meaning of each query below.
#define TESSARO_FIRST_SELECTED(name, ...)                                                                  \
    skPrimitive* skPrimitiveList::name() const                                                             \
    {                                                                                                      \
        const ClassTest test{__VA_ARGS__};                                                                 \
        return FindFirst([&](skPrimitive* o) { return o->IsSelected() && IsLive(o) && test(o); });       \
    }

// The exclusions separate overlapping classes: an object that is both skPolyline and skPolygon is
// passed over here and found by GetFirstSelectedPolygonKind instead.
TESSARO_FIRST_SELECTED(GetFirstSelectedPolyline, "skPolyline", "skPolygon")
TESSARO_FIRST_SELECTED(GetFirstSelectedPolygonKind, "skPolygon")
TESSARO_FIRST_SELECTED(GetFirstSelectedLine, "skPolyline", "skPolygon", "skWall")
TESSARO_FIRST_SELECTED(GetSelectedPolygon, "skPolygon", "skFloor", "skPillar")
TESSARO_FIRST_SELECTED(GetFirstSelectedWall, "skWall")
TESSARO_FIRST_SELECTED(GetFirstSelectedFloor, "skFloor")
TESSARO_FIRST_SELECTED(GetFirstSelectedRoom, "skRoom")
TESSARO_FIRST_SELECTED(GetFirstSelectedCeiling, "skCeiling")
TESSARO_FIRST_SELECTED(GetFirstSelectedBeam, "skBeam")
TESSARO_FIRST_SELECTED(GetFirstSelectedPillar, "skPillar")
TESSARO_FIRST_SELECTED(GetFirstSelectedString, "skString")
TESSARO_FIRST_SELECTED(GetFirstSelectedPart, "skPart")
TESSARO_FIRST_SELECTED(GetFirstSelectedDoor, "skDoor")
TESSARO_FIRST_SELECTED(GetFirstSelectedDimension, "skDimension")
TESSARO_FIRST_SELECTED(GetFirstSelectedImage, "skImage")
TESSARO_FIRST_SELECTED(GetFirstSelectedWire, "skWire")
TESSARO_FIRST_SELECTED(GetFirstSelectedLeader, "skLeader")
TESSARO_FIRST_SELECTED(GetFirstSelectedControlPoint, "skControlPoint", "skPickPoint")
TESSARO_FIRST_SELECTED(GetFirstSelectedLayout, "skLayout")
TESSARO_FIRST_SELECTED(GetFirstSelectedGroup, "skGroup")
TESSARO_FIRST_SELECTED(GetFirstSelectedTrack, "skTrack")
TESSARO_FIRST_SELECTED(GetFirstSelectedZone, "skZone")
TESSARO_FIRST_SELECTED(GetFirstSelectedLight, "sk2DLight")

#undef TESSARO_FIRST_SELECTED

skPrimitive* skPrimitiveList::GetFirstSelectedPlainPoly() const
{
    // Repeats the condition of eachSelectedPlainPoly, so this is the first object that helper
    // would visit; the two must change together.
    return FindFirst(
        [&](skPrimitive* o) { return o->IsSelected() && IsLive(o) && ModelKind::IsOfKind(o, ModelKind::IdPolyline) && o->IsPlainPolyline(); });
}

// Polygons are excluded although they may also pass the polyline test. Walls are not excluded
// here, unlike in GetFirstSelectedLine.
double skPrimitiveList::SumSelectedPolylineLengths() const
{
    double sum = 0.0;
    ForEach([&](skPrimitive* o) {
        if (o->IsSelected() && IsLive(o) && ModelKind::IsOfKind(o, ModelKind::IdPolyline) && !ModelKind::IsOfKind(o, ModelKind::IdPolygon))
            sum += o->GetLength();
    });
    return sum;
}

double skPrimitiveList::SumSelectedPolygonAreas() const
{
    double sum = 0.0;
    ForEach([&](skPrimitive* o) {
        // GetArea may be negative, and absolute values keep areas from cancelling: 12 and -5 add
        // up to 17, not 7.
        if (o->IsSelected() && IsLive(o) && ModelKind::IsOfKind(o, ModelKind::IdPolygon))
            sum += std::abs(o->GetArea());
    });
    return sum;
}

int skPrimitiveList::HasSelectedWallOrWallGroup() const
{
    return FindFirst([&](skPrimitive* o) {
               if (!o->IsSelected() || !IsLive(o))
                   return false;
               if (ModelKind::IsOfKind(o, ModelKind::IdWall))
                   return true;
               // An object that is no group gives a null cast, which counts as no wall. A group
               // counts as soon as HasWallMember says so, whether or not that wall is itself
               // selected.
               const skGroup* group = CachedCast<skGroup>(o);
               return group && group->HasWallMember();
           })
               ? 1
               : 0;
}

namespace {

template <typename List>
void eachSelectedPlainPoly(const List& list, const std::function<void(skPrimitive*)>& action)
{
    list.ForEach([&](skPrimitive* o) {
        if (o->IsSelected() && list.IsLive(o) && ModelKind::IsOfKind(o, ModelKind::IdPolyline) && o->IsPlainPolyline())
            action(o);
    });
}

} // namespace

int skPrimitiveList::PlainPolyPointCount(const skPrimitive* object)
{
    return object ? object->GetPointCount() : 0;
}

int skPrimitiveList::CountSelectedPlainPolys() const
{
    int count = 0;
    eachSelectedPlainPoly(*this, [&](skPrimitive*) { ++count; });
    return count;
}

// A polygon has a closing segment, so four points make four segments, while an open polyline of
// four points has three.
int skPrimitiveList::CountSelectedPlainPolySegments() const
{
    int count = 0;
    eachSelectedPlainPoly(*this, [&](skPrimitive* o) {
        const int points = PlainPolyPointCount(o);
        count += ModelKind::IsOfKind(o, ModelKind::IdPolygon) ? points : points - 1;
    });
    return count;
}

bool skPrimitiveList::HasSelectedSplittable() const
{
    bool found = false;
    // ForEach cannot be stopped from here, so the walk goes on after a match; the short circuit
    // just spares further point counts.
    eachSelectedPlainPoly(*this, [&](skPrimitive* o) { found = found || PlainPolyPointCount(o) > 2; });
    return found;
}

// A nonzero id from the document settings decides alone: if it leads to no track, the result is
// null, with no fallback. With id 0, the first live track is used, unless the application reports
// multiple tracks, where no single one can be assumed.
skPrimitive* skPrimitiveList::GetCurrentTrack() const
{
    IModelDocument* document = ModelServices::Document();
    if (!document)
        return nullptr;
    auto* settings = dynamic_cast<const IPrimitiveListDocument*>(document);
    if (const std::uint64_t id = settings ? settings->GetCurrentTrackID() : 0) {
        // FindByID takes the id as low and high halves: 0x0000000500000007 is passed as 7 and 5.
        skPrimitive* track = FindByID(std::uint32_t(id), std::uint32_t(id >> 32));
        return ModelKind::IsOfKind(track, ModelKind::IdTrack) ? track : nullptr;
    }
    auto* application = dynamic_cast<const IPrimitiveListApplication*>(ModelServices::Application());
    if (application && application->GetMultipleTracks())
        return nullptr;
    return FindFirst([&](skPrimitive* o) { return ModelKind::IsOfKind(o, ModelKind::IdTrack) && IsLive(o); });
}

// Just the low 32 bits of id take part in the comparison. Links held by selected objects are
// ignored.
int skPrimitiveList::IsLinkedToUnselected(std::uint64_t id) const
{
    return FindFirst([&](skPrimitive* o) {
               return IsLive(o) && !o->IsSelected() && o->HasControlPointLinkedTo(std::int32_t(id));
           })
               ? 1
               : 0;
}

// --- picking ---

bool skPrimitiveList::IsPickFiltered(const skPrimitive* o) const
{
    // Without document settings nothing is filtered. Otherwise an object is rejected once its kind
    // and the matching setting coincide; kinds not listed here pass.
    auto* settings = dynamic_cast<const IPrimitiveListDocument*>(ModelServices::Document());
    if (!settings)
        return false;
    using F = IPrimitiveListDocument;
    return (settings->IsPickFiltered(F::PickRooms) && ModelKind::IsOfKind(o, ModelKind::IdRoom)) ||
           (settings->IsPickFiltered(F::PickFloors) && ModelKind::IsOfKind(o, ModelKind::IdFloor)) ||
           (settings->IsPickFiltered(F::PickPillars) && ModelKind::IsOfKind(o, ModelKind::IdPillar)) ||
           (settings->IsPickFiltered(F::PickWalls) && ModelKind::IsOfKind(o, ModelKind::IdWall)) ||
           (settings->IsPickFiltered(F::PickCeilings) && ModelKind::IsOfKind(o, ModelKind::IdCeiling)) ||
           (settings->IsPickFiltered(F::PickBeams) && ModelKind::IsOfKind(o, ModelKind::IdBeam));
}

skPrimitive* skPrimitiveList::FindHandleAt(DC& dc, const ViewTransform& view, const platform::gdi::Point& point,
                                           int& index) const
{
    skPrimitive* hit = nullptr;
    // The result of HitTestHandle is kept in hit because it, not the walked object, is what the
    // caller gets. Selected objects take part even on layers that are not editable, and the pick
    // filter is not consulted.
    FindFirst([&](skPrimitive* o) {
        if (IsLive(o) && (o->IsLayerEditable() || o->IsSelected()))
            hit = o->HitTestHandle(dc, view, point, index);
        return hit != nullptr;
    });
    return hit;
}

// Returns 1 for a selected hit and 0 otherwise, with out then holding the topmost unselected hit
// or null. With A, B, C from bottom to top under the point and A selected, C is noted first, but A
// wins. Without a document, out is left untouched.
int skPrimitiveList::PickAt(const skPoint& point, skPrimitive*& out, double tolerance) const
{
    if (!ModelServices::Document())
        return 0;
    out = nullptr;
    skPrimitive* selected = FindLast([&](skPrimitive* o) {
        if (!IsLive(o) || !(o->IsLayerEditable() || o->IsSelected()) || IsPickFiltered(o) ||
            !o->ContainsPoint(point, tolerance))
            return false;
        if (o->IsSelected())
            return true;
        if (!out)
            out = o;
        return false;
    });
    if (selected) {
        out = selected;
        return 1;
    }
    return 0;
}

// Steps through stacked objects. With A, B, C from bottom to top under the point, selecting B
// yields A, and selecting A wraps round to C. If no hit is selected, the result is null.
skPrimitive* skPrimitiveList::PickNextBelow(const skPoint& point, double tolerance) const
{
    if (!ModelServices::Document())
        return nullptr;
    auto hits = [&](const skPrimitive* o) {
        return IsLive(o) && (o->IsLayerEditable() || o->IsSelected()) && !IsPickFiltered(o) &&
               o->ContainsPoint(point, tolerance);
    };
    const skPrimitive* first = nullptr;
    skPrimitive* below = FindLast([&](skPrimitive* o) {
        if (!hits(o))
            return false;
        if (!first) {
            // Unselected hits above the topmost selected one are skipped; they get their turn only
            // in the second walk.
            if (o->IsSelected())
                first = o;
            return false;
        }
        return !o->IsSelected();
    });
    if (below || !first)
        return below;
    // Round again from the top; meeting the first selected hit ends it.
    skPrimitive* wrapped = FindLast([&](skPrimitive* o) { return hits(o) && (o == first || !o->IsSelected()); });
    // Getting back to first means that no unselected hit lies above it, and the earlier walk found
    // none below.
    return wrapped == first ? nullptr : wrapped;
}

namespace {

// The walk argument fixes the direction. Unlike PickNextBelow, the search neither wraps round nor
// applies the pick filter, and the selected object it starts from need not lie under the point.
template <typename Walk>
skPrimitive* nextHit(const skPrimitiveList& list, const skPoint& point, double tolerance, Walk walk)
{
    bool passedSelected = false;
    return walk([&](skPrimitive* o) {
        if (!list.IsLive(o))
            return false;
        if (!passedSelected) {
            // The selected object only opens the search; hit testing begins with the next one.
            // With no live selected object the flag stays false and nothing is found.
            passedSelected = o->IsSelected();
            return false;
        }
        return o->IsLayerEditable() && !o->IsSelected() && o->ContainsPoint(point, tolerance);
    });
}

} // namespace

skPrimitive* skPrimitiveList::FindNextHitForward(const skPoint& point, double tolerance) const
{
    return nextHit(*this, point, tolerance, [&](auto test) { return FindFirst(test); });
}

// Walking from the end, the search starts below the last selected object in the list, whereas
// FindNextHitForward starts after the first. With several selected, the two begin at different
// places.
skPrimitive* skPrimitiveList::FindNextHitBackward(const skPoint& point, double tolerance) const
{
    return nextHit(*this, point, tolerance, [&](auto test) { return FindLast(test); });
}
