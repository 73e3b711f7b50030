// Pens, brushes and fonts of the drawing context: plain values that are
// selected into a context, as the drawing code builds and selects them.
#pragma once

#include "platform/gdi/Color.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace platform::gdi {

// Pen style word: line kind | end cap | join | cosmetic or geometric.
enum : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_USERSTYLE = 7,
    PS_STYLE_MASK = 0x0000000F,
    PS_ENDCAP_ROUND = 0x00000000,
    PS_ENDCAP_SQUARE = 0x00000100,
    PS_ENDCAP_FLAT = 0x00000200,
    PS_ENDCAP_MASK = 0x00000F00,
    PS_JOIN_ROUND = 0x00000000,
    PS_JOIN_BEVEL = 0x00001000,
    PS_JOIN_MITER = 0x00002000,
    PS_JOIN_MASK = 0x0000F000,
    PS_COSMETIC = 0x00000000,
    PS_GEOMETRIC = 0x00010000,
};

// A pen. Width is in logical units (device pixels under the plan view's
// mapping); 0 draws one pixel wide. Cosmetic dashed pens wider than one unit
// draw solid. User style entries are logical lengths, alternately drawn and
// skipped, starting with a drawn one.
struct Pen
{
    int style = PS_SOLID;
    int width = 0;
    COLORREF color = 0;
    std::vector<std::uint32_t> userStyle;

    // A simple pen: kind and cap flags, width and colour.
    static Pen Create(int style, int width, COLORREF color) { return {style, width, color, {}}; }
    // A pen with a solid brush colour and, for PS_USERSTYLE, its style entries.
    static Pen CreateExt(int style, int width, COLORREF color, std::vector<std::uint32_t> entries = {})
    {
        return {style, width, color, std::move(entries)};
    }
    static Pen Null() { return {PS_NULL, 0, 0, {}}; }
    static Pen Black() { return {PS_SOLID, 0, RGB(0, 0, 0), {}}; }
    static Pen White() { return {PS_SOLID, 0, RGB(255, 255, 255), {}}; }

    int Kind() const { return style & PS_STYLE_MASK; }
    friend bool operator==(const Pen&, const Pen&) = default;
};

enum : int { BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = BS_NULL, BS_HATCHED = 2 };
enum : int { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5 };

// A brush: solid, one of the six hatch patterns (lines of the colour over the
// background colour when the background mode is opaque), or none.
struct Brush
{
    int style = BS_SOLID;
    COLORREF color = RGB(255, 255, 255);
    int hatch = HS_HORIZONTAL;

    static Brush Solid(COLORREF color) { return {BS_SOLID, color, HS_HORIZONTAL}; }
    static Brush Hatched(int hatch, COLORREF color) { return {BS_HATCHED, color, hatch}; }
    static Brush Null() { return {BS_NULL, 0, HS_HORIZONTAL}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

enum : int { FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700 };
enum : int { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SHIFTJIS_CHARSET = 128 };

// A font description. Height in logical units: positive is the cell height
// (ascent plus descent), negative the character height, 0 a default size.
// Escapement in tenths of a degree turns the base line from the logical +x
// axis toward logical -y: counter-clockwise on a y-down device, and clockwise
// as seen under a y-up mapping, where the drawing code passes angles negated.
// Glyphs always follow the escapement; orientation is carried as given.
struct Font
{
    int height = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = DEFAULT_CHARSET;
    QString faceName;

    friend bool operator==(const Font&, const Font&) = default;
};

} // namespace platform::gdi
