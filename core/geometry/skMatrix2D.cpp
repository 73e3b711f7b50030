/*
 * Applies, combines and inverts affine matrices held as six coefficients. Rotations and mirrorings
 * build a second matrix and append it through Concat, which hands the product to MultiplyMatrix2D;
 * scalings and centre corrections change the coefficients directly. An appended transform acts
 * last, so the order of calls matters: turning and then scaling unevenly differs from the reverse.
 */
#include "core/geometry/skMatrix2D.h"

#include <cmath>

void skMatrix2D::TransformPoint(skPoint& dst, const skPoint& src) const
{
    const skPoint p = src; // dst may be src
    dst.x = m0 * p.x + m2 * p.y + tx;
    dst.y = m1 * p.x + m3 * p.y + ty;
}

// Returns the matrix, not the point, so that calls can be chained over several points.
const skMatrix2D& skMatrix2D::TransformPointInPlace(skPoint& point) const
{
    TransformPoint(point, point);
    return *this;
}

void skMatrix2D::SetRotationAbout(double angle, double cx, double cy)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    *this = skMatrix2D(c, s, -s, c, (1.0 - c) * cx + s * cy, (1.0 - c) * cy - s * cx);
}

void skMatrix2D::Rotate(double angle)
{
    RotateCosSin(std::cos(angle), std::sin(angle));
}

void skMatrix2D::RotateAbout(double angle, double cx, double cy)
{
    RotateCosSinAbout(std::cos(angle), std::sin(angle), cx, cy);
}

// c and s must satisfy c*c + s*s = 1, or the matrix scales as well as turns.
void skMatrix2D::RotateCosSin(double c, double s)
{
    Concat(skMatrix2D(c, s, -s, c, 0.0, 0.0));
}

void skMatrix2D::RotateCosSinAbout(double c, double s, double cx, double cy)
{
    // The plain rotation comes first; adding the centre minus its rotated image then holds the
    // centre still. A quarter turn about (1, 0) adds (1, -1): (2, 0) goes to (0, 2), then to (1,
    // 1).
    RotateCosSin(c, s);
    tx += (1.0 - c) * cx + s * cy;
    ty += (1.0 - c) * cy - s * cx;
}

void skMatrix2D::MirrorAboutLine(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // The squared length, so p / l and q / l need no square root. For the line through (1, 0) and
    // (1, 1), p = -1, q = 0 and k = 1, so x maps to 2 - x.
    const double l = dx * dx + dy * dy;
    if (l == 0.0)
        return;
    const double p = dx * dx - dy * dy;
    const double q = 2.0 * dx * dy;
    const double k = x1 * dy - y1 * dx;
    Concat(skMatrix2D(p / l, q / l, q / l, -p / l, 2.0 * dy * k / l, -2.0 * dx * k / l));
}

// The line is a*x + b*y + c = 0; its coefficients need no normalising, as every term is divided by
// l.
void skMatrix2D::MirrorAboutLineABC(double a, double b, double c)
{
    const double l = a * a + b * b;
    if (l == 0.0)
        return;
    Concat(skMatrix2D((b * b - a * a) / l, -2.0 * a * b / l, -2.0 * a * b / l, (a * a - b * b) / l,
                      -2.0 * a * c / l, -2.0 * b * c / l));
}

// The translation is scaled too, because the scaling follows the old mapping and acts about the
// origin.
void skMatrix2D::ScaleUniform(double s)
{
    m0 *= s;
    m1 *= s;
    m2 *= s;
    m3 *= s;
    tx *= s;
    ty *= s;
}

void skMatrix2D::ScaleXY(double sx, double sy)
{
    m0 *= sx;
    m2 *= sx;
    tx *= sx;
    m1 *= sy;
    m3 *= sy;
    ty *= sy;
}

void skMatrix2D::ScaleAbout(double sx, double sy, double cx, double cy)
{
    // Must precede the correction, which is not to be scaled itself: sx = 2 and cx = 3 add -3, and
    // x = 3 stays at 6 - 3 = 3.
    ScaleXY(sx, sy);
    tx += (1.0 - sx) * cx;
    ty += (1.0 - sy) * cy;
}

void skMatrix2D::Negate()
{
    ScaleUniform(-1.0);
}

void skMatrix2D::Divide(double v)
{
    if (v == 0.0)
        return;
    m0 /= v;
    m1 /= v;
    m2 /= v;
    m3 /= v;
    tx /= v;
    ty /= v;
}

skMatrix2D& skMatrix2D::Concat(const skMatrix2D& other)
{
    MultiplyMatrix2D(*this, *this, other);
    return *this;
}

void skMatrix2D::Invert()
{
    const double det = m0 * m3 - m1 * m2;
    if (det == 0.0)
        return;
    *this = skMatrix2D(m3 / det, -m1 / det, -m2 / det, m0 / det, (m2 * ty - m3 * tx) / det,
                       (m1 * tx - m0 * ty) / det);
}

bool skMatrix2D::GetInverse(const skMatrix2D& src, skMatrix2D& dst)
{
    // Copied before the test, so dst equals src when there is no inverse; dst may be src itself.
    dst = src;
    if (src.m0 * src.m3 - src.m1 * src.m2 == 0.0)
        return false;
    dst.Invert();
    return true;
}

skMatrix2D& skMatrix2D::Inverse(const skMatrix2D& src, skMatrix2D& dst)
{
    GetInverse(src, dst);
    return dst;
}

void MultiplyMatrix2D(skMatrix2D& out, const skMatrix2D& a, const skMatrix2D& b)
{
    // out may be a or b.
    const skMatrix2D m = a;
    // Concat passes the same matrix as out and a, so both operands are copied before out is
    // written.
    const skMatrix2D n = b;
    out = skMatrix2D(n.m0 * m.m0 + n.m2 * m.m1, n.m1 * m.m0 + n.m3 * m.m1, n.m0 * m.m2 + n.m2 * m.m3,
                     n.m1 * m.m2 + n.m3 * m.m3, n.m0 * m.tx + n.m2 * m.ty + n.tx,
                     n.m1 * m.tx + n.m3 * m.ty + n.ty);
}
