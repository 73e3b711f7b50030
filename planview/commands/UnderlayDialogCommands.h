// The underlay's numeric commands: turned by a typed angle (32959, with the underlay layer's
// objects), stretched by two typed factors (32964, picture only), placed at a typed origin and
// scale (32967). Each change is one undo step that takes the picture back as well; a cancelled
// dialog changes nothing and opens no step.
#pragma once

#include "planview/DocumentCommands.h"

namespace UnderlayDialogCommands {

void OnRotate(const DocCommandContext& context);
void OnRatio(const DocCommandContext& context);
void OnPlacement(const DocCommandContext& context);

void Map(const DocCommandContext& context);

} // namespace UnderlayDialogCommands
