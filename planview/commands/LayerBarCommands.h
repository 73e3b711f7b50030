// The layer bar's commands on the plan view: Ctrl+1 .. Ctrl+0 and Ctrl+Shift+1 show or hide the
// layer at a position of the bar, Alt+1 .. Alt+0 and Alt+Shift+1 make it current. A position
// stands for the layer the application's layer table gives for it.
#pragma once

#include "planview/DocumentCommands.h"

namespace LayerBarCommands {

// The bar position of a command (0..10), -1 for other numbers; `select` tells the two families apart.
int PositionOf(unsigned id, bool& select);
// The layer number at a bar position, -1 where the table has none.
int LayerAtPosition(int position);

// Shows a hidden layer or hides a shown one (the current layer and -1 are refused); the selection
// is cleared, the layer tab and the views are redrawn. The layout is not marked modified.
void ToggleLayerDisplay(CCorbelDoc& document, int layer);
void ToggleLayerByNumber(const DocCommandContext& context, int position);
// Installs the select mode, then makes the layer at the position current (selection cleared) and
// turns the frame's palettes and layer tab to it.
void SelectLayerByNumber(const DocCommandContext& context, int position);

void Map(const DocCommandContext& context);

} // namespace LayerBarCommands
