// The properties of the selected doors and windows: the dialog of one door
// (with its catalogue entry's text) or of several, and on OK one undo step
// with every selected door replaced by a copy of the confirmed (for several:
// the ticked) sizes, its plan symbol rebuilt.
#pragma once

struct PropertyEditContext;
struct skDoorChange;
class skPrimitiveList;

bool EditDoorProperties(const PropertyEditContext& context);
// The flagged sizes into copies of the selected doors, in the step the caller opened.
void ApplyDoorChangeToSelected(skPrimitiveList& list, const skDoorChange& change);
