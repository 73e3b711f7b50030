#pragma once
// The byte forms of the part-file extension blocks, composed and parsed in memory. Parsers check
// every length, count and offset against the block and answer false for a block they cannot
// take whole.

#include "parts/partfile/PartFileBlocks.h"
#include "parts/partfile/PartFileMaster.h"
#include "platform/m3d/CCWSDKApi.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// Block 0, definition information (139 bytes as composed here):
//   0 u32 1, 4 u32 0, 8 u32 0, 12 i32 -1, 16 twelve f64 (the four boundary points, x y z each,
//   as the model file access gives them), 112 f64 0, 120 u32 k (0 here), 124 u8 3,
//   125+k u8 height-setting code, 126+k f64 reference placement height (mm),
//   134+k five bytes 0 of which 137+k is the unit code.
namespace DefinitionBlock {
constexpr qsizetype kSize = 139;
constexpr qsizetype kBoundaryAt = 16;
constexpr qsizetype kShiftAt = 120;
constexpr qsizetype kCodeAt = 125;
constexpr qsizetype kHeightAt = 126;
constexpr qsizetype kUnitAt = 137;

QByteArray Compose(const PointF_t boundary[4], int heightMode, double placementHeight);
// Height-setting mode 0 to 4 and the code block 0 keeps for it: 2, 3, 4, 6, any other mode 1.
std::uint8_t CodeOfMode(int mode);
// Code 1 gives mode 0, 2 mode 1, 3 mode 2, 4 mode 3, 6 mode 4, any other code mode 1.
int ModeOfCode(std::uint8_t code);
// The shift k of a block, when the block holds every field it shifts (through 137 + k).
bool Shift(const QByteArray& block, quint32& k);
} // namespace DefinitionBlock

// Blocks 1 and 110, a symbol block: the MSYM header, the SYMB record with the plan box's width
// and depth, then the shape record of every primitive (skPrimitive::WriteShapeBlock).
QByteArray ComposeSymbolBlock(double width, double depth, const PrimitiveArray& primitives);

// Block 2: "WALL", "CEIL", "FLOR" entries (tag, u16 length, bytes), then "EXIT". A surface
// longer than a u16 holds is refused (false).
bool ComposeBathMergeBlock(const BathMergeSurfaces& surfaces, QByteArray& block);
// 0 read; 2 on an unknown tag or an entry longer than the block (the surfaces read before it
// are kept). The end of the block without "EXIT" ends the reading too.
int ParseBathMergeBlock(const QByteArray& block, BathMergeSurfaces& surfaces);

// Block 3. Back outlines are stored with 3000 subtracted from every x.
QByteArray ComposeOutlineBlock(int kind, const std::vector<skPoint>& front, const std::vector<skPoint>& back,
                               double width, double depth);
bool ParseOutlineBlock(const QByteArray& block, int& kind, std::vector<skPoint>& front, std::vector<skPoint>& back);

// Block 101, properties, version 4 as written.
struct PartPropertiesRecord
{
    std::uint32_t version = 4;
    std::uint32_t reverse = 0;
    std::uint32_t kind = 0;
    QString texts[9]; // Class1, Class2, Maker, Name1, Name2, Number1, Number2, Color, Spec
    double width = 0, depth = 0, height = 0;
    double price = 0;
    std::uint32_t propertyCode = 0;
    QString sizeInfo; // from version 2
    double watt = 0;  // from version 3
    std::uint32_t total = 1; // from version 4
};
QByteArray ComposePropertiesBlock(const PartPropertiesRecord& record);
bool ParsePropertiesBlock(const QByteArray& block, PartPropertiesRecord& record);
// The price as the block keeps it: the text without its commas as a decimal number, 0 when
// it is none; and back: "%.0f" of a non-zero price, an empty text for 0.
double PriceOfText(const QString& text);
QString TextOfPrice(double price);

// Block 107: u32 1, the plan box (x1, y1, x2, y2), the solid, work and movable areas and the
// allowed storage.
struct PartSizeRecord
{
    double planBox[4] = {};
    double solidArea = 0, workArea = 0, movableArea = 0, allowedStorage = 0;
};
QByteArray ComposeSizeBlock(const PartSizeRecord& record);
bool ParseSizeBlock(const QByteArray& block, PartSizeRecord& record);
