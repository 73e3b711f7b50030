/*
 * Builds and combines node matrices for column vectors. The rotation factories return matrices
 * that TransformDirection applies from the left, and operator*= puts its argument on the right, so
 * in a product the right-hand factor acts on a vector first. Set and At check their indices before
 * they touch the array.
 */
#include "converter/scene/Matrix44.h"

#include "converter/scene/KorvathException.h"

#include <cmath>

namespace korvath {

Matrix44::Matrix44() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

Matrix44::Matrix44(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
                   float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : m{m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33}
{
}

void Matrix44::Set(unsigned row, unsigned col, float value)
{
    if (!(row < 4))
        ThrowAssertion("row < 4", ".\\Matrix44", 287);
    if (!(col < 4))
        ThrowAssertion("col < 4", ".\\Matrix44", 288);
    m[row * 4 + col] = value;
}

float& Matrix44::At(unsigned row, unsigned col)
{
    if (!(row < 4))
        ThrowAssertion("row < 4", ".\\Matrix44", 305);
    if (!(col < 4))
        ThrowAssertion("col < 4", ".\\Matrix44", 306);
    return m[row * 4 + col];
}

Matrix44& Matrix44::operator*=(const Matrix44& other)
{
    // The product is gathered apart, because elements of m are still read after the first results
    // are known; this also keeps m *= m correct.
    std::array<float, 16> r{};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m[row * 4 + k] * other.m[k * 4 + col];
            r[row * 4 + col] = sum;
        }
    m = r;
    return *this;
}

Vector3 Matrix44::TransformDirection(const Vector3& v) const
{
    // Elements 3, 7 and 11 are left out, so an offset in the fourth column does not move a
    // direction.
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
            m[8] * v.x + m[9] * v.y + m[10] * v.z};
}

Matrix44 Matrix44::RotationX(float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    // A positive angle turns y towards z: a quarter turn takes (0, 1, 0) to about (0, 0, 1).
    return {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
}

Matrix44 Matrix44::RotationY(float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    // Here z turns towards x, hence the minus sign in the lower row.
    return {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
}

Matrix44 Matrix44::RotationZ(float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    return {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

}  // namespace korvath
