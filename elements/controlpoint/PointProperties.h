// The properties of the selected connection points: the dialog of one point or
// of several, and on OK one undo step with every selected point replaced by a
// copy carrying the mark and size (for several: the ticked ones).
#pragma once

struct PropertyEditContext;

bool EditPointProperties(const PropertyEditContext& context);
