// Confirmed part sheets reach the parts here: each changed part is replaced
// by an edited copy (the change record applied, the automatic placement
// height computed again where it was just switched on, the extended items
// written). The caller opens the undo step first.
#pragma once

class skPart;
class skPrimitiveList;
struct PartAttrChange;

// Replaces the part, which must be a member of the list; false when it is not.
bool ReplacePartWithChanged(skPrimitiveList& list, skPart& part, const PartAttrChange& change, double ceilingHeight);
// Every live selected part takes the change; answers how many.
int ChangeSelectedParts(skPrimitiveList& list, const PartAttrChange& change, double ceilingHeight);
