// The openings that doors cut into walls, rebuilt over the whole list after loading and after
// edits of walls or doors, and the doors' in-wall flags. A door is tried only against the walls
// whose bounds, grown by half its width and a margin, hold its position, found through a grid
// of the walls' bounds, so that the work grows with the doors and walls rather than with their
// product. The result is the same as trying every door against every wall in list order.
#pragma once

class skPrimitiveList;

namespace DoorWallConnections {

// Clears every live wall's openings, records the openings of every live door in the walls that
// hold it (the door links each such wall's ID), merges them and cuts the walls into pieces.
void RecalcWallOpenings(skPrimitiveList& list);

// Each live door takes the thicknesses of the first live wall that holds it; its in-wall flag
// is 1 when one does, else 0.
void UpdateAllDoorWallFlags(skPrimitiveList& list);

} // namespace DoorWallConnections
