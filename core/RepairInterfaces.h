// What the primitive list's repair of derived plan data (wall joints,
// openings, the merged outline of walls and pillars, part overlaps, net part
// areas) asks of the element folders above it. Walls, doors, pillars and
// parts answer these interfaces beside skPrimitive; the list finds them among
// its live members by kind mask and reaches them through these only.
#pragma once

#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"

#include <cstdint>
#include <vector>

class skPrimitive;
class skPrimitiveList;

// An object that takes the outline segments the list makes (walls, pillars).
class IOutlineSegmentOwner
{
public:
    virtual ~IOutlineSegmentOwner() = default;
    // Adds a two-point child line from v to w in the owner's edge colour, line
    // style 0, width 2, on the given layer and group; answers its bounds.
    virtual skRect AddOutlineSegment(const skPoint& v, const skPoint& w, std::int32_t layer,
                                     std::int32_t group) = 0;
};

// skWall.
class IRepairWall : public IOutlineSegmentOwner
{
public:
    // Sets both joints of a closed wall to its own other end, clears them otherwise.
    virtual bool UpdateClosedState() = 0;
    virtual bool IsClosed() = 0;
    // Whether the start or the end is not joined yet.
    virtual bool HasFreeEnd() const = 0;
    // The first and the last centre-line point; false for a wall without points.
    virtual bool GetEndPoints(skPoint& start, skPoint& end) const = 0;
    // Joins this wall (the earlier of the list) with a later one where their free ends meet.
    virtual bool JoinEndsWith(IRepairWall& later) = 0;
    // Frees the joints of the ends that lie at the point (not those of a closed wall).
    virtual void FreeEndsAt(const skPoint& point) = 0;
    virtual void BuildOutline() = 0;
    virtual bool HasOverlapMarks() const = 0;
    virtual void ClearOverlapMarks() = 0;
    // The overlap test against one other wall (marks this one).
    virtual void OverlapTestWith(const IRepairWall& other) = 0;
    virtual void ClearHoles() = 0;
    // record: add openings; otherwise the door takes the wall's thicknesses.
    // Either way a door that lies on the wall links the wall's ID.
    virtual bool AttachDoor(skPrimitive& door, bool record) = 0;
    // The square that a wall's bounds must meet for the door to lie on it;
    // false for an object that is no door.
    virtual bool GetDoorReach(const skPrimitive& door, skRect& reach) const = 0;
    virtual void MergeHoles() = 0;
    virtual void CutOpenings() = 0;
    // The plan pieces: each a ring of points with one flag per edge (point k
    // to k + 1, the last back to the first), 1 on the outline, 0 where cut.
    virtual int GetPieceCount() const = 0;
    virtual const std::vector<skPoint>& GetPiecePoints(int piece) const = 0;
    virtual const std::vector<std::int32_t>& GetPieceEdgeFlags(int piece) const = 0;
    // Whether every point lies within the bounds of one of the pieces.
    virtual bool HoldsPoints(const std::vector<skPoint>& points) const = 0;
};

// skDoor.
class IRepairDoor
{
public:
    virtual ~IRepairDoor() = default;
    // 1 when the door lies in a wall, else 0.
    virtual void SetInWallFlag(std::int32_t flag) = 0;
    // The plan symbol's mask polygon (rebuilt first when missing); empty without one.
    virtual std::vector<skPoint> GetMaskOutline() = 0;
};

// skPillar.
class IRepairPillar : public IOutlineSegmentOwner
{
public:
    virtual const std::vector<skPoint>& GetOutlinePoints() const = 0;
    virtual bool IsSelfIntersecting() const = 0;
    // A solid fill (hatch style 1) in its own line colour.
    virtual bool IsSolidInOwnColor() const = 0;
    // Gives the pillar its own closed outline child (its points and the
    // first again; style 0, width 2, its line colour, layer and group).
    virtual void AddOwnOutline() = 0;
};

// skPart: work areas, movable ranges and plan symbol shapes.
class IRepairPart
{
public:
    virtual ~IRepairPart() = default;
    // Whether the master has work-area or movable-range shapes.
    virtual bool HasAreaShapes() const = 0;
    // Removes the overlap children; answers how many there were.
    virtual int ClearOverlapChildren() = 0;
    // The plan rectangle for the two switches.
    virtual skRect ComputeAreaBounds(bool workArea, bool movableRange) const = 0;
    // From the elevation up by the master's height times the height scale.
    virtual void GetHeightRange(double& bottom, double& top) const = 0;
    // The work-area (or else movable-range) polygons, placed on the plan.
    virtual std::vector<std::vector<skPoint>> GetAreaShapes(bool workArea) const = 0;
    // Adds an overlap polygon child (line style 5, width 0, colour 0, hatch 7, width 1, red).
    virtual void AddOverlapPolygon(const std::vector<skPoint>& points) = 0;
    // The part's own solid area, square metres.
    virtual double ComputeSolidArea() = 0;
    // The master's plan symbol polygons, placed on the plan.
    virtual std::vector<std::vector<skPoint>> GetPlanSymbolShapes() const = 0;
    // Stores the net area (square metres) with its valid flag.
    virtual void SetNetArea(double area) = 0;
};

// The document's two display switches of part areas.
class IPartAreaSwitches
{
public:
    virtual ~IPartAreaSwitches() = default;
    virtual bool IsWorkAreaShown() const = 0;
    virtual bool IsMovableRangeShown() const = 0;
};
