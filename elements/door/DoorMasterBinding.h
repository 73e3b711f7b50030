// Binding the doors of a loaded document to the document's catalogue entries by index.
#pragma once

class skDoorMaster;
class skDoorMasterArray;
class skPrimitiveList;

namespace DoorMasterBinding {

// Every live door takes the entry at its master index. A door whose index lies outside the
// entries (negative or too large) is kept and given a placeholder entry, appended once, that
// draws a plain box and opens its wall; the message "Door Number Error" is shown once with the
// number of such doors. Answers that number.
int BindDoorMasters(skPrimitiveList& list, skDoorMasterArray& masters);

// The placeholder entry: named "?", a box across the wall with an opening over its whole width
// (bound points at x ratios -0.5 and 0.5, y offsets -50 and 50). The caller owns it.
skDoorMaster* MakePlaceholderMaster();

} // namespace DoorMasterBinding
