#pragma once
// 2D symbol definitions: the records that the symbol walk of the file access library hands
// out, one kind and one record each. Record layouts (offsets in bytes, little-endian):
//
//   2  line      u8 closed flag, u8 filled flag, 6 bytes 0, i32 point count n at 8,
//                n points of three f64 (x, y, 0) from 16
//   3  circle    u8 fill kind, 15 bytes 0, box corner 1 (x, y, z f64) at 16, corner 2 at 40
//   4  arc       u8 0, u8 fill kind, box corners as for 3, start and end angle (f64, degrees)
//                at 64 and 72
//   5  text      x, y, 0 (f64) at 0, i32 byte count n at 24, n narrow bytes from 32, NUL
//   6  line width (f64)         7  line style (u8)         8  line colour (u8 r, g, b)
//   9  fill colour (u8 r, g, b) 10 hatch code (u8: 1, 2, 3 for hatch styles 2, 3, 7)
//   11 font: i32 byte count at 0, the narrow face name from 8, NUL
//   12 text height (f64, a hundredth of the plan text height)
//
// A part file's symbol blocks (1 plan symbol, 110 elevation symbol) hold the same content as
// tagged chunks (4 ASCII bytes, u32 length, data): "MSYM" header, "SYMB" symbol record,
// then "PWDH" width, "PSTL" style, "PCOL" colour, "BCOL" fill colour, "BSTL" hatch code,
// "FONT" (i32 n, n bytes), "CHGT" height, "LINS" (u8 closed, u8 filled, then optionally i32 n
// and n points of f64 x, f64 y, u8 flag) and "CHAR" (f64 x, f64 y, u8 0, i32 n, n bytes).

#include "platform/m3d/M3dModel.h"

#include <QByteArray>
#include <QPointF>
#include <vector>

namespace platform::m3d {

enum SymbolKind {
    SymbolLine = 2,
    SymbolCircle = 3,
    SymbolArc = 4,
    SymbolText = 5,
    SymbolLineWidth = 6,
    SymbolLineStyle = 7,
    SymbolLineColor = 8,
    SymbolFillColor = 9,
    SymbolHatch = 10,
    SymbolFont = 11,
    SymbolTextHeight = 12,
};

SymbolDef symbolLine(const std::vector<QPointF>& points, bool closed, bool filled);
SymbolDef symbolText(double x, double y, const QByteArray& text);

// Whether a record holds everything its kind's layout reads: the fixed fields, the points or
// bytes its count names, and the NUL after a text or face name. Kinds without a layout (callers
// ignore them) fit at any length.
bool symbolRecordFits(const SymbolDef& def);

// Turns the chunks of a symbol block into definitions. Chunks of other tags are skipped;
// false when a chunk reaches past the block or contradicts its own length.
bool parseSymbolBlock(const QByteArray& block, std::vector<SymbolDef>& defs);

// The plan outline of a model: its own symbol definitions when it has any, else one closed
// line around the plan box of every node that holds meshes.
std::vector<SymbolDef> wireSymbol(const M3dModel& model);

} // namespace platform::m3d
