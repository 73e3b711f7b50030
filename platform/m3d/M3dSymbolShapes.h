#pragma once
// The shapes a walk of 2D symbol definitions draws: the line, circle, arc and text records made
// into point lists and texts, each with the pen, fill and text settings that the records before
// it left current. Door and window symbols and part symbols are both read this way.

#include "platform/m3d/M3dModel.h"

#include <QByteArray>
#include <QPointF>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::m3d {

struct SymbolPen
{
    double lineWidth = 0;
    std::uint8_t lineStyle = 0;
    std::uint32_t lineColor = 0;
    std::uint32_t fillColor = 0;
    std::uint8_t hatchStyle = 0;
    std::optional<QByteArray> font; // narrow face name; none until a font record sets one
    double textHeight = 3;
};

struct SymbolShape
{
    enum Kind { Polyline, Polygon, Text };
    Kind kind = Polyline;
    SymbolPen pen;
    std::vector<QPointF> points; // a text's position is its one point
    QByteArray text;             // narrow
};

// The shapes of the definitions with every coordinate times scale. An arc gets
// arcStepsPerTurn points per full turn. A record that does not hold what its kind reads is
// passed over, as are kinds without a layout.
std::vector<SymbolShape> decodeSymbolShapes(const std::vector<SymbolDef>& definitions, double scale,
                                            int arcStepsPerTurn);

// The definitions of a symbol handle of the file access library; the handle is released.
std::vector<SymbolDef> takeSymbolDefinitions(int handle);

} // namespace platform::m3d
