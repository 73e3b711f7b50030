// The symbol header of a scene (ordinals 9025 / 9026), 344 bytes little-endian:
//   0 i32 version, 4 i32 kind, 8 i32 kind flag, 12 i32 symbol code (-1: a plan symbol block),
//   16 six floats: the box (minimum x, y, z, maximum x, y, z) in the scene's axes,
//   40 the same box again, 64 256 bytes: the name, zero-filled,
//   320 f64 base angle, 328 f64 placement height, 336 u8 3, 337 u8 placement code,
//   338 three bytes 0, 341 u8 unit code, 342 two bytes 0.
// A saved scene carries it as the part file's definition block (block 0).
#pragma once

#include <QByteArray>

namespace platform::engine3d {

inline constexpr int kSymbolHeaderSize = 344;

// Block 0 of a part file as the model file access library reads it, made from a symbol
// header; empty for a header of another size.
QByteArray DefinitionBlockFromSymbolHeader(const QByteArray& header);

}  // namespace platform::engine3d
