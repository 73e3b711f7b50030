// The rows of the classification dialog's layer list and the layers they stand for.
#pragma once

// The layer number of a row of the classification dialog's layer list; 0 for other rows.
int LayerRowToLayerNumber(int row);
