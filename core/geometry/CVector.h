// A four-component vector of doubles (x, y, z and a homogeneous w), as the
// exchange formats carry points and directions.
#pragma once

#include "platform/classlib/Object.h"

class CVector : public CObject
{
    TESSARO_DECLARE_SERIAL(CVector)

public:
    CVector() = default;
    CVector(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}
    CVector(const CVector& other) = default;
    ~CVector() override = default;

    // x, y, z and w as four doubles; no count, no version.
    void Serialize(CArchive& ar) override;

    virtual void SetX(double value) { m_x = value; }
    virtual double GetX() const { return m_x; }
    virtual void SetY(double value) { m_y = value; }
    virtual double GetY() const { return m_y; }
    virtual void SetZ(double value) { m_z = value; }
    virtual double GetZ() const { return m_z; }
    virtual void SetW(double value) { m_w = value; }
    virtual double GetW() const { return m_w; }

    virtual double Length() const;
    // Unit vector of x, y, z into out; a zero vector gives (0, 0, 0). out's w stays.
    virtual CVector& GetNormalized(CVector& out) const;
    virtual double DistanceTo(const CVector& other) const;
    virtual void Set(double x, double y, double z, double w);
    virtual CVector& SetValues(double x, double y, double z, double w);
    // A heap copy of all four components; the caller owns it.
    virtual CVector* Clone() const;
    virtual CVector& operator=(const CVector& other);

    // Operations that build a new vector give it w = 1; the in-place ones keep w.
    virtual CVector operator+(const CVector& other) const;
    virtual CVector operator+() const;
    virtual CVector operator-(const CVector& other) const;
    virtual CVector operator-() const;
    virtual CVector& operator+=(const CVector& other);
    virtual CVector& operator-=(const CVector& other);
    virtual CVector& operator*=(double s);
    virtual CVector& operator/=(double s);
    virtual double Dot(const CVector& other) const;
    virtual CVector operator*(double s) const;
    virtual CVector operator/(double s) const;
    virtual CVector Cross(const CVector& other) const;
    // x, y and z each within 0.00001; w is not compared.
    virtual bool IsEqual(const CVector& other) const;
    virtual bool IsNotEqual(const CVector& other) const;

private:
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
    double m_w = 1.0;
};
