/*
 * Turns floor outlines or zone outlines into the locations that become table rows, and fills each
 * with its area and the figures of the parts inside it. CollectAreaCostLocations comes first: it
 * takes the floors as they are, or builds one set per chosen zone level and cuts each further set
 * against the result so far with CombineLocationLevels. Locations enter these lists through
 * AddOrMergeLocation, so equal names are joined there. ComputeLocationTotals then runs on the
 * finished list. The geometry relies on outer rings running counter-clockwise and holes clockwise,
 * because areas and winding numbers are summed with their signs.
 */
#include "reports/areacost/AreaCostLocations.h"

#include "core/skPrimitiveList.h"
#include "elements/floor/skFloor.h"
#include "elements/zone/skZone.h"
#include "parts/part/skPart.h"
#include "reports/areacost/AreaCostTableSettings.h"
#include "reports/attributes/PartAccountingFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Pieces whose areas differ by less than this (mm²) are the same piece.
constexpr double kSameArea = 0.001;

skRect RingsBounds(const Region& region)
{
    // The limits start inside out, so the first point replaces all four. A region without points
    // keeps these extremes.
    double x1 = std::numeric_limits<double>::max(), y1 = x1, x2 = -x1, y2 = -x1;
    for (const PolygonOps::Ring& ring : region)
        for (const skPoint& p : ring) {
            x1 = std::min(x1, p.x), y1 = std::min(y1, p.y);
            x2 = std::max(x2, p.x), y2 = std::max(y2, p.y);
        }
    return skRect(x1, y1, x2, y2);
}

bool BoxesMeet(const skRect& a, const skRect& b)
{
    // Boxes that only share an edge count as meeting. This is a cheap first test; the exact
    // intersection decides afterwards.
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

double RegionArea(const Region& region)
{
    // Holes run clockwise and so subtract themselves: a 10 × 10 ring with a 2 × 2 hole gives 100 -
    // 4 = 96.
    double area = 0.0;
    for (const PolygonOps::Ring& ring : region)
        area += SignedArea(ring);
    return area;
}

// The winding number of the rings around the point.
int Winding(const Region& region, const skPoint& point)
{
    int winding = 0;
    for (const PolygonOps::Ring& ring : region)
        for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
            const skPoint& a = ring[i];
            const skPoint& b = ring[(i + 1) % n];
            // Positive when the point lies left of the edge from a to b, negative when it lies
            // right of it.
            const double side = (b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y);
            // An edge includes its lower end and excludes its upper one, so a corner at exactly
            // the point's height is not counted for both of its edges, and level edges drop out.
            // For the square (0,0) to (10,10) and the point (5,5), only the rising edge at x = 10
            // counts, which gives 1.
            if (a.y <= point.y) {
                if (b.y > point.y && side > 0)
                    ++winding;
            } else if (b.y <= point.y && side < 0) {
                --winding;
            }
        }
    return winding;
}

// A floor's or zone's outline as a region, counter-clockwise whatever way it was drawn.
Region OutlineRegion(const skPolyline& outline)
{
    // The points are copied, so reversing them leaves the drawn element alone.
    PolygonOps::Ring ring = outline.Points();
    if (SignedArea(ring) < 0)
        std::reverse(ring.begin(), ring.end());
    return {ring};
}

AreaCostLocation MakeLocation(std::array<QString, 3> names, Region region, std::int32_t capacity)
{
    // The capacity is stored twice on purpose: the piece keeps its own for a later cut by another
    // zone level, while the location's figure grows when equal names are merged.
    AreaCostLocation location;
    location.names = std::move(names);
    location.pieces.push_back({std::move(region), capacity});
    location.capacity = capacity;
    return location;
}

} // namespace

double SignedArea(const PolygonOps::Ring& ring)
{
    // The shoelace sum: positive for a counter-clockwise ring, negative for a clockwise one. For
    // (0,0), (4,0), (4,3), (0,3) the terms are 0, 12, 12 and 0, so the area is 24 / 2 = 12. An
    // empty ring gives 0.
    double twice = 0.0;
    for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
        const skPoint& a = ring[i];
        const skPoint& b = ring[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

skRect AreaCostLocation::Bounds() const
{
    // The rings of all pieces are put together, so a merged location gets one box around pieces
    // that may lie far apart.
    Region all;
    for (const LocationPiece& piece : pieces)
        all.insert(all.end(), piece.region.begin(), piece.region.end());
    return RingsBounds(all);
}

bool AreaCostLocation::Holds(const skPoint& point) const
{
    // The windings of the pieces are added up. Where two pieces overlap the sum is 2, which still
    // answers yes once, so a part there is not counted twice in the location.
    int winding = 0;
    for (const LocationPiece& piece : pieces)
        winding += Winding(piece.region, point);
    return winding != 0;
}

void AddOrMergeLocation(std::vector<AreaCostLocation>& locations, AreaCostLocation location, bool gather)
{
    if (gather) {
        // All three names must agree, empty ones included, so the remainder of a zone does not
        // merge with a piece of it that also bears an area name.
        const auto same = std::find_if(locations.begin(), locations.end(),
                                       [&](const AreaCostLocation& other) { return other.names == location.names; });
        if (same != locations.end()) {
            for (LocationPiece& piece : location.pieces)
                same->pieces.push_back(std::move(piece));
            same->capacity += location.capacity;
            return;
        }
    }
    locations.push_back(std::move(location));
}

std::vector<AreaCostLocation> CombineLocationLevels(const std::vector<AreaCostLocation>& a,
                                                    const std::vector<AreaCostLocation>& b, bool gather)
{
    // The boxes are worked out once, as they are needed again for every piece of `a`. boxesB[j][k]
    // belongs to b[j].pieces[k], so both must keep the same order.
    std::vector<std::vector<skRect>> boxesB(b.size());
    for (std::size_t j = 0; j < b.size(); ++j)
        for (const LocationPiece& q : b[j].pieces)
            boxesB[j].push_back(RingsBounds(q.region));
    std::vector<AreaCostLocation> output;
    for (const AreaCostLocation& first : a) {
        for (const LocationPiece& firstPiece : first.pieces) {
            const Region& p = firstPiece.region;
            const skRect boxP = RingsBounds(p);
            const double areaP = RegionArea(p);
            Region inside; // every piece cut from p
            for (std::size_t j = 0; j < b.size(); ++j) {
                for (std::size_t k = 0; k < b[j].pieces.size(); ++k) {
                    if (!BoxesMeet(boxP, boxesB[j][k]))
                        continue;
                    const Region& q = b[j].pieces[k].region;
                    Region piece = PolygonOps::RegionIntersection(p, q);
                    if (piece.empty())
                        continue;
                    std::array<QString, 3> names = first.names;
                    // Only empty names are filled in. Each level writes its own slot, so a zone
                    // name from `a` stays and the area or space name of `b` joins it.
                    for (int level = 0; level < 3; ++level)
                        if (names[level].isEmpty())
                            names[level] = b[j].names[level];
                    // A piece that is the whole of the smaller polygon takes that one's capacity.
                    const double areaQ = RegionArea(q);
                    const double smaller = std::min(areaP, areaQ);
                    // With p of 50 m² for 20 people and q of 10 m² for 4 lying wholly inside it,
                    // the piece equals q and takes 4. If q only partly overlaps p, the piece
                    // matches neither and takes 0. With equal areas the capacity of `b` is used.
                    const std::int32_t capacity =
                        std::fabs(smaller - RegionArea(piece)) < kSameArea
                            ? (areaP < areaQ ? firstPiece.capacity : b[j].pieces[k].capacity)
                            : 0;
                    // This must come before the next line, which moves the piece's rings away.
                    inside.insert(inside.end(), piece.begin(), piece.end());
                    AddOrMergeLocation(output, MakeLocation(std::move(names), std::move(piece), capacity), gather);
                }
            }
            // Nothing was cut from p, so it keeps its own capacity.
            if (inside.empty()) {
                AddOrMergeLocation(output, MakeLocation(first.names, p, firstPiece.capacity), gather);
                continue;
            }
            // What is left of p after all its cuts. It is no longer a whole zone, so its capacity
            // is 0.
            Region remainder = PolygonOps::RegionDifference(p, inside);
            if (!remainder.empty())
                AddOrMergeLocation(output, MakeLocation(first.names, std::move(remainder), 0), gather);
        }
    }
    return output;
}

std::vector<AreaCostLocation> CollectAreaCostLocations(const skPrimitiveList& list,
                                                       const AreaCostTableSettings& settings)
{
    const bool gather = settings.GatherSameName != 0;
    std::vector<AreaCostLocation> output;
    // Floors take precedence: with FloorSum on, the zone switches are not looked at.
    if (settings.FloorSum) {
        for (skPrimitive* object : list.GetAliveMembers())
            if (auto* floor = dynamic_cast<skFloor*>(object))
                AddOrMergeLocation(output, MakeLocation({floor->m_name1, floor->m_name2, QString()}, OutlineRegion(*floor),
                                                        floor->m_seats),
                                   gather);
        return output;
    }
    const std::int32_t levelsOn[] = {settings.ZoneSum0, settings.ZoneSum1, settings.ZoneSum2};
    bool any = false;
    for (int level = 0; level < 3; ++level) {
        if (!levelsOn[level])
            continue;
        std::vector<AreaCostLocation> zones;
        for (skPrimitive* object : list.GetAliveMembers()) {
            auto* zone = dynamic_cast<skZone*>(object);
            if (!zone || zone->GetZoneLevel() != level)
                continue;
            std::array<QString, 3> names;
            // The name goes into the slot of its level and the other two stay empty, which is what
            // CombineLocationLevels relies on to fill them.
            names[level] = zone->m_name;
            AddOrMergeLocation(zones, MakeLocation(std::move(names), OutlineRegion(*zone), zone->m_capacity), gather);
        }
        // The first chosen level is taken as it is and each later one cuts it further. The flag is
        // used instead of testing for an empty output, so that a first level without zones gives
        // no locations rather than letting the next level take its place.
        output = any ? CombineLocationLevels(output, zones, gather) : std::move(zones);
        any = true;
    }
    return output;
}

void ComputeLocationTotals(const skPrimitiveList& list, std::vector<AreaCostLocation>& locations)
{
    struct Counted
    {
        skPart* part;
        skPoint centre;
    };
    // The counted parts and their centres are gathered once, so the loop over the locations need
    // not walk the whole list again.
    std::vector<Counted> parts;
    for (skPrimitive* object : list.GetAliveMembers())
        if (auto* part = dynamic_cast<skPart*>(object); part && part->IsCountedInTotal()) {
            skRect bounds;
            part->GetBoundsRect(bounds);
            parts.push_back({part, bounds.Center()});
        }
    for (AreaCostLocation& location : locations) {
        // Every figure is set to zero first, so calling this again on the same locations does not
        // add to old sums.
        location.area = 0.0;
        for (const LocationPiece& piece : location.pieces)
            location.area += RegionArea(piece.region) * 0.000001;
        // The pieces were measured in mm² and scaled to m²: 12 000 000 mm² becomes 12 m².
        location.area = std::fabs(location.area);
        const skRect box = location.Bounds();
        location.solidArea = location.movableArea = location.workArea = 0.0;
        location.storageSize = location.currentStorage = location.power = 0.0;
        location.leaseMonthly = location.unleased = location.leaseAsset = location.leaseLiability = 0.0;
        location.originalCost = location.bookValue = 0.0;
        for (const Counted& counted : parts) {
            const skPoint& c = counted.centre;
            // The box rules out most distant parts before the costlier winding test. A part goes
            // wholly to the location holding its centre, however far it reaches outside, and
            // counts in each of several overlapping locations.
            if (c.x < box.x1 || c.x > box.x2 || c.y < box.y1 || c.y > box.y2 || !location.Holds(c))
                continue;
            skPart& part = *counted.part;
            location.solidArea += part.GetSolidArea();
            location.movableArea += part.GetMovableArea();
            location.workArea += part.GetWorkArea();
            location.storageSize += part.GetStorageSize();
            location.currentStorage += part.GetCurrentStorage();
            location.power += part.GetWatt();
            location.leaseMonthly += AccountingFigure(part, CodeMonthlyLeaseFee);
            location.originalCost += part.m_acquisitionPrice;
            location.unleased += AccountingFigure(part, CodeRemainingLease);
            location.leaseAsset += AccountingFigure(part, CodeLeaseAsset);
            location.leaseLiability += AccountingFigure(part, CodeLeaseLiability);
            location.bookValue += AccountingFigure(part, CodeBookValue);
        }
    }
}
