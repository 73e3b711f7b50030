// The document's table numbering of parts: parts whose label shows the table
// number (attribute code 99) get consecutive numbers shared by all parts of
// one product and size. The document runs these on its primitive list; every
// change is announced to the plug-ins (event 26) through IPartDocument.
#pragma once

#include <cstdint>

class skPrimitive;
class skPrimitiveList;

namespace PartTableNumbering {

// A part entering the list takes the number of a numbered part of the same
// product, or the next free number; then the total is rebuilt.
void AssignPartTableNumber(skPrimitiveList& list, skPrimitive& object);
// Rebuilds the parts total; a total with other rows replaces the stored one
// within the current undo step. notify: raise event 26.
void UpdatePartsNewTableNum(skPrimitiveList& list, int notify);
// The stored total's numbers given again (after undo and redo).
void RenumberPartTableNumbers(skPrimitiveList& list);
void ClearPartTableNumbers(skPrimitiveList& list);
// Every live part is replaced by a copy without table number or code 99;
// 99 when any part was replaced, else 0.
int ResetPartTableNumbers(skPrimitiveList& list);

} // namespace PartTableNumbering
