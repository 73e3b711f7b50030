// A scene node's matrix: 16 floats row by row, element (row, col) at row * 4 + col.
#pragma once

#include "converter/scene/KorvathValues.h"

#include <array>

namespace korvath {

class Matrix44 {
public:
    Matrix44();  // identity
    Matrix44(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
             float m21, float m22, float m23, float m30, float m31, float m32, float m33);

    // Both raise the assertion message for a row or column above 3 (the row tested first).
    void Set(unsigned row, unsigned col, float value);
    float& At(unsigned row, unsigned col);
    float Get(unsigned row, unsigned col) const { return m[row * 4 + col]; }

    Matrix44& operator*=(const Matrix44& other);  // this = this x other
    // The upper-left 3 x 3 block times the vector as a column.
    Vector3 TransformDirection(const Vector3& v) const;

    static Matrix44 RotationX(float radians);
    static Matrix44 RotationY(float radians);
    static Matrix44 RotationZ(float radians);

    std::array<float, 16> m;
};

}  // namespace korvath
