#pragma once
// A plan primitive for one decoded symbol shape: a polyline, a polygon with its hatch and fill
// colour, or a text, on layer 0 without an owner.

#include "platform/m3d/M3dSymbolShapes.h"

#include <QString>

class skPrimitive;

// defaultFace serves a text that no font record precedes. The caller owns the result.
skPrimitive* MakeSymbolPrimitive(const platform::m3d::SymbolShape& shape, const QString& defaultFace);
