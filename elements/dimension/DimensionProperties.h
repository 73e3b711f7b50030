// The properties of the selected dimensions: the dialog of one dimension or of
// several, and on OK the dimension defaults, one undo step and every selected
// dimension replaced by a recalculated copy with the confirmed (for several:
// the ticked) values.
#pragma once

struct PropertyEditContext;

bool EditDimensionProperties(const PropertyEditContext& context);
