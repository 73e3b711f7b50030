// A 4x4 matrix of doubles for the block-insertion transforms of the exchange
// formats. Element (r, c) is m[4r + c]; a point is a row vector multiplied from
// the left, so the translation sits in row 3.
#pragma once

#include "core/geometry/CVector.h"
#include "platform/classlib/Object.h"

class CMatrix : public CObject
{
    TESSARO_DECLARE_SERIAL(CMatrix)

public:
    CMatrix();
    CMatrix(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7,
            double m8, double m9, double m10, double m11, double m12, double m13, double m14, double m15);
    CMatrix(const CMatrix& other) = default;
    ~CMatrix() override = default;

    // m0 ... m15 as sixteen doubles in index order; no count, no version.
    void Serialize(CArchive& ar) override;

    // Row, column and element indexes run from 0 to 3; they are not checked.
    virtual void GetRow(int i, CVector& out) const;
    virtual void GetColumn(int i, CVector& out) const;
    virtual void GetDiagonal(CVector& out) const;
    virtual void GetScale(CVector& out) const;
    virtual double* GetData();
    // Gauss-Jordan inverse with full pivoting into out. A singular matrix gives
    // false and leaves out a copy of this matrix, never infinite or NaN entries.
    virtual bool GetInverse(CMatrix& out) const;
    // Inverse of a rotation plus translation; out's m3, m7, m11 and m15 stay.
    virtual void GetRigidInverse(CMatrix& out) const;
    virtual void GetTranspose(CMatrix& out) const;
    virtual void Set(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                     double m8, double m9, double m10, double m11, double m12, double m13, double m14,
                     double m15);
    virtual void SetRow(int i, const CVector& v);
    virtual void SetColumn(int i, const CVector& v);
    virtual void SetDiagonal(const CVector& v);
    virtual void MakeScale(const CVector& v);
    virtual void MakeTranslation(const CVector& v);
    // Rotation by angle (radians) about the axis. A zero axis leaves cos(angle) on the
    // diagonal of the rotation block and zero off it.
    virtual void MakeAxisRotation(double angle, const CVector& axis);
    virtual void SetIdentity();
    // A heap copy; the caller owns it.
    virtual CMatrix* Clone() const;
    virtual void SetFromArray(const double* values);
    virtual CMatrix& Assign(const CMatrix& other);
    virtual double& ElementAt(int r, int c);
    virtual double GetAt(int r, int c) const;
    // this = other x this: the result transforms as other does, then as this did.
    virtual CMatrix& MultiplyInPlace(const CMatrix& other);
    virtual CVector Transform(const CVector& v) const;
    // R = other x this: R transforms as other does, then as this does.
    virtual CMatrix Multiply(const CMatrix& other) const;
    // All sixteen within 0.00001 (strictly); IsNotEqual needs one beyond it (strictly),
    // so a difference of exactly 0.00001 is neither.
    virtual bool IsEqual(const CMatrix& other) const;
    virtual bool IsNotEqual(const CMatrix& other) const;

    CMatrix& operator=(const CMatrix& other) { return Assign(other); }

private:
    double m[16];
};
