// The element records of a plan symbol: plain structures copied by value, whose byte layout
// (little-endian, padding zero) is also their archive form.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// A point relative to the fitting's size s: (xRatio * s + xOffset, yRatio * s + yOffset). The
// local x axis runs along the wall; y = 0 is the base line and -50 <= y <= 50 a wall of the
// standard thickness of 100.
struct skSymbolPoint
{
    double xRatio = 0;
    double xOffset = 0;
    double yRatio = 0;
    double yOffset = 0;
};

// Fill kinds: 1 solid, 2 to 7 hatch patterns 0 to 5; anything else no fill.
struct skSymbolRect
{
    std::uint8_t penStyle = 0;
    std::uint8_t penWidth = 0;
    std::uint8_t padding1[2] = {};
    std::int32_t penColor = 0;
    std::uint8_t fillKind = 0;
    std::uint8_t fillExtra = 0; // carried with the record; nothing draws with it
    std::uint8_t padding2[2] = {};
    std::int32_t fillColor = 0;
    skSymbolPoint corners[4];
};

// A line of colour white (0xFFFFFF) and pen width 5 is an opening line: it marks the part of
// the wall the fitting opens.
struct skSymbolLine
{
    std::uint8_t penStyle = 0;
    std::uint8_t penWidth = 0;
    std::uint8_t padding[2] = {};
    std::int32_t color = 0;
    skSymbolPoint begin;
    skSymbolPoint end;

    bool IsOpeningLine() const { return color == 0xFFFFFF && penWidth == 5; }
};

// Radius = radiusRatio * size; angles in degrees.
struct skSymbolArc
{
    std::uint8_t penStyle = 0;
    std::uint8_t penWidth = 0;
    std::uint8_t padding[2] = {};
    std::int32_t color = 0;
    skSymbolPoint centre;
    double radiusRatio = 0;
    double startAngle = 0;
    double endAngle = 0;
};

static_assert(sizeof(skSymbolPoint) == 32);
static_assert(sizeof(skSymbolRect) == 144);
static_assert(offsetof(skSymbolRect, penColor) == 4);
static_assert(offsetof(skSymbolRect, fillKind) == 8);
static_assert(offsetof(skSymbolRect, fillExtra) == 9);
static_assert(offsetof(skSymbolRect, fillColor) == 12);
static_assert(offsetof(skSymbolRect, corners) == 16);
static_assert(sizeof(skSymbolLine) == 72);
static_assert(offsetof(skSymbolLine, color) == 4);
static_assert(offsetof(skSymbolLine, begin) == 8);
static_assert(offsetof(skSymbolLine, end) == 40);
static_assert(sizeof(skSymbolArc) == 64);
static_assert(offsetof(skSymbolArc, centre) == 8);
static_assert(offsetof(skSymbolArc, radiusRatio) == 40);
static_assert(offsetof(skSymbolArc, startAngle) == 48);
static_assert(offsetof(skSymbolArc, endAngle) == 56);

// The archive keeps the records' bytes as they lie in memory.
static_assert(std::endian::native == std::endian::little);
