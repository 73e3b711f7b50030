// The plan view's display switches of the View menu (auxiliary lines, texts, dimensions,
// leaders, movable, working and solid areas, walk-through tracks, equipment numbers) and the
// dimming of the layers that are not current. None marks the layout modified.
#pragma once

#include "planview/DocumentCommands.h"

#include <cstdint>

namespace DisplayCommands {

void Map(const DocCommandContext& context);

enum class Switch { AuxLines, Texts, Dimensions, Leaders, MovableAreas, WorkAreas, SolidAreas, Tracks, TableNumbers };
// Toggles one switch with what follows it (selection cleared, parts re-fitted, numbers renumbered).
void Toggle(const DocCommandContext& context, Switch which);
std::int32_t& Flag(CCorbelDoc& document, Switch which);

} // namespace DisplayCommands
