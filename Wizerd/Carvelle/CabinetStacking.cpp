/*
 * Works out positions from the placed list alone: PlaceDroppedPart adds nothing to it, but returns
 * a point and clears freeTop under the drop. A piece's span includes both its ends.
 */
#include "Wizerd/Carvelle/CabinetStacking.h"

#include <algorithm>

namespace carvelle {

namespace {
bool spans(const PlacedPart &part, double x) { return part.position.x <= x && x <= part.position.x + part.size.x; }
} // namespace

CVector2d PlaceDroppedPart(CabinetConfig &config, double width, double dropX)
{
    if (config.placedParts.empty())
        return {0.0, 0.0};
    double leftmost = config.placedParts.front()->position.x;
    double rightmost = leftmost + config.placedParts.front()->size.x;
    const PlacedPart *support = nullptr;
    for (const auto &part : config.placedParts) {
        leftmost = std::min(leftmost, part->position.x);
        rightmost = std::max(rightmost, part->position.x + part->size.x);
        if (spans(*part, dropX)) {
            part->freeTop = 0;
            // A later match replaces an earlier one, so the last piece placed under the drop
            // carries the new one.
            support = part.get();
        }
    }
    if (support) {
        // On a piece from 0 to 600, a 400 wide one dropped at 250 goes to 0, at 300 to 200.
        const double x = dropX < support->position.x + support->size.x / 2
                             ? support->position.x
                             : support->position.x + support->size.x - width;
        return {x, support->position.y + support->size.y};
    }
    // Beside an assembly from 0 to 1000, a 400 wide piece goes to 1000 or -400.
    return {(leftmost + rightmost) / 2 <= dropX ? rightmost : leftmost - width, 0.0};
}

std::unique_ptr<PlacedPart> RemoveLastPlacedPart(CabinetConfig &config)
{
    if (config.placedParts.empty())
        return nullptr;
    std::unique_ptr<PlacedPart> removed = std::move(config.placedParts.back());
    config.placedParts.pop_back();
    for (const auto &part : config.placedParts)
        if (spans(*part, removed->position.x))
            part->freeTop = 1;
    return removed;
}

} // namespace carvelle
