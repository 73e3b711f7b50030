/*
 * Holds the fixed tables of the main window's palettes and builds the palette objects. A layer
 * leads through PaletteKindOfLayer to a kind, and PaletteOfKind turns the kind, with an assist
 * step for kind 0, into a PaletteId: layer 7 gives kind 5 and then Ceiling. MakePalette builds
 * that id from a registered factory, else from the standard class. A factory must be set before
 * its palette is made, as existing palettes are not touched.
 */
#include "app/mainframe/FramePalettes.h"

#include "palettes/ElementPalettes.h"
#include "palettes/StepPalettes.h"
#include "palettes/WiringPalettes.h"
#include "palettes/skFramePalette.h"
#include "palettes/skPaletteBase.h"
#include "palettes/skLayoutPalette.h"
#include "palettes/skPartPalette.h"
#include "palettes/skWindowPro2Palette.h"

#include <array>

namespace {

// Control ids are not unique (Layout, Frame and Zone share 103), so palettes are told apart by id.
// The array is sized by PaletteId::Count: a new id without a row here leaves a zeroed row, which
// reads as Bitmap.
constexpr std::array<PaletteSpec, size_t(PaletteId::Count)> kSpecs{{
    {PaletteId::Bitmap, 1560, 1560, 10, 1005, 0},
    {PaletteId::Assist1, 1571, 1571, 10, 1005, 0},
    {PaletteId::Assist2, 1572, 1572, 10, 1005, 0},
    {PaletteId::Assist3, 1573, 1573, 10, 1005, 0},
    {PaletteId::Assist4, 1574, 1574, 10, 1005, 0},
    {PaletteId::Assist5, 1589, 1589, 10, 1005, 0},
    {PaletteId::Floor, 194, 194, 11, 1006, 2},
    {PaletteId::Partition, 1777, 1777, 50, 1030, 12},
    {PaletteId::WindowPro2, 204, 195, 12, 1007, 4},
    {PaletteId::Part, 151, 151, 13, 1008, 5},
    {PaletteId::Layout, 103, 103, 22, 1016, -1},
    {PaletteId::Accessory, 206, 206, 14, 1009, 6},
    {PaletteId::Ceiling, 1600, 1600, 15, 1010, 7},
    {PaletteId::Tel, 1565, 1565, 16, 1011, 8},
    {PaletteId::Lan, 1566, 1566, 17, 1012, 9},
    {PaletteId::Ac, 1567, 1567, 18, 1013, 10},
    {PaletteId::Frame, 552, 103, 20, 1014, 1},
    {PaletteId::Zone, 1614, 103, 21, 1015, 3},
}};

struct KindEntry
{
    int layer;
    int kind;
    PaletteId palette;
};

// Kinds do not follow the layer numbers: layer 1 has kind 10, layer 2 has kind 1. The assist
// palettes are absent because they share kind 0 and are picked by step in PaletteOfKind.
constexpr std::array<KindEntry, 13> kKinds{{
    {0, 0, PaletteId::Bitmap},
    {1, 10, PaletteId::Frame},
    {2, 1, PaletteId::Floor},
    {3, 11, PaletteId::Zone},
    {4, 2, PaletteId::WindowPro2},
    {5, 3, PaletteId::Part},
    {6, 4, PaletteId::Accessory},
    {7, 5, PaletteId::Ceiling},
    {8, 6, PaletteId::Tel},
    {9, 7, PaletteId::Lan},
    {10, 8, PaletteId::Ac},
    {12, 15, PaletteId::Partition},
    {kIslandPatternLayer, 12, PaletteId::Layout},
}};

// The palette classes of the palette subsystem, by palette.
std::unique_ptr<skPaletteBase> MakeStandardPalette(PaletteId id, IPaletteHost& host)
{
    // Each id below Count has a class here, so null is left for Count and values outside the
    // enumeration.
    switch (id) {
    case PaletteId::Bitmap: return std::make_unique<skBitmapPalette>(host);
    case PaletteId::Assist1: return std::make_unique<skAssistPalette>(host, 1);
    case PaletteId::Assist2: return std::make_unique<skAssistPalette>(host, 2);
    case PaletteId::Assist3: return std::make_unique<skAssistPalette>(host, 3);
    case PaletteId::Assist4: return std::make_unique<skAssistPalette>(host, 4);
    case PaletteId::Assist5: return std::make_unique<skAssistPalette>(host, 5);
    case PaletteId::WindowPro2: return std::make_unique<skWindowPro2Palette>(host);
    case PaletteId::Part: return std::make_unique<skPartPalette>(host);
    case PaletteId::Layout: return std::make_unique<skLayoutPalette>(host);
    case PaletteId::Accessory: return std::make_unique<skAccessoryPalette>(host);
    case PaletteId::Floor: return std::make_unique<skFloorPalette>(host);
    case PaletteId::Partition: return std::make_unique<skPartitionPalette>(host);
    case PaletteId::Ceiling: return std::make_unique<skCeilingPalette>(host);
    case PaletteId::Zone: return std::make_unique<skZonePalette>(host);
    case PaletteId::Tel: return std::make_unique<skTelPalette>(host);
    case PaletteId::Lan: return std::make_unique<skLanPalette>(host);
    case PaletteId::Ac: return std::make_unique<skAcPalette>(host);
    case PaletteId::Frame: return std::make_unique<skFramePalette>(host);
    default: return nullptr;
    }
}

std::array<PaletteFactory, size_t(PaletteId::Count)>& Factories()
{
    // Built on the first call, so a factory can be registered even while static objects elsewhere
    // are being initialised.
    static std::array<PaletteFactory, size_t(PaletteId::Count)> factories;
    return factories;
}

} // namespace

std::span<const PaletteSpec> PaletteSpecs()
{
    return kSpecs;
}

const PaletteSpec& SpecOf(PaletteId id)
{
    for (const PaletteSpec& spec : kSpecs)
        if (spec.id == id)
            return spec;
    // Count has no row and gets the first one, since a reference cannot be null.
    return kSpecs[0];
}

int PaletteKindOfLayer(int layer)
{
    for (const KindEntry& entry : kKinds)
        if (entry.layer == layer)
            return entry.kind;
    return -1;
}

PaletteId PaletteOfKind(int kind, int assistStep)
{
    // Relies on Assist1 to Assist5 being consecutive in the enumeration: step 3 gives Assist1 + 2,
    // which is Assist3. Step 0 or 6 gives Bitmap.
    if (kind == 0)
        return assistStep >= 1 && assistStep <= 5 ? PaletteId(int(PaletteId::Assist1) + assistStep - 1)
                                                  : PaletteId::Bitmap;
    for (const KindEntry& entry : kKinds)
        if (entry.kind == kind)
            return entry.palette;
    // Kind -1, the answer for a layer without a kind, also ends here. Count is one past the last
    // palette and no valid index.
    return PaletteId::Count;
}

void SetPaletteFactory(PaletteId id, PaletteFactory factory)
{
    if (id < PaletteId::Count)
        Factories()[size_t(id)] = std::move(factory);
}

std::unique_ptr<skPaletteBase> MakePalette(PaletteId id, IPaletteHost& host)
{
    // A factory that returns null counts as none and the standard class is tried; the plain
    // palette at the end keeps the result from being null.
    if (id < PaletteId::Count && Factories()[size_t(id)])
        if (auto palette = Factories()[size_t(id)](id, host))
            return palette;
    if (auto palette = MakeStandardPalette(id, host))
        return palette;
    return std::make_unique<skPaletteBase>(host);
}
