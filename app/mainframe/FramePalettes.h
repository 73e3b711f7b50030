// The eighteen palettes of the main window in creation order: template, control id, the text
// number a plug-in may retitle them under, the default title string and the layer each serves;
// the palette kind each layer selects; and the factory through which the palette subsystems
// supply their palette classes (a plain palette stands in until one is registered).
#pragma once

#include <functional>
#include <memory>
#include <span>

class IPaletteHost;
class skPaletteBase;

enum class PaletteId {
    Bitmap, Assist1, Assist2, Assist3, Assist4, Assist5, Floor, Partition, WindowPro2, Part, Layout,
    Accessory, Ceiling, Tel, Lan, Ac, Frame, Zone, Count
};

struct PaletteSpec
{
    PaletteId id;
    unsigned templateId;
    unsigned controlId;
    int textNumber;       // the key of customizer event 10
    unsigned titleString;
    int layer;            // -1: no layer of its own
};

// In creation order.
std::span<const PaletteSpec> PaletteSpecs();
const PaletteSpec& SpecOf(PaletteId id);

// The palette kind a layer selects and the palette of a kind (for kind 0 without an assist step,
// the underlay palette); -1 / Count when the layer or kind has none.
int PaletteKindOfLayer(int layer);
PaletteId PaletteOfKind(int kind, int assistStep);
// The palette placed for a layer (layer 0 and 5 choose among several at placement).
constexpr int kIslandPatternLayer = 1001;

using PaletteFactory = std::function<std::unique_ptr<skPaletteBase>(PaletteId, IPaletteHost&)>;
// Installs the factory of one palette (an empty function restores the palette subsystem's class
// of that palette; the drawing-frame palette is a plain palette until its factory is set).
void SetPaletteFactory(PaletteId id, PaletteFactory factory);
std::unique_ptr<skPaletteBase> MakePalette(PaletteId id, IPaletteHost& host);
