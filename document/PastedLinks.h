// Objects pasted into a layout carry the IDs and links of the layout they were
// copied from. Before they join the list they get IDs of their own, and the
// links between them (a room's walls and ceiling, a wall's or ceiling's owner
// room) follow to the new IDs; a link to an object that was not copied is
// dropped, so a pasted object never reaches an object of the receiving layout
// that merely shares an ID with its source.
#pragma once

#include "core/geometry/skPoint.h"

#include <vector>

class skPrimitive;
class skPrimitiveIDCreator;

namespace PastedLinks {

void Renumber(const std::vector<skPrimitive*>& objects, skPrimitiveIDCreator& ids);
// Pasted wires take new numbers, as copies do; the pasted objects' connection points follow them
// and give up their links to wires that were not pasted with them.
void RenumberWires(const std::vector<skPrimitive*>& objects);

// Whether the object builds dependent objects when it joins the list (rooms
// build their walls and ceiling): it goes in after the objects it may take back.
bool BuildsDependents(const skPrimitive& object);
// The object was moved by the paste together with the objects it takes back.
void FollowMove(skPrimitive& object, const skPoint& offset);

} // namespace PastedLinks
