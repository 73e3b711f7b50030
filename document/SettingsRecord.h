// The numbers of a layout's settings that new objects and snapping take (the grid, the ceiling
// height, an ellipse's size, the arrow sizes of lines), checked where a reader takes them:
// a NaN or a size beyond the plan's reach read from a file would reach every object the user
// then draws.
#pragma once

struct CCorbelDocState;

namespace SettingsRecord {

// Puts back to its default each setting out of its range; true when any was.
bool KeepUsable(CCorbelDocState& state);

} // namespace SettingsRecord
