// The plan-symbol block of a part file (extension block 1) as the attribute CSV reads and
// changes it: tagged records (four ASCII bytes, a 32-bit length, the data), walked by their
// lengths. "SYMB" holds the symbol rectangle (x1, y1, x2, y2 as doubles from its data's byte 4),
// "LINS" a point count at its data's byte 2 and that many points of 17 bytes (x, y, flag) from
// byte 6, "CHAR" its position (x, y) at its data's start. Lengths are in model units.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct PlanSymbolRect
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The block's symbol rectangle; none when the block has none or a record reaches past its end.
std::optional<PlanSymbolRect> ReadPlanSymbolRect(const QByteArray& block);

// Scales the shapes so that the symbol becomes width by depth (program lengths; unit: the model
// unit in program lengths) and centres its rectangle on the origin. False, with the block
// unchanged and the reason in note, when the block cannot be walked, the stored rectangle has no
// width or depth, or the new size is not above 0.
bool RescalePlanSymbolBlock(QByteArray& block, double width, double depth, double unit, QString& note);
