// After a part file has been unpacked into the extraction folder, the
// document switches to the layer of that kind of part: doors and windows
// (layer 4) for a model carrying block 102, fixtures (layer 5) otherwise.
#pragma once

class IStepPalette;

// Returns the palette to go on with: the new work step's palette after a
// switch, the given one when nothing changes, null when no part file was
// unpacked (the wait then ends) or a fixtures switch failed. switched is set
// to 1 when the palette called for a switch.
IStepPalette* SwitchLayerForExtractedPart(IStepPalette* palette, int& switched);
