#pragma once
// What a saved cabinet part carries for the main program besides its model: the
// symbol header, the plan symbol made from the pieces' own symbols (block 1),
// the plan box (block 107) and the catalogue properties (block 101).

#include "Wizerd/Carvelle/CabinetConfig.h"

#include <QByteArray>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <vector>

namespace platform::m3d {
class ByteWriter;
}

namespace carvelle {

// One outline of a piece's plan symbol: integer points and the record's two flags.
struct PartOutline
{
    std::vector<QPoint> points;
    quint8 flags[2] = {0, 0};
};

inline constexpr int kPlanSymbolBlock = 1;
inline constexpr int kPropertyBlock = 101;
inline constexpr int kPlanBoxBlock = 107;
inline constexpr int kPlanBoxSize = 68;

// Sets the symbol header and blocks 107 and 1 of the engine's current scene.
void WriteWizardSymbol(const CabinetConfig &config);
void WriteSymbolAttributes(platform::m3d::ByteWriter &block);
void WritePartOutlines(platform::m3d::ByteWriter &block, const CabinetConfig &config);
void WriteLinsHeader(platform::m3d::ByteWriter &block);
// A polyline record of a symbol walk: its flags and points (truncated to whole
// units); false, leaving the outline as it was, when its point count does not fit
// the record or a coordinate does not fit an integer.
bool ReadPolylineRecord(const QByteArray &record, PartOutline &outline);
// The outlines of a part file's plan symbol; a polyline whose point count does
// not fit its record, or with a point that is no number or past the integers, is
// left out. `corner`, when given, receives the low corner of
// the part's model, which its symbol's points are measured in.
void ReadPartSymbol(const QString &path, std::vector<PartOutline> &outlines, QPointF *corner = nullptr);
// Rewrites block 101 of the scene with the product name as Name1.
void WritePropertyBlock(const QString &productName);

// Block 101 in the main program's layout: texts as read, written as single-byte
// archive strings.
struct PartProperties
{
    quint32 version = 2;
    quint32 first = 0;
    quint32 second = 0;
    QString texts[9]; // Class1, Class2, Maker, Name1, Name2, Number1, Number2, Color, Spec
    double numbers[4] = {0, 0, 0, 0}; // three sizes and the price
    quint32 kind = 0;
    QString sizeInfo;   // version 2 and above
    double watt = 0;    // version 3 and above
    quint32 total = 0;  // version 4 and above
};
// Reads as much of the block as it holds.
PartProperties ReadPartProperties(const QByteArray &block);
QByteArray WritePartProperties(const PartProperties &properties);

} // namespace carvelle
