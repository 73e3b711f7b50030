// The kind constants of the drawing classes: every class answers a one-bit
// kind mask (combined by kind filters) and a class number, the kind ID. A
// class not listed inherits both from its base.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class CObject;
class skPrimitive;

namespace ModelKind {

inline constexpr std::uint32_t MaskNone = 0;
inline constexpr std::uint32_t MaskPolyline = 0x1;
inline constexpr std::uint32_t MaskPolygon = 0x2;
inline constexpr std::uint32_t MaskWall = 0x4;
inline constexpr std::uint32_t MaskFloor = 0x8;
inline constexpr std::uint32_t MaskPillar = 0x10;
inline constexpr std::uint32_t MaskString = 0x20;
inline constexpr std::uint32_t MaskPart = 0x40;
inline constexpr std::uint32_t MaskDoor = 0x80;
inline constexpr std::uint32_t MaskDimension = 0x100;
inline constexpr std::uint32_t MaskCeiling = 0x400;
inline constexpr std::uint32_t MaskWire = 0x800;
inline constexpr std::uint32_t MaskLeader = 0x2000;
inline constexpr std::uint32_t MaskControlPoint = 0x4000;
inline constexpr std::uint32_t MaskLayout = 0x8000;
inline constexpr std::uint32_t MaskTrack = 0x10000;
inline constexpr std::uint32_t MaskZone = 0x20000;
inline constexpr std::uint32_t MaskPickPoint = 0x100000;
inline constexpr std::uint32_t MaskBeam = 0x200000;
inline constexpr std::uint32_t MaskRoom = 0x400000;
inline constexpr std::uint32_t MaskCircle = 0x800000;
inline constexpr std::uint32_t MaskEllipse = 0x1000000;
inline constexpr std::uint32_t MaskImage = 0x2000000;

inline constexpr std::uint32_t IdPrimitive = 0;
inline constexpr std::uint32_t IdPolyline = 1;
inline constexpr std::uint32_t IdPolygon = 2;
inline constexpr std::uint32_t IdWall = 3;
inline constexpr std::uint32_t IdFloor = 4;
inline constexpr std::uint32_t IdPillar = 5;
inline constexpr std::uint32_t IdString = 6;
inline constexpr std::uint32_t IdPart = 7;
inline constexpr std::uint32_t IdDoor = 8;
inline constexpr std::uint32_t IdDimension = 9;
inline constexpr std::uint32_t IdCeiling = 10;
inline constexpr std::uint32_t IdBeam = 11;
inline constexpr std::uint32_t IdControlPoint = 13;
inline constexpr std::uint32_t IdPickPoint = 14;
inline constexpr std::uint32_t IdRoom = 16;
inline constexpr std::uint32_t IdZone = 17;
inline constexpr std::uint32_t IdLeader = 18;
inline constexpr std::uint32_t IdTrack = 19;
inline constexpr std::uint32_t IdWire = 21;
inline constexpr std::uint32_t IdGroup = 22;
inline constexpr std::uint32_t IdLayout = 23;
inline constexpr std::uint32_t Id2DLight = 24;
inline constexpr std::uint32_t IdPartsTotalData = 25;
inline constexpr std::uint32_t IdCircle = 26;
inline constexpr std::uint32_t IdEllipse = 27;
inline constexpr std::uint32_t IdImage = 28;

// Shape codes (GetShapeCode): 3 for the base and the point-like classes, 2 for
// texts and dimensions, 0 for the rest.
inline constexpr std::int32_t ShapeCodeOther = 0;
inline constexpr std::int32_t ShapeCodeText = 2;
inline constexpr std::int32_t ShapeCodeBase = 3;

struct ClassKind
{
    std::string_view className;
    std::string_view baseName;
    std::uint32_t mask;
    std::uint32_t id;
    std::int32_t shapeCode;
};

// Every drawing class with its constants; each class's own overrides answer these.
inline constexpr std::array<ClassKind, 26> Table{{
    {"skPrimitive", "skData", MaskNone, IdPrimitive, ShapeCodeBase},
    {"skPolyline", "skPrimitive", MaskPolyline, IdPolyline, ShapeCodeOther},
    {"skPolygon", "skPolyline", MaskPolygon, IdPolygon, ShapeCodeOther},
    {"skWall", "skPolyline", MaskWall, IdWall, ShapeCodeOther},
    {"skFloor", "skPolygon", MaskFloor, IdFloor, ShapeCodeOther},
    {"skPillar", "skPolygon", MaskPillar, IdPillar, ShapeCodeOther},
    {"skString", "skPrimitive", MaskString, IdString, ShapeCodeText},
    {"skPart", "skPrimitive", MaskPart, IdPart, ShapeCodeOther},
    {"skDoor", "skPrimitive", MaskDoor, IdDoor, ShapeCodeOther},
    {"skDimension", "skPrimitive", MaskDimension, IdDimension, ShapeCodeText},
    {"skCeiling", "skPolygon", MaskCeiling, IdCeiling, ShapeCodeOther},
    {"skBeam", "skPolygon", MaskBeam, IdBeam, ShapeCodeOther},
    {"skControlPoint", "skPrimitive", MaskControlPoint, IdControlPoint, ShapeCodeBase},
    {"skPickPoint", "skPrimitive", MaskPickPoint, IdPickPoint, ShapeCodeBase},
    {"skRoom", "skFloor", MaskRoom, IdRoom, ShapeCodeOther},
    {"skZone", "skPolygon", MaskZone, IdZone, ShapeCodeOther},
    {"skLeader", "skPolyline", MaskLeader, IdLeader, ShapeCodeOther},
    {"skTrack", "skPolyline", MaskTrack, IdTrack, ShapeCodeOther},
    {"skWire", "skPolyline", MaskWire, IdWire, ShapeCodeOther},
    {"skGroup", "skPrimitive", MaskNone, IdGroup, ShapeCodeOther},
    {"skLayout", "skGroup", MaskLayout, IdLayout, ShapeCodeOther},
    {"sk2DLight", "skPrimitive", MaskNone, Id2DLight, ShapeCodeOther},
    {"CPartsTotalData", "skPrimitive", MaskNone, IdPartsTotalData, ShapeCodeBase},
    {"skCircle", "skPrimitive", MaskCircle, IdCircle, ShapeCodeBase},
    {"skEllipse", "skPolygon", MaskEllipse, IdEllipse, ShapeCodeOther},
    {"skImage", "skPrimitive", MaskImage, IdImage, ShapeCodeBase},
}};

// The table entry of a class, or null.
constexpr const ClassKind* Find(std::string_view className)
{
    for (const ClassKind& entry : Table)
        if (entry.className == className)
            return &entry;
    return nullptr;
}

// Whether the object's class is the named class or derives from it. The model
// root tests classes of the layers above it by name, since it cannot see them; a
// class that is not registered (not linked into this program) matches nothing.
bool IsKindOfClass(const CObject* object, std::string_view className);

// Whether the object answers the kind ID or one whose class derives from that kind's class (by
// the table): how the model root tests for the classes of the layers above it.
bool IsOfKind(const skPrimitive* object, std::uint32_t id);

} // namespace ModelKind
