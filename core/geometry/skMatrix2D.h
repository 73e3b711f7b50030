// A 2D affine matrix of the plan: (x, y) maps to (m0*x + m2*y + tx, m1*x + m3*y + ty).
// An operation that appends a transform makes the matrix apply its old mapping
// first and the named transform after it. Angles are radians.
#pragma once

#include "core/geometry/skPoint.h"

struct skMatrix2D
{
    double m0 = 1.0;
    double m1 = 0.0;
    double m2 = 0.0;
    double m3 = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    skMatrix2D() = default;
    skMatrix2D(double a0, double a1, double a2, double a3, double x, double y)
        : m0(a0), m1(a1), m2(a2), m3(a3), tx(x), ty(y) {}

    void TransformPoint(skPoint& dst, const skPoint& src) const;
    const skMatrix2D& TransformPointInPlace(skPoint& point) const;

    // Sets (does not append) the rotation about (cx, cy).
    void SetRotationAbout(double angle, double cx, double cy);
    void Rotate(double angle);
    void RotateAbout(double angle, double cx, double cy);
    void RotateCosSin(double c, double s);
    void RotateCosSinAbout(double c, double s, double cx, double cy);
    // Nothing when the two points are equal.
    void MirrorAboutLine(double x1, double y1, double x2, double y2);
    // Nothing when a = b = 0.
    void MirrorAboutLineABC(double a, double b, double c);
    void ScaleUniform(double s);
    void ScaleXY(double sx, double sy);
    void ScaleAbout(double sx, double sy, double cx, double cy);
    void Negate();
    // Nothing when v is exactly 0.
    void Divide(double v);
    // This becomes: this, then other.
    skMatrix2D& Concat(const skMatrix2D& other);
    // Nothing when the determinant is exactly 0.
    void Invert();
    // dst = the inverse and true; a singular src gives dst = src and false.
    static bool GetInverse(const skMatrix2D& src, skMatrix2D& dst);
    static skMatrix2D& Inverse(const skMatrix2D& src, skMatrix2D& dst);
};

// out = a, then b.
void MultiplyMatrix2D(skMatrix2D& out, const skMatrix2D& a, const skMatrix2D& b);

// a, then b.
inline skMatrix2D Then(const skMatrix2D& a, const skMatrix2D& b)
{
    skMatrix2D out;
    MultiplyMatrix2D(out, a, b);
    return out;
}
