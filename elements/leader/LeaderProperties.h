// The properties of the selected leaders: the dialog of one leader or of
// several, and on OK the leader defaults, one undo step and every selected
// leader replaced by a copy with the confirmed (for several: the ticked)
// values, its bounds recomputed.
#pragma once

struct PropertyEditContext;

bool EditLeaderProperties(const PropertyEditContext& context);
