// The colour-material file (.cwc): a colour sample as the palettes show it and as the engine
// reads it into a material. Layout, little-endian:
//   0       a complete BMP file, the sample's preview: "BM", then at byte 2 its size S
//   S       68 reserved bytes (written as zeros, never read)
//   S + 68  the 68-byte material record: sixteen floats, then the int32 flag word
//   S + 136 uint32 name length L, then L bytes of the name (narrow text, no terminator)
// Bytes after the name are not read.
#pragma once

#include "platform/engine3d/EngineTypes.h"

#include <QByteArray>

#include <string>

namespace platform::engine3d {

inline constexpr int kColorMaterialReserved = 68;

struct ColorMaterial {
    MaterialRecord record;
    std::string name;
};

// The size of the preview picture at the head of `bytes` (where the colour data begins), or
// 0 when the bytes do not start with a BMP file header whose size lies inside them.
quint32 colorMaterialPictureSize(const QByteArray& bytes);

// The record and name of a colour-material file; false, with `out` untouched, when the bytes
// are not one whole (no BMP at the head, the record or the name cut short).
bool readColorMaterial(const QByteArray& bytes, ColorMaterial& out);

// A colour-material file with the given preview (a BMP file); empty when the preview is not
// one or the name is longer than the format can say.
QByteArray composeColorMaterial(const QByteArray& previewBmp, const ColorMaterial& material);

}  // namespace platform::engine3d
