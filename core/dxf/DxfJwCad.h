// jw_cad data files (jw_cad for DOS): an 800-byte text head of four lines and a
// binary block of line, arc, text and point records, a text heap and 256 layer
// names. CDxfFile reads them into entities (ReadJwData) and writes its lines,
// polylines and texts as one (WriteJwData); these are the mappings they share.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

// The jw_cad line style of a DXF line-type name: 1 solid, 2 dotted, 4 dashed,
// 5 dash-dot, 7 dash-dot-dot; unknown names are solid.
int DxfLineTypeToJwStyle(const QString& name);
// The jw_cad colour of a DXF colour number 0 to 255 (numbers outside give 2, as 7 does).
int DxfColorToJwColor(int number);
// The text kind of a height among the sizes a write counted, most used first:
// 2 plus the index of the first within 0.05, or 1 for none.
int FindJwTextKind(const std::vector<double>& sizes, double height);

// The bytes of an 8-byte layer-name slot that make the name: the eighth counts
// only when the seventh belongs to a double-byte character.
QByteArrayView JwLayerNameBytes(QByteArrayView slot);

// The layout both directions share (offsets in the binary block, which starts after the head).
namespace jwcad {
constexpr int kHeadBytes = 800;
constexpr int kHeadLineBytes = 200;
constexpr int kKindCount = 11;           // text kinds 0 to 10
constexpr int kKindColors = 909;         // 11 words each: colours, widths, heights in tenths, spacings
constexpr int kKindWidths = 931;
constexpr int kKindHeights = 953;
constexpr int kKindSpacings = 975;
constexpr int kGroupScales = 997;        // 16 words, or 16 floats in files of version "f"
constexpr int kRecords = 1589;           // 32 bytes later in files of version "f"
constexpr int kLineRecord = 22;
constexpr int kArcRecord = 32;
constexpr int kTextRecord = 24;
constexpr int kPointRecord = 12;
constexpr int kLayerNames = 256;
constexpr int kLayerNameBytes = 8;
constexpr int kLayerNameArea = 2304;
constexpr int kHeapSegment = 0x656D;     // the high word of a text's heap reference
constexpr int kCircular = 10000;         // an arc's flattening when it is no ellipse
} // namespace jwcad
