/*
 * Turns a texture mapping's width and height into a finite tile within fixed limits.
 * ResolveTextureTile chooses the unit from flag bit 0 and the mapping kind, then sends each value
 * through Fits, which replaces an unusable one without affecting the other. ChangesOnlyFlags
 * separately compares two mappings on all they hold here besides the flags.
 */
#include "platform/engine3d/TextureTile.h"

#include <cmath>

namespace platform::engine3d {

namespace {

// Below a tenth of a millimetre a tile is a blur of the picture; past a hundred thousand
// repeats the same.
constexpr float kSmallestTile = 0.1f;
constexpr float kSmallestCount = 1e-5f;
constexpr float kMostRepeats = 1e5f;

float Fits(float value, float smallest, float largest, float fallback)
{
    return std::isfinite(value) && value >= smallest && value <= largest ? value : fallback;
}

} // namespace

TextureTile ResolveTextureTile(const TextureMapping& mapping)
{
    TextureTile tile;
    constexpr float kLargest = 1e9f;  // a thousand kilometres
    if (!(mapping.flags & 1)) {
        // Metres become millimetres before the limits apply: 0.6 gives 600, while 0 falls back to
        // 1000.
        tile.width = Fits(mapping.width * 1000, kSmallestTile, kLargest, 1000);
        tile.height = Fits(mapping.height * 1000, kSmallestTile, kLargest, 1000);
    } else if (mapping.kind == kTiledMappingKind) {
        tile.width = Fits(mapping.width, kSmallestTile, kLargest, 1000);
        tile.height = Fits(mapping.height, kSmallestTile, kLargest, 1000);
    } else {
        tile.form = TextureTile::RepeatCounts;
        tile.width = Fits(mapping.width, kSmallestCount, kMostRepeats, 1);
        tile.height = Fits(mapping.height, kSmallestCount, kMostRepeats, 1);
    }
    return tile;
}

bool ChangesOnlyFlags(const TextureMapping& placed, const TextureMapping& next)
{
    // Exact comparison: the smallest change in a size counts as a new placement.
    return placed.kind == next.kind && placed.parameter == next.parameter && placed.width == next.width &&
           placed.height == next.height && placed.secondParameter == next.secondParameter &&
           placed.opacity == next.opacity;
}

} // namespace platform::engine3d
