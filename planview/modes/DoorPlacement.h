// Where and how a door or window sits in a wall: the four directions a
// fitting can open to (two sides of the wall, two hands), the direction the
// pointer chooses, the number keys, and the directions offered beside the one
// chosen. A plan symbol's type limits the choices: type 1 has one direction,
// type 2 the two sides (both reversed), type 4 all four; other types follow the
// pointer as type 4 but take no number keys.
#pragma once

#include "core/geometry/skPoint.h"

#include <optional>
#include <vector>

namespace DoorPlacement {

struct Direction
{
    int choice = 2;       // 1 to 4
    double angle = 0.0;   // degrees
    bool reversed = false;
};

// The table of choices for a wall angle: 1 (a, reversed), 2 (a), 3 (a + 180, reversed), 4 (a + 180).
Direction FromChoice(int choice, double wallAngle);

// The direction the pointer chooses for a door at position on a wall of the
// angle: the side of the wall the pointer is on and, but for types 1 and 2,
// the hand by which side of the door along the wall it is.
Direction FromPointer(int symbolType, const skPoint& position, double wallAngle, const skPoint& pointer);

// The choice of a number key 1 to 4 (main keyboard or keypad digit), or none.
std::optional<int> ChoiceForKey(int symbolType, int digit);

// The other directions drawn while the direction is chosen: for type 4 the
// other hand, the other side and both; for type 1 none; else the other side.
std::vector<Direction> OtherDirections(int symbolType, const Direction& current);

// The number shown with a direction: type 2 shows choice 3 as 2.
int MarkerNumber(int symbolType, int choice);

} // namespace DoorPlacement
