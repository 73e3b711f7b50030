#pragma once
// Where a dropped piece goes, and taking the last piece off again: the stacking
// rules of the arrange page over the wizard data.

#include "Wizerd/Carvelle/CabinetConfig.h"

#include <memory>

namespace carvelle {

// The position of a piece of the given width dropped at x = dropX: on the floor
// beside the assembly, or on top of the topmost piece under the drop point, left-
// or right-aligned by the half it falls on. Pieces under the drop point lose
// their free top.
CVector2d PlaceDroppedPart(CabinetConfig &config, double width, double dropX);

// Takes the last placed piece out of the list and gives the pieces it stood on
// their free top again; null when nothing is placed.
std::unique_ptr<PlacedPart> RemoveLastPlacedPart(CabinetConfig &config);

} // namespace carvelle
