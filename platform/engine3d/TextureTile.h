// How a texture's placement (ordinal 2004) lays its picture on a face. Bit 0 of the flag word
// says what the width and height are: clear, a tile size in metres (a texture picture of the
// colour table); set, a material table's values, which are a tile size in millimetres under the
// tiled mapping kind and repeat counts across the face under any other.
#pragma once

#include "platform/engine3d/EngineTypes.h"

namespace platform::engine3d {

inline constexpr int kTiledMappingKind = 7;

struct TextureTile {
    enum Form { TileSize, RepeatCounts };
    Form form = TileSize;
    // Millimetres for a tile size, counts across the face for repeat counts; always finite and
    // large enough to draw.
    float width = 1000;
    float height = 1000;
    friend bool operator==(const TextureTile&, const TextureTile&) = default;
};

// The placement's tile. A size or count that is no number, not above zero or too small to draw
// gives one tile of a metre, or one picture across the face.
TextureTile ResolveTextureTile(const TextureMapping& mapping);

// Whether `next` changes only the flag word of `placed`: such a write keeps the tile as it was
// read (the 3D window adds 1 to every texture's flag word once its scene is built).
bool ChangesOnlyFlags(const TextureMapping& placed, const TextureMapping& next);

} // namespace platform::engine3d
