/*
 * Builds, combines, inverts, compares and archives 4 x 4 matrices. The scaling, translation and
 * rotation setters start from SetIdentity and then overwrite just the elements they need. Some
 * methods write into an object the caller passes in, others return a new one. Inverse serves any
 * invertible matrix, while InverseRigid is the short way for rotation plus translation.
 */
#include "converter/scene/C3DMatrix.h"

#include "platform/classlib/Archive.h"

#include <QDebug>

#include <cmath>
#include <utility>

TESSARO_IMPLEMENT_SERIAL(C3DMatrix, CObject, VERSIONABLE_SCHEMA | 1)

C3DMatrix::C3DMatrix(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                     float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
{
    Set(m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33);
}

void C3DMatrix::Serialize(CArchive& ar)
{
    for (float& f : m) {
        if (ar.IsStoring())
            ar << f;
        else
            ar >> f;
    }
}

void C3DMatrix::GetRow(int i, C3DVector& v) const
{
    v.Set(m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]);
}

void C3DMatrix::GetColumn(int i, C3DVector& v) const
{
    v.Set(m[i], m[4 + i], m[8 + i], m[12 + i]);
}

void C3DMatrix::GetDiagonal(C3DVector& v) const
{
    v.Set(m[0], m[5], m[10], m[15]);
}

void C3DMatrix::GetScale(C3DVector& v) const
{
    // The scale of an axis is the length of its row's first three elements: 0, 3, 4 gives 5. A
    // length has no sign, so mirroring is lost.
    const auto length = [this](int r) {
        return std::sqrt(m[r * 4] * m[r * 4] + m[r * 4 + 1] * m[r * 4 + 1] + m[r * 4 + 2] * m[r * 4 + 2]);
    };
    v.SetX(length(0));
    v.SetY(length(1));
    v.SetZ(length(2));
}

void C3DMatrix::Inverse(C3DMatrix& result) const
{
    // Elimination runs in place on this copy, so result may also be this matrix itself.
    result = *this;
    float* a = result.m;
    int pivots[4] = {0, 0, 0, 0};
    int rows[4] = {0, 0, 0, 0};
    int cols[4] = {0, 0, 0, 0};
    for (int step = 0; step < 4; ++step) {
        float largest = 0;
        int row = 0, col = 0;
        // Finds the largest absolute value among the rows and columns that have had no pivot yet.
        // The >= accepts zeros too, so a singular matrix still yields a position.
        for (int r = 0; r < 4; ++r) {
            if (pivots[r] == 1)
                continue;
            for (int c = 0; c < 4; ++c) {
                if (pivots[c] == 0) {
                    if (std::fabs(a[r * 4 + c]) >= largest) {
                        largest = std::fabs(a[r * 4 + c]);
                        row = r;
                        col = c;
                    }
                } else if (pivots[c] > 1) {
                    qDebug().noquote() << "Inverse, Gauss-Jordan elimination: Singular Matrix-1\r\n";
                }
            }
        }
        ++pivots[col];
        // Brings the pivot onto the diagonal; rows and cols remember the swap for the last loop.
        if (row != col)
            for (int c = 0; c < 4; ++c)
                std::swap(a[row * 4 + c], a[col * 4 + c]);
        rows[step] = row;
        cols[step] = col;
        if (a[col * 4 + col] == 0)
            qDebug().noquote() << "Inverse, Gauss-Jordan elimination: Singular Matrix-2\r\n";
        const float reciprocal = 1.0f / a[col * 4 + col];
        // The inverse grows in the place of the eliminated column: with a pivot of 4, the 1 set
        // here becomes 0.25 after scaling.
        a[col * 4 + col] = 1;
        for (int c = 0; c < 4; ++c)
            a[col * 4 + c] *= reciprocal;
        for (int r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            // Must be saved before the element is cleared; with factor 2 and that 0.25, the
            // cleared place ends as -0.5.
            const float factor = a[r * 4 + col];
            a[r * 4 + col] = 0;
            for (int c = 0; c < 4; ++c)
                a[r * 4 + c] -= a[col * 4 + c] * factor;
        }
    }
    // Rows swapped in the source mean columns swapped in the inverse, undone last swap first.
    for (int step = 3; step >= 0; --step)
        if (rows[step] != cols[step])
            for (int r = 0; r < 4; ++r)
                std::swap(a[r * 4 + rows[step]], a[r * 4 + cols[step]]);
}

void C3DMatrix::InverseRigid(C3DMatrix& result) const
{
    // A rotation's inverse is its transpose. Elements are read while result is written, so result
    // must be another matrix.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.m[r * 4 + c] = m[c * 4 + r];
    // The old translation, negated and turned by the transposed rotation: a quarter turn about z
    // with translation 5, 0, 0 gives 0, 5, 0.
    for (int j = 0; j < 3; ++j)
        result.m[12 + j] = -(m[12] * m[j * 4] + m[13] * m[j * 4 + 1] + m[14] * m[j * 4 + 2]);
}

void C3DMatrix::Transpose(C3DMatrix& result) const
{
    // The temporary array lets result be this matrix.
    float t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t[r * 4 + c] = m[c * 4 + r];
    result.SetFromArray(t);
}

void C3DMatrix::Set(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                    float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
{
    const float values[16] = {m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33};
    SetFromArray(values);
}

void C3DMatrix::SetRow(int i, const C3DVector& v)
{
    m[i * 4] = v.GetX();
    m[i * 4 + 1] = v.GetY();
    m[i * 4 + 2] = v.GetZ();
    m[i * 4 + 3] = v.GetW();
}

void C3DMatrix::SetColumn(int i, const C3DVector& v)
{
    m[i] = v.GetX();
    m[4 + i] = v.GetY();
    m[8 + i] = v.GetZ();
    m[12 + i] = v.GetW();
}

void C3DMatrix::SetDiagonal(const C3DVector& v)
{
    m[0] = v.GetX();
    m[5] = v.GetY();
    m[10] = v.GetZ();
    m[15] = v.GetW();
}

void C3DMatrix::SetScaling(const C3DVector& v)
{
    SetIdentity();
    SetDiagonal(v);
}

void C3DMatrix::SetTranslation(const C3DVector& v)
{
    SetIdentity();
    // The row takes v's w too, into m[15], so a plain translation needs w = 1.
    SetRow(3, v);
}

void C3DMatrix::SetRotation(float angle, const C3DVector& axis)
{
    SetIdentity();
    C3DVector n;
    // The formulas need a unit axis. A zero axis stays 0, 0, 0 and leaves cos(angle) on the
    // diagonal, which is no rotation.
    axis.Normalize(n);
    const float x = n.GetX(), y = n.GetY(), z = n.GetZ();
    const float s = std::sin(angle), c = std::cos(angle), t = 1 - c;
    m[0] = c + x * x * t;
    m[1] = x * y * t + z * s;
    m[2] = x * z * t - y * s;
    m[4] = x * y * t - z * s;
    m[5] = c + y * y * t;
    m[6] = y * z * t + x * s;
    m[8] = x * z * t + y * s;
    m[9] = y * z * t - x * s;
    m[10] = c + z * z * t;
}

void C3DMatrix::SetIdentity()
{
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

void C3DMatrix::SetFromArray(const float* values)
{
    for (int i = 0; i < 16; ++i)
        m[i] = values[i];
}

C3DMatrix& C3DMatrix::operator=(const C3DMatrix& other)
{
    if (this != &other)
        SetFromArray(other.m);
    return *this;
}

void C3DMatrix::PreMultiply(const C3DMatrix& other)
{
    *this = Multiply(other);
}

C3DVector C3DMatrix::Transform(const C3DVector& v) const
{
    float out[4];
    // With w = 1 row 3 is added as the translation, with w = 0 it drops out. No division by w
    // follows.
    for (int j = 0; j < 4; ++j)
        out[j] = v.GetX() * m[j] + v.GetY() * m[4 + j] + v.GetZ() * m[8 + j] + v.GetW() * m[12 + j];
    return {out[0], out[1], out[2], out[3]};
}

C3DMatrix C3DMatrix::Multiply(const C3DMatrix& other) const
{
    // A separate matrix keeps the factors intact while sums are formed, even when other is this
    // matrix. For row vectors, other acts first.
    C3DMatrix r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += other.m[row * 4 + k] * m[k * 4 + col];
            r.m[row * 4 + col] = sum;
        }
    return r;
}

bool C3DMatrix::operator==(const C3DMatrix& other) const
{
    // Written as a negated "less than" so that a NaN element makes the matrices unequal.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(m[i] - other.m[i]) < 0.00001f))
            return false;
    return true;
}

bool C3DMatrix::operator!=(const C3DMatrix& other) const
{
    // Not the negation of ==: a NaN difference fails this test as well, so both operators then
    // return false.
    for (int i = 0; i < 16; ++i)
        if (std::fabs(m[i] - other.m[i]) > 0.00001f)
            return true;
    return false;
}
