// The properties of the selected ceilings and of the selected beams: the
// dialog of one object (or of one rectangle, with its width and depth) or of
// several, and on OK one undo step in which every selected object of the kind
// is replaced by a copy carrying the confirmed (for several: the ticked) values.
#pragma once

struct PropertyEditContext;

bool EditCeilingProperties(const PropertyEditContext& context);
bool EditBeamProperties(const PropertyEditContext& context);
