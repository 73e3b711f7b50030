// The settings that new objects of each kind take, the print settings of the
// 3D window and the exchange options: records of the document, filled from the
// user's registry defaults when the document is made and written back when it
// ends (DocumentDefaults.cpp).
#pragma once

#include "platform/gdi/Color.h"

#include <QString>

#include <array>
#include <cstdint>

using platform::gdi::COLORREF;
using platform::gdi::RGB;

struct LineSettings
{
    std::array<std::uint8_t, 3> style{};
    std::array<std::uint8_t, 3> width{};
    std::array<std::int32_t, 3> color{};
    std::uint8_t style4 = 0;
    float width4 = 0.0f;
    std::uint8_t style5 = 0;
    float width5 = 0.0f;
};

struct HatchSettings
{
    std::uint8_t style = 0;
    std::uint8_t width = 0;
    std::int32_t color = 0;
};

struct TextSettings
{
    double size = 4.0;
    double angle = 0.0;
    std::uint8_t attribute = 0;
    std::uint8_t alignment = 0;
    std::int32_t color = 0;
    QString font;
};

struct WallSettings
{
    double ceilingHeight = 2600.0;
    std::int32_t lineColor = 0;
    std::int32_t edgeColor = 0;
    std::int32_t heightMethod = 0;
    double bottom = 0.0;
    double top = 0.0;
    double leftThickness = 50.0;
    double rightThickness = 50.0;
    std::int32_t leftColor = 2;
    std::int32_t rightColor = 2;
};

// The pen and hatch block that floors, rooms, ceilings and beams share.
struct PenHatchSettings
{
    std::uint8_t lineStyle = 0;
    std::uint8_t lineWidth = 0;
    std::int32_t lineColor = 0;
    std::uint8_t hatchStyle = 0;
    std::uint8_t hatchWidth = 0;
    std::int32_t hatchColor = std::int32_t(RGB(192, 192, 192));
};

struct FloorSettings : PenHatchSettings
{
    double thickness = 100.0;
    double height = 0.0;
    std::int32_t upperColor = 1;
    std::int32_t lowerColor = 1;
    QString name;
    QString name2;
    std::int32_t showFloorName = 0;
    std::int32_t showSlopeName = 0;
};

struct RoomSettings : PenHatchSettings
{
    double thickness = 100.0;
    double height = 0.0;
    std::int32_t upperColor = 1;
    std::int32_t lowerColor = 1;
    QString name;
    QString name2;
};

struct CeilingSettings : PenHatchSettings
{
    std::int32_t heightMethod = 0;
    double thickness = 100.0;
    std::int32_t upperColor = 3;
    std::int32_t lowerColor = 3;
    QString name;
};

struct BeamSettings : PenHatchSettings
{
    std::int32_t heightMethod = 0;
    double thickness = 500.0;
    double height = 0.0;
    std::int32_t upperColor = 3;
    std::int32_t lowerColor = 3;
    std::int32_t sameColorAsCeiling = 1;
    QString name;
};

struct EllipseSettings
{
    double width = 2000.0;
    double height = 2000.0;
    std::uint8_t lineStyle = 0;
    std::uint8_t lineWidth = 0;
    std::int32_t lineColor = 0;
    std::uint8_t hatchStyle = 1;
    std::int32_t hatchColor = 0;
};

struct PillarSettings
{
    std::uint8_t lineStyle = 0;
    std::uint8_t lineWidth = 0;
    std::int32_t lineColor = 0;
    std::uint8_t hatchStyle = 1;
    std::uint8_t hatchWidth = 0;
    std::int32_t hatchColor = 0;
    std::int32_t heightMethod = 0;
    double bottom = 0.0;
    double top = 0.0;
    std::int32_t color = 2;
};

// Telephone, LAN and power lines, in this order.
struct WiringSettings
{
    std::array<std::uint8_t, 3> style{};
    std::array<std::uint8_t, 3> width{};
    std::array<std::int32_t, 3> color{};
};

struct ZoneKinds
{
    std::array<std::uint8_t, 3> lineStyle{};
    std::array<std::uint8_t, 3> lineWidth{};
    std::array<std::int32_t, 3> lineColor{std::int32_t(RGB(255, 0, 0)), std::int32_t(RGB(0, 0, 255)),
                                          std::int32_t(RGB(0, 147, 0))};
    std::array<std::uint8_t, 3> hatchStyle{};
    std::array<std::uint8_t, 3> hatchWidth{};
    std::array<std::int32_t, 3> hatchColor{std::int32_t(RGB(192, 192, 192)), std::int32_t(RGB(192, 192, 192)),
                                           std::int32_t(RGB(192, 192, 192))};
    std::array<QString, 3> name;
};

struct DimensionSettings
{
    std::uint8_t style = 0;
    std::uint8_t width = 0;
    std::int32_t lineColor = 0;
    std::uint8_t attribute = 0;
    double textSize = 4.0;
    std::int32_t textColor = 0;
    QString font;
};

struct LeaderSettings : DimensionSettings
{
    double extension = 0.5;
    std::uint8_t lineEndStyle = 5;
    double lineEndSize = 8.0;
};

// The title font of the 3D print: the stored fields of a LOGFONTW.
struct TitleFont
{
    std::int32_t height = -9;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::array<std::uint8_t, 8> bytes{0, 0, 0, 128, 0, 0, 0, 0}; // italic ... pitch and family
    QString face; // at most 31 characters

    static constexpr qsizetype kFaceLength = 31;
    void SetFace(const QString& text) { face = text.left(kFaceLength); }
};

struct Print3DSettings
{
    std::int32_t paperType = 9;
    double paperWidth = 0.0;
    double paperHeight = 0.0;
    std::int32_t orientation = 0;
    std::array<double, 4> margins{10.0, 10.0, 10.0, 10.0}; // left, top, right, bottom
    double titleX = 0.0;
    double titleY = 0.0;
    QString titleText;
    TitleFont titleFont;
    std::int32_t titleColor = 0;
    std::int32_t printOrigin = 0;
    std::int32_t resolution = 0;
};

struct DxfSettings
{
    std::int32_t importUnit = 1;
    double importRatio = 1.0;
    std::int32_t importCentre = 1;
    std::int32_t exportUnit = 1;
    std::int32_t exportLayerNaming = 0;
    double exportRatio = 1.0;

    // Millimetres per unit of a unit code; 1 for a code without a ratio.
    static double UnitRatio(std::int32_t unit);
};

// Default sizes and angles of shapes entered by size.
struct RectSizes
{
    static constexpr int kCount = 17;
    std::array<double, kCount> values{0, 0, 0, 0, 0, 0, 0, 0, 0, 1000.0, 1000.0, 0, 1000.0, 1000.0, 0, 0, 0};
};
