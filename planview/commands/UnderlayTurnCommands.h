// The underlay turned by 90 degrees left (33019) or right (33020), or by an angle: the picture and
// the objects of the underlay layer turn together, in one undo step that takes the picture back as
// well.
#pragma once

#include "planview/DocumentCommands.h"

namespace UnderlayTurnCommands {

// Nothing happens without a picture and without live objects on the underlay layer.
void Turn(const DocCommandContext& context, bool left);
// Turns by the angle (degrees, counter-clockwise); the objects about the centre of their bounds.
void Rotate(const DocCommandContext& context, double degrees);

void Map(const DocCommandContext& context);

} // namespace UnderlayTurnCommands
