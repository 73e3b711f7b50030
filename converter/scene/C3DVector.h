// The homogeneous 3D vector of the conversion (row-vector convention with C3DMatrix).
// Operations that make a new vector from x, y, z give it w = 1; compound ones keep w;
// lengths and products use x, y, z only. Archived as x, y, z, w, schema 1.
#pragma once

#include "platform/classlib/Object.h"

class C3DVector : public CObject {
    TESSARO_DECLARE_SERIAL(C3DVector)
public:
    C3DVector() = default;
    C3DVector(float x, float y, float z, float w = 1) : m_v{x, y, z, w} {}
    C3DVector(const C3DVector& other) : CObject(), m_v{other.m_v[0], other.m_v[1], other.m_v[2], other.m_v[3]} {}
    void Serialize(CArchive& ar) override;

    virtual void SetX(float v) { m_v[0] = v; }
    virtual float GetX() const { return m_v[0]; }
    virtual void SetY(float v) { m_v[1] = v; }
    virtual float GetY() const { return m_v[1]; }
    virtual void SetZ(float v) { m_v[2] = v; }
    virtual float GetZ() const { return m_v[2]; }
    virtual void SetW(float v) { m_v[3] = v; }
    virtual float GetW() const { return m_v[3]; }
    virtual float Length() const;
    // result x, y, z = this / length (0, 0, 0 for a zero length); the result's w unchanged.
    virtual void Normalize(C3DVector& result) const;
    virtual float Distance(const C3DVector& other) const;
    virtual float* GetData() { return m_v; }
    virtual void Set(float x, float y, float z, float w);
    virtual C3DVector& Assign(float x, float y, float z, float w);
    virtual C3DVector* Clone() const { return new C3DVector(*this); }
    virtual C3DVector& operator=(const C3DVector& other);
    virtual C3DVector operator+(const C3DVector& other) const;
    virtual C3DVector operator+() const;
    virtual C3DVector operator-(const C3DVector& other) const;
    virtual C3DVector operator-() const;
    virtual C3DVector& operator+=(const C3DVector& other);
    virtual C3DVector& operator-=(const C3DVector& other);
    virtual C3DVector& operator*=(float s);
    virtual C3DVector& operator/=(float s);
    virtual float Dot(const C3DVector& other) const;
    virtual C3DVector operator*(float s) const;
    virtual C3DVector operator/(float s) const;
    virtual C3DVector Cross(const C3DVector& other) const;
    // x, y and z each within 0.00001; w is ignored.
    virtual bool operator==(const C3DVector& other) const;
    virtual bool operator!=(const C3DVector& other) const { return !(*this == other); }

private:
    float m_v[4] = {0, 0, 0, 1};
};
