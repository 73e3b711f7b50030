// A drawing object whose in-place geometry (slots 75 to 118) is one mapping of
// its defining points. Each slot describes what it does as a PlanMap (the point
// mapping, and for the classes that carry an angle or a height, the turn, the
// mirrored angle and the height factor, with the arguments of the call as they
// were given) and hands it to ApplyMap, which the class fills once. A class whose
// arithmetic is its own computes from those arguments; a class that stands for
// others (a group) passes the call on with PlanMap::CallOn. The transformed
// copies (slots 119 to 164) are the base's: a duplicate to which the in-place
// slot is applied.
#pragma once

#include "core/skPrimitive.h"

#include <functional>

struct PlanMap
{
    enum Kind {
        Offset,          // moves and offsets (slots 75 to 79, 113 to 116)
        Rotation,        // turns about a point (80 to 88)
        PointReflection, // through a point (92 to 94)
        MirrorX,         // x = 2 x0 - x (95, 96)
        MirrorY,         // y = 2 y0 - y (97, 98)
        MirrorLine,      // across a line (89 to 91)
        Scale,           // uniform or per-axis scales (99 to 111, 117, 118)
        Matrix,          // the 2x3 matrix (112)
    };

    Kind kind = Offset;
    int slot = 0; // the slot that was called

    // The arguments of the call as they were given; what a slot does not take
    // keeps its default.
    // 75, 76: the move's ends; 90, 91: the two points of the mirror line.
    skPoint from, to;
    // 77 to 79 and 113 to 116: the offset (115 and 116 move back by it).
    skPoint offset;
    // 80 to 85: the cosine and sine as given (unclamped, not normalised);
    // 86 to 88: those of the angle.
    skPoint direction{1.0, 0.0};
    // 86 to 88: the angle in radians.
    double angle = 0.0;
    // 89: the line a x + b y + c = 0.
    double a = 0.0, b = 0.0, c = 0.0;
    // Turns, point reflections and scales: the fixed point; 95 and 97: the
    // mirror axis's x and y (0 for 96 and 98).
    skPoint centre;
    // Scales: sx and sy (the factor twice for the uniform ones); the point
    // reflections (-1, -1) and the axis mirrors (-1, 1) and (1, -1).
    skPoint factors{1.0, 1.0};
    // 112: the matrix.
    skMatrix2D matrix;
    // 118: the divisor.
    double divisor = 1.0;
    // ScaleAtEx's flag; set for every other slot.
    int extra = 1;

    // What the call does to a point.
    std::function<skPoint(const skPoint&)> point;
    // Rotation: the turn in radians (atan2 of the sine and cosine given).
    double turn = 0.0;
    // MirrorLine: the mirrored direction of an angle in degrees.
    std::function<double(double)> mirrorAngle;
    // Scale: the factor on lengths across the text direction (1 for the
    // scales that move positions only); sx and sy of the point map.
    double heightFactor = 1.0;

    skPoint Apply(const skPoint& p) const { return point(p); }
    // A mirror across no line (89 with a = b = 0) and a division by zero move
    // nothing; most classes are not even told of them (see TakesVoidMaps).
    bool HasNoLine() const { return slot == 89 && a == 0.0 && b == 0.0; }
    bool DividesByZero() const { return slot == 118 && divisor == 0.0; }
    bool IsVoid() const { return HasNoLine() || DividesByZero(); }
    // Calls the same slot with the same arguments on another object.
    void CallOn(skPrimitive& target) const;
};

class skMappedPrimitive : public skPrimitive
{
public:
    using skPrimitive::skPrimitive;

    void MoveFromTo(const skPoint& from, const skPoint& to) override;                   // 75
    void MoveFromToXY(double x1, double y1, double x2, double y2) override;              // 76
    void MoveByPoint(const skPoint& offset) override;                                   // 77
    void MoveByVector(const skPoint& offset) override;                                  // 78
    void MoveBy(double dx, double dy) override;                                         // 79
    void RotateDirAt(const skPoint& direction, const skPoint& centre) override;         // 80
    void RotateCosSinAtXY(double c, double s, double cx, double cy) override;           // 81
    void RotateDirAtXY(const skPoint& direction, double cx, double cy) override;        // 82
    void RotateCosSinAt(double c, double s, const skPoint& centre) override;            // 83
    void RotateDir(const skPoint& direction) override;                                  // 84
    void RotateCosSin(double c, double s) override;                                     // 85
    void RotateAt(double angle, const skPoint& centre) override;                        // 86
    void RotateAtXY(double angle, double cx, double cy) override;                       // 87
    void Rotate(double angle) override;                                                 // 88
    void MirrorLineABC(double a, double b, double c) override;                          // 89
    void MirrorLine(const skPoint& p1, const skPoint& p2) override;                     // 90
    void MirrorLineXY(double x1, double y1, double x2, double y2) override;             // 91
    void ReflectAt(const skPoint& point) override;                                      // 92
    void ReflectAtXY(double x, double y) override;                                      // 93
    void ReflectOrigin() override;                                                      // 94
    void MirrorAtX(double x0) override;                                                 // 95
    void FlipX() override;                                                              // 96
    void MirrorAtY(double y0) override;                                                 // 97
    void FlipY() override;                                                              // 98
    void ScalePositionAt(double factor, const skPoint& centre) override;                // 99
    void ScalePositionAtXY(double factor, double cx, double cy) override;               // 100
    void ScalePosition(double factor) override;                                         // 101
    void ScaleXYAt(const skPoint& factors, const skPoint& centre) override;             // 102
    void ScaleXYAtXY(const skPoint& factors, double cx, double cy) override;            // 103
    void ScaleXYVector(const skPoint& factors) override;                                // 104
    void ScaleXYAtPoint(double sx, double sy, const skPoint& centre) override;          // 105
    void ScaleXYAtXYXY(double sx, double sy, double cx, double cy) override;            // 106
    void ScaleXY(double sx, double sy) override;                                        // 107
    void ScaleAtEx(double factor, const skPoint& centre, int extra) override;           // 108
    void ScaleAt(double factor, const skPoint& centre) override;                        // 109
    void ScaleAtXY(double factor, double cx, double cy) override;                       // 110
    void Scale(double factor) override;                                                 // 111
    void Transform(const skMatrix2D& matrix) override;                                  // 112
    void OffsetByPoint(const skPoint& point) override;                                  // 113
    void OffsetByVector(const skPoint& vector) override;                                // 114
    void OffsetBackByPoint(const skPoint& point) override;                              // 115
    void OffsetBackByVector(const skPoint& vector) override;                            // 116
    void MultiplyBy(double factor) override;                                            // 117
    void DivideBy(double divisor) override;                                             // 118

    // The axis-parallel rectangle around the points (count at least 1).
    static skRect EnclosingRect(const skPoint* points, int count);
    // The logical point of a plan point under the view, truncated.
    static platform::gdi::Point ToDevice(const ViewTransform& view, const skPoint& point);

protected:
    // What texts and dimensions share for their handles: only a selected
    // object is hit, at the first handle whose rectangle from handle - h - 1
    // to handle + h + 2 (h the handle half-size) holds the logical point.
    skPrimitive* HitHandleAmong(const ViewTransform& view, const platform::gdi::Point& point, const skPoint* handles,
                                int count, int& index);
    // The pick: the device point in logical units and then in plan units; a
    // handle hit gives 1, a hit of the body (slot 61) 4, else 0.
    int HitTestHandleOrBody(DC& dc, const ViewTransform& view, int x, int y, double tolerance);
    // Squares at the handles, red for the primary selection and blue for a
    // selected object, with the stock black pen; nothing when not selected.
    void DrawHandles(DC& dc, const ViewTransform& view, const skPoint* handles, int count) const;

    // Applies the mapping to the object's defining points and whatever
    // follows them, and leaves the bounds recomputed.
    virtual void ApplyMap(const PlanMap& map) = 0;
    // Whether ApplyMap is also given the maps that move nothing (PlanMap::IsVoid);
    // without, the object stays as it is, bounds included.
    virtual bool TakesVoidMaps() const { return false; }

private:
    void Dispatch(const PlanMap& map);
    void Offset(PlanMap map, double dx, double dy);
    void Turn(PlanMap map);
    void Reflect(PlanMap map);
    void MirrorAcross(PlanMap map);
    void ScaleBy(PlanMap map, double heightFactor);
};
