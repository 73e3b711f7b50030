// What a wall reads of and hands to the doors and windows that lie in it, and
// what it tells its owner room. Doors and rooms answer these interfaces; the
// wall finds doors by their kind mask among the live members of the list.
#pragma once

#include "core/geometry/skPoint.h"

class skPrimitiveList;
class skWall;

class IWallDoor
{
public:
    virtual ~IWallDoor() = default;
    virtual skPoint GetDoorPosition() const = 0;
    // Bottom height and height, mm; width along the wall, mm.
    virtual double GetDoorBottom() const = 0;
    virtual double GetDoorHeight() const = 0;
    virtual double GetDoorWidth() const = 0;
    // Degrees.
    virtual double GetDoorAngle() const = 0;
    // The host wall's thickness left and right of its centre line.
    virtual void SetWallThickness(double left, double right) = 0;
    // Moves the door (a copy being made for a changed wall) and recomputes its bounds.
    virtual void SetDoorPlacement(const skPoint& position, double angle) = 0;
};

class IWallOwnerRoom
{
public:
    virtual ~IWallOwnerRoom() = default;
    virtual void UnlinkWall(skPrimitiveList& list, skWall& wall) = 0;
    virtual void OnWallReplaced(skWall& successor, skPrimitiveList& list, skWall& old) = 0;
};
