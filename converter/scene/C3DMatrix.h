// The conversion's 4 x 4 matrix, row-vector convention (a point is v x M, a translation
// lives in row 3), single precision. Archived as its 16 floats row by row, schema 1.
// Row, column and element indexes are 0..3 and not checked.
#pragma once

#include "converter/scene/C3DVector.h"

class C3DMatrix : public CObject {
    TESSARO_DECLARE_SERIAL(C3DMatrix)
public:
    C3DMatrix() { SetIdentity(); }
    C3DMatrix(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
              float m21, float m22, float m23, float m30, float m31, float m32, float m33);
    C3DMatrix(const C3DMatrix& other) : CObject() { SetFromArray(other.m); }
    void Serialize(CArchive& ar) override;

    virtual void GetRow(int i, C3DVector& v) const;
    virtual void GetColumn(int i, C3DVector& v) const;
    virtual void GetDiagonal(C3DVector& v) const;
    virtual void GetScale(C3DVector& v) const;
    virtual float* GetData() { return m; }
    // Gauss-Jordan with full pivoting; a singular matrix gives non-finite elements and a
    // debug text, no failure.
    virtual void Inverse(C3DMatrix& result) const;
    // For rotation and translation only; the result's fourth column is left as it was.
    virtual void InverseRigid(C3DMatrix& result) const;
    virtual void Transpose(C3DMatrix& result) const;
    virtual void Set(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                     float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33);
    virtual void SetRow(int i, const C3DVector& v);
    virtual void SetColumn(int i, const C3DVector& v);
    virtual void SetDiagonal(const C3DVector& v);
    virtual void SetScaling(const C3DVector& v);
    virtual void SetTranslation(const C3DVector& v);
    // Rotation by the angle (radians) about the axis, for row vectors.
    virtual void SetRotation(float angle, const C3DVector& axis);
    virtual void SetIdentity();
    virtual C3DMatrix* Clone() const { return new C3DMatrix(*this); }
    virtual void SetFromArray(const float* values);
    virtual C3DMatrix& operator=(const C3DMatrix& other);
    virtual float* ElementAddress(int r, int c) { return &m[r * 4 + c]; }
    virtual float Get(int r, int c) const { return m[r * 4 + c]; }
    virtual void PreMultiply(const C3DMatrix& other);  // this = other x this
    virtual C3DVector Transform(const C3DVector& v) const;  // v x M, all four components
    virtual C3DMatrix Multiply(const C3DMatrix& other) const;  // other x this
    // Every element within 0.00001 / some element beyond it.
    virtual bool operator==(const C3DMatrix& other) const;
    virtual bool operator!=(const C3DMatrix& other) const;

private:
    float m[16];
};
