/*
 * Looks rows up in a fixed table: row 0 gives 7, row 2 gives 0.
 */
#include "uikit/LayerRows.h"

#include <iterator>

int LayerRowToLayerNumber(int row)
{
    static constexpr int kLayers[] = {7, 10, 0, 1, 2, 3, 4, 5, 6, 8, 9};
    return row >= 0 && row < int(std::size(kLayers)) ? kLayers[row] : 0;
}
