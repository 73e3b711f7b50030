// Plan symbols for the tests: points, lines, rectangles and arcs made in one call.
#pragma once

#include "elements/symbol/skSymbol.h"

namespace symboltest {

inline skSymbolPoint At(double xRatio, double xOffset, double yRatio, double yOffset)
{
    return {xRatio, xOffset, yRatio, yOffset};
}

inline skSymbolLine Line(skSymbolPoint begin, skSymbolPoint end, std::int32_t color = 0x000000,
                         std::uint8_t width = 1, std::uint8_t style = 0)
{
    skSymbolLine l;
    l.penStyle = style;
    l.penWidth = width;
    l.color = color;
    l.begin = begin;
    l.end = end;
    return l;
}

// An opening line along the base line from x ratio a to b.
inline skSymbolLine Opening(double a, double b)
{
    return Line(At(a, 0, 0, 0), At(b, 0, 0, 0), 0xFFFFFF, 5);
}

inline skSymbolRect Rect(double x1, double y1, double x2, double y2, std::uint8_t fillKind = 0)
{
    skSymbolRect r;
    r.penWidth = 1;
    r.penColor = 0x102030;
    r.fillKind = fillKind;
    r.fillExtra = 9;
    r.fillColor = 0x405060;
    r.corners[0] = At(x1, 0, 0, y1);
    r.corners[1] = At(x2, 0, 0, y1);
    r.corners[2] = At(x2, 0, 0, y2);
    r.corners[3] = At(x1, 0, 0, y2);
    return r;
}

} // namespace symboltest
