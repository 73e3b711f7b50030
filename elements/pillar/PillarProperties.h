// The properties of the selected pillars: the dialog of one pillar (or of one
// rectangular pillar, with its width and depth) or of several pillars, and on
// OK one undo step in which every selected pillar is replaced by a copy
// carrying the confirmed (for several: the ticked) values.
#pragma once

struct PropertyEditContext;

bool EditPillarProperties(const PropertyEditContext& context);
