/*
 * Works out door directions from a wall angle, with no state of its own. FromChoice is the base
 * table; FromPointer picks a row of it from the pointer's place, while OtherDirections derives the
 * alternatives from the current direction by turning it 180 degrees, flipping `reversed`, or both.
 */
#include "planview/modes/DoorPlacement.h"

#include <cmath>
#include <numbers>

namespace DoorPlacement {

Direction FromChoice(int choice, double wallAngle)
{
    switch (choice) {
    case 1:
        return {1, wallAngle, true};
    case 3:
        return {3, wallAngle + 180.0, true};
    case 4:
        return {4, wallAngle + 180.0, false};
    default:
        return {2, wallAngle, false};
    }
}

Direction FromPointer(int symbolType, const skPoint& position, double wallAngle, const skPoint& pointer)
{
    if (symbolType == 1)
        return {1, wallAngle, false};
    // Turns the offset by minus the wall angle, so the wall lies along x. For a wall at 90 and an
    // offset of (10, 5), along is 5 and across is -10, which for type 4 is choice 2.
    const double a = -wallAngle * std::numbers::pi / 180.0;
    const double dx = pointer.x - position.x;
    const double dy = pointer.y - position.y;
    const double along = dx * std::cos(a) - dy * std::sin(a);
    const double across = dx * std::sin(a) + dy * std::cos(a);
    if (across <= 0.0)
        return symbolType == 2 || along < 0.0 ? FromChoice(1, wallAngle) : FromChoice(2, wallAngle);
    return symbolType == 2 || along >= 0.0 ? FromChoice(3, wallAngle) : FromChoice(4, wallAngle);
}

std::optional<int> ChoiceForKey(int symbolType, int digit)
{
    if (symbolType == 4 && digit >= 1 && digit <= 4)
        return digit;
    // Key 2 means choice 3 here, the one MarkerNumber shows as 2.
    if (symbolType == 2 && (digit == 1 || digit == 2))
        return digit == 1 ? 1 : 3;
    return std::nullopt;
}

std::vector<Direction> OtherDirections(int symbolType, const Direction& current)
{
    // Choices 1-2 and 3-4 share a side; 1-3 and 2-4 a hand.
    static constexpr int kOtherHand[] = {0, 2, 1, 4, 3};
    static constexpr int kOtherSide[] = {0, 3, 4, 1, 2};
    static constexpr int kOpposite[] = {0, 4, 3, 2, 1};
    // An invalid choice counts as 2, as in FromChoice, and keeps the table index within 1 to 4.
    const int c = current.choice >= 1 && current.choice <= 4 ? current.choice : 2;
    if (symbolType == 1)
        return {};
    const Direction otherSide{kOtherSide[c], current.angle + 180.0, current.reversed};
    if (symbolType != 4)
        return {otherSide};
    return {Direction{kOtherHand[c], current.angle, !current.reversed}, otherSide,
            Direction{kOpposite[c], current.angle + 180.0, !current.reversed}};
}

int MarkerNumber(int symbolType, int choice) { return symbolType == 2 && choice == 3 ? 2 : choice; }

} // namespace DoorPlacement
