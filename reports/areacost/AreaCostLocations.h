// The locations of the area and cost table: floors, or the zones of the chosen levels cut
// against each other so that each location is the piece of a zone lying in an area (and space),
// with the remainder of the zone outside them. Each location sums the figures of the parts
// whose centre it holds.
#pragma once

#include "core/geometry/PolygonOps.h"
#include "core/geometry/skRect.h"

#include <QString>

#include <array>
#include <vector>

class skPrimitiveList;
struct AreaCostTableSettings;

// A region: rings filled by their winding, outer rings counter-clockwise, holes clockwise.
using Region = std::vector<PolygonOps::Ring>;

struct LocationPiece
{
    Region region;
    std::int32_t capacity = 0; // of the floor or zone the piece stands for
};

struct AreaCostLocation
{
    std::array<QString, 3> names; // zone, area, space (floor names 1 and 2)
    std::vector<LocationPiece> pieces;
    std::int32_t capacity = 0;

    double area = 0.0; // m²
    double solidArea = 0.0, movableArea = 0.0, workArea = 0.0;
    double storageSize = 0.0, currentStorage = 0.0;
    double power = 0.0;
    double leaseMonthly = 0.0, unleased = 0.0, leaseAsset = 0.0, leaseLiability = 0.0;
    double originalCost = 0.0, bookValue = 0.0;

    skRect Bounds() const;
    // Whether the location's pieces, taken together, hold the point.
    bool Holds(const skPoint& point) const;
};

double SignedArea(const PolygonOps::Ring& ring);

// The locations the settings choose, in list order (zone levels combined level by level).
std::vector<AreaCostLocation> CollectAreaCostLocations(const skPrimitiveList& list,
                                                       const AreaCostTableSettings& settings);

// Adds a location, or with `gather` merges it into one of equal names (pieces and capacity).
void AddOrMergeLocation(std::vector<AreaCostLocation>& locations, AreaCostLocation location, bool gather);

// Every piece of a location of `a` cut against every location of `b`: the pieces inside, named
// by both, and the remainder, named by `a` alone. A piece of `a` meeting nothing of `b` passes
// whole; locations of `b` outside `a` are left out.
std::vector<AreaCostLocation> CombineLocationLevels(const std::vector<AreaCostLocation>& a,
                                                    const std::vector<AreaCostLocation>& b, bool gather);

// The locations' areas and the sums of the counted parts standing in them, at today's date.
void ComputeLocationTotals(const skPrimitiveList& list, std::vector<AreaCostLocation>& locations);
