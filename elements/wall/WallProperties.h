// The properties of the selected walls: the dialog of one wall or, for
// several, the dialog filled from the primary selected wall, and on OK one
// undo step in which every selected wall is replaced by a copy carrying the
// confirmed values; the doors' wall flags and the walls' joined outline follow.
#pragma once

struct PropertyEditContext;

bool EditWallProperties(const PropertyEditContext& context);
