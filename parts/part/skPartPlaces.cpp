// Where a part stands: the surface of its model under a point, the floor
// under its centre, and the master's texts put into the document as texts of
// their own.
#include "parts/part/PartPlaceIndex.h"
#include "parts/part/PartServices.h"
#include "parts/part/PrimitiveArrays.h"
#include "parts/part/skPart.h"

#include "elements/floor/skFloor.h"
#include "elements/zone/skZone.h"
#include "parts/master/skPartMaster.h"

namespace {

// Floors hold a point on their edge too.
constexpr double kFloorTolerance = 0.1;

} // namespace

// False when no probe is set or the probe finds no surface.
bool skPart::GetSurfaceHeightAt(const skPoint& point, double& height) const
{
    const PartSurfaceProbe probe = GetPartSurfaceProbe();
    return probe && probe(*this, point, height);
}

double skPart::GetSurfaceHeightAt(const skPoint& point) const
{
    // The caller's height stands whatever the probe says: the top of the part.
    double height = GetTopHeight();
    // The result is ignored on purpose: if the probe leaves height alone, the top height set above
    // is returned.
    GetSurfaceHeightAt(point, height);
    return height;
}

// Copies each text of the master's symbol to its place on the plan as a separate element on the
// part's layer. Nothing happens without a master or a document list.
void skPart::PlaceSymbolTexts()
{
    const skPartMaster* master = GetMaster();
    IModelDocument* document = ModelServices::Document();
    skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
    if (!master || !list)
        return;
    UpdateTransform();
    ForEachPrimitive(master->Symbols, [&](skPrimitive* symbol) {
        if (!skPrimitiveList::IsA(symbol, "skString"))
            return;
        // The clone takes the part's layer so that the shared symbol keeps its own. It is only an
        // intermediate: the transformed copy made from it goes into the list, and the clone is
        // freed.
        std::unique_ptr<skPrimitive> copy(symbol->Clone());
        copy->m_layer = m_layer;
        copy->SetBornAtLast(*list);
        skPrimitive* placed = copy->CopyTransformed(m_transform);
        if (!placed)
            return;
        skRect bounds;
        // The bounds are worked out after the transform, so the text enters the list with those of
        // its place on the plan.
        placed->CalcBounds(bounds, nullptr);
        placed->SetBounds(bounds);
        // The list takes the raw pointer; nothing here deletes it afterwards.
        list->AddTail(placed);
    });
    document->SetModifiedFlag();
    document->RefreshViews();
}

// Looks under the centre of the stored bounds, so these must be up to date. The names are cleared
// first and stay empty when no floor is found.
void skPart::FindFloorNames(const skPrimitiveList* list, QString& name1, QString& name2) const
{
    name1.clear();
    name2.clear();
    if (!list)
        return;
    const skPoint centre = m_bounds.Center();
    const skPrimitive* found = list->FindFirst([&](skPrimitive* o) {
        return list->IsLive(o) && skPrimitiveList::IsA(o, "skFloor") && o->ContainsPoint(centre, kFloorTolerance);
    });
    // The cast of a null result is null too, so the case of no floor needs no test of its own.
    if (const auto* floor = dynamic_cast<const skFloor*>(found)) {
        name1 = floor->m_name1;
        name2 = floor->m_name2;
    }
}

namespace {

// The name of the first live zone of the level, from the list's head, that
// holds the point; empty when none does.
QString zoneNameAt(const skPrimitiveList* list, const skPoint& point, std::int32_t level)
{
    if (!list)
        return {};
    const skPrimitive* found = list->FindFirst([&](skPrimitive* o) {
        const auto* zone = dynamic_cast<const skZone*>(o);
        return zone && list->IsLive(o) && zone->m_level == level && o->ContainsPoint(point, kFloorTolerance);
    });
    // The static cast holds because the search accepts only objects that passed the dynamic cast
    // to skZone.
    return found ? static_cast<const skZone*>(found)->m_name : QString();
}

} // namespace

void skPart::GetZone0Name(const skPrimitiveList* list, QString& name) const
{
    name = zoneNameAt(list, m_bounds.Center(), skZone::LevelZone);
}

void skPart::GetZone1Name(const skPrimitiveList* list, QString& name) const
{
    name = zoneNameAt(list, m_bounds.Center(), skZone::LevelArea);
}

void skPart::GetZone2Name(const skPrimitiveList* list, QString& name) const
{
    name = zoneNameAt(list, m_bounds.Center(), skZone::LevelSpace);
}

// Sorts the live zones by level and the live floors into lists once, so that many parts can be
// looked up without walking the whole list each time. It keeps plain pointers and copied boxes, so
// it must be built again after objects are moved, changed or deleted.
PartPlaceIndex::PartPlaceIndex(const skPrimitiveList* list)
{
    if (!list)
        return;
    list->ForEach([&](skPrimitive* object) {
        if (!list->IsLive(object))
            return;
        skRect box;
        object->CalcBounds(box, nullptr);
        box.Normalize();
        // ContainsPoint also accepts points within the tolerance outside the edge, so the box has
        // to grow by as much or it would reject them first. A side from 0 to 1000 becomes -0.1 to
        // 1000.1.
        box = skRect(box.x1 - kFloorTolerance, box.y1 - kFloorTolerance, box.x2 + kFloorTolerance,
                     box.y2 + kFloorTolerance);
        if (const auto* zone = dynamic_cast<const skZone*>(object)) {
            // The level is used as an array index below, so a zone with a level outside the array
            // is left out.
            if (zone->m_level >= 0 && zone->m_level < std::int32_t(m_zones.size()))
                m_zones[std::size_t(zone->m_level)].push_back({object, box});
        } else if (skPrimitiveList::IsA(object, "skFloor")) {
            m_floors.push_back({object, box});
        }
    });
}

// The places keep the list's order, so where several overlap the earliest in the list wins. The
// cheap box test spares most of the exact ones.
const skPrimitive* PartPlaceIndex::FirstHolding(const std::vector<Place>& places, const skPart& part)
{
    const skPoint centre = part.m_bounds.Center();
    for (const Place& place : places)
        if (place.box.Contains(centre) && place.object->ContainsPoint(centre, kFloorTolerance))
            return place.object;
    return nullptr;
}

QString PartPlaceIndex::ZoneName(const skPart& part, std::int32_t level) const
{
    if (level < 0 || level >= std::int32_t(m_zones.size()))
        return {};
    // Only zones were put into these lists, which makes the static cast valid; a null result stays
    // null.
    const auto* zone = static_cast<const skZone*>(FirstHolding(m_zones[std::size_t(level)], part));
    return zone ? zone->m_name : QString();
}

void PartPlaceIndex::FloorNames(const skPart& part, QString& name1, QString& name2) const
{
    // Both names are set in either case, so a part without a floor does not keep those of the part
    // before it.
    const auto* floor = dynamic_cast<const skFloor*>(FirstHolding(m_floors, part));
    name1 = floor ? floor->m_name1 : QString();
    name2 = floor ? floor->m_name2 : QString();
}
