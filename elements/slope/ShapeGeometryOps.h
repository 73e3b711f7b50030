// The in-place geometric operations that a floor hands to its shape and a room
// repeats on its walls, as lists of (name, parameters, arguments) for the
// classes that declare or forward all of them.
#pragma once

// Moves.
#define TESSARO_SHAPE_MOVE_OPS(X)                                                                      \
    X(MoveFromTo, (const skPoint& from, const skPoint& to), (from, to))                                \
    X(MoveFromToXY, (double x1, double y1, double x2, double y2), (x1, y1, x2, y2))                   \
    X(MoveByPoint, (const skPoint& offset), (offset))                                                  \
    X(MoveByVector, (const skPoint& offset), (offset))                                                 \
    X(MoveBy, (double dx, double dy), (dx, dy))

// Rotations, mirrors and reflections (angles in radians).
#define TESSARO_SHAPE_TURN_OPS(X)                                                                      \
    X(RotateDirAt, (const skPoint& direction, const skPoint& centre), (direction, centre))             \
    X(RotateCosSinAtXY, (double c, double s, double cx, double cy), (c, s, cx, cy))                    \
    X(RotateDirAtXY, (const skPoint& direction, double cx, double cy), (direction, cx, cy))            \
    X(RotateCosSinAt, (double c, double s, const skPoint& centre), (c, s, centre))                     \
    X(RotateDir, (const skPoint& direction), (direction))                                              \
    X(RotateCosSin, (double c, double s), (c, s))                                                      \
    X(RotateAt, (double angle, const skPoint& centre), (angle, centre))                                \
    X(RotateAtXY, (double angle, double cx, double cy), (angle, cx, cy))                               \
    X(Rotate, (double angle), (angle))                                                                 \
    X(MirrorLineABC, (double a, double b, double c), (a, b, c))                                        \
    X(MirrorLine, (const skPoint& p1, const skPoint& p2), (p1, p2))                                    \
    X(MirrorLineXY, (double x1, double y1, double x2, double y2), (x1, y1, x2, y2))                   \
    X(ReflectAt, (const skPoint& point), (point))                                                      \
    X(ReflectAtXY, (double x, double y), (x, y))                                                       \
    X(ReflectOrigin, (), ())                                                                           \
    X(MirrorAtX, (double x0), (x0))                                                                    \
    X(FlipX, (), ())                                                                                   \
    X(MirrorAtY, (double y0), (y0))                                                                    \
    X(FlipY, (), ())

// Scalings, the general transform and the offsets.
#define TESSARO_SHAPE_SCALE_OPS(X)                                                                     \
    X(ScalePositionAt, (double factor, const skPoint& centre), (factor, centre))                       \
    X(ScalePositionAtXY, (double factor, double cx, double cy), (factor, cx, cy))                      \
    X(ScalePosition, (double factor), (factor))                                                        \
    X(ScaleXYAt, (const skPoint& factors, const skPoint& centre), (factors, centre))                   \
    X(ScaleXYAtXY, (const skPoint& factors, double cx, double cy), (factors, cx, cy))                  \
    X(ScaleXYVector, (const skPoint& factors), (factors))                                              \
    X(ScaleXYAtPoint, (double sx, double sy, const skPoint& centre), (sx, sy, centre))                 \
    X(ScaleXYAtXYXY, (double sx, double sy, double cx, double cy), (sx, sy, cx, cy))                   \
    X(ScaleXY, (double sx, double sy), (sx, sy))                                                       \
    X(ScaleAt, (double factor, const skPoint& centre), (factor, centre))                               \
    X(ScaleAtXY, (double factor, double cx, double cy), (factor, cx, cy))                              \
    X(Scale, (double factor), (factor))                                                                \
    X(Transform, (const skMatrix2D& matrix), (matrix))                                                 \
    X(OffsetByPoint, (const skPoint& point), (point))                                                  \
    X(OffsetByVector, (const skPoint& vector), (vector))                                               \
    X(OffsetBackByPoint, (const skPoint& point), (point))                                              \
    X(OffsetBackByVector, (const skPoint& vector), (vector))                                           \
    X(MultiplyBy, (double factor), (factor))                                                           \
    X(DivideBy, (double divisor), (divisor))

// Joins the three lists into one, in the order moves, turns, scalings. X is the name of a macro
// with three parameters, and it is expanded once for each entry. The brackets around an entry's
// parameters and arguments keep their commas together, so that each group arrives as one macro
// argument. Nothing is put between the entries, so X must bring its own semicolon or body. A class
// that expands this list takes up a new entry by itself, and then needs a definition for it. The
// names are all different, so overriding one operation does not hide another.
#define TESSARO_SHAPE_GEOMETRY_OPS(X) TESSARO_SHAPE_MOVE_OPS(X) TESSARO_SHAPE_TURN_OPS(X) TESSARO_SHAPE_SCALE_OPS(X)

// Declarations inside a class body.
#define TESSARO_SHAPE_DECLARE_VIRTUAL(name, params, args) virtual void name params;
// Both declaring macros ignore args, which is there for an X that forwards the call: name args
// yields the call itself, such as MoveBy (dx, dy), just as name params yields the signature. With
// this macro the MoveBy entry becomes void MoveBy (double dx, double dy) override; and FlipX,
// whose groups are empty, becomes void FlipX () override. The override keyword makes the compiler
// reject an entry that has no matching virtual function in a base class. The access level is the
// one in force where the list is expanded, and skPoint and skMatrix2D must be declared before that
// place.
#define TESSARO_SHAPE_DECLARE_OVERRIDE(name, params, args) void name params override;
