/*
 * Vector arithmetic on x, y, z with a fourth component, w, carried alongside. Binary and unary
 * operators build their result through the constructor whose w defaults to 1, whereas the compound
 * ones change x, y, z in place. Distance and Normalize both rest on Length.
 */
#include "converter/scene/C3DVector.h"

#include "platform/classlib/Archive.h"

#include <cmath>

TESSARO_IMPLEMENT_SERIAL(C3DVector, CObject, VERSIONABLE_SCHEMA | 1)

void C3DVector::Serialize(CArchive& ar)
{
    for (float& f : m_v) {
        if (ar.IsStoring())
            ar << f;
        else
            ar >> f;
    }
}

float C3DVector::Length() const
{
    return std::sqrt(m_v[0] * m_v[0] + m_v[1] * m_v[1] + m_v[2] * m_v[2]);
}

void C3DVector::Normalize(C3DVector& result) const
{
    // Taken before the loop writes anything, so result may be this vector. The zero test below
    // avoids 0 / 0, which would give NaN.
    const float length = Length();
    for (int i = 0; i < 3; ++i)
        result.m_v[i] = length == 0 ? 0 : m_v[i] / length;
}

float C3DVector::Distance(const C3DVector& other) const
{
    // The difference carries w = 1, which does no harm here because Length ignores w.
    return (*this - other).Length();
}

void C3DVector::Set(float x, float y, float z, float w)
{
    m_v[0] = x;
    m_v[1] = y;
    m_v[2] = z;
    m_v[3] = w;
}

C3DVector& C3DVector::Assign(float x, float y, float z, float w)
{
    Set(x, y, z, w);
    return *this;
}

C3DVector& C3DVector::operator=(const C3DVector& other)
{
    if (this != &other)
        Set(other.m_v[0], other.m_v[1], other.m_v[2], other.m_v[3]);
    return *this;
}

C3DVector C3DVector::operator+(const C3DVector& o) const
{
    return {m_v[0] + o.m_v[0], m_v[1] + o.m_v[1], m_v[2] + o.m_v[2]};
}

C3DVector C3DVector::operator+() const
{
    // Not a plain copy: 1, 2, 3 with w = 0 comes back with w = 1.
    return {m_v[0], m_v[1], m_v[2]};
}

C3DVector C3DVector::operator-(const C3DVector& o) const
{
    return {m_v[0] - o.m_v[0], m_v[1] - o.m_v[1], m_v[2] - o.m_v[2]};
}

C3DVector C3DVector::operator-() const
{
    return {-m_v[0], -m_v[1], -m_v[2]};
}

C3DVector& C3DVector::operator+=(const C3DVector& o)
{
    for (int i = 0; i < 3; ++i)
        m_v[i] += o.m_v[i];
    return *this;
}

C3DVector& C3DVector::operator-=(const C3DVector& o)
{
    for (int i = 0; i < 3; ++i)
        m_v[i] -= o.m_v[i];
    return *this;
}

C3DVector& C3DVector::operator*=(float s)
{
    for (int i = 0; i < 3; ++i)
        m_v[i] *= s;
    return *this;
}

C3DVector& C3DVector::operator/=(float s)
{
    for (int i = 0; i < 3; ++i)
        m_v[i] /= s;
    return *this;
}

float C3DVector::Dot(const C3DVector& o) const
{
    return m_v[0] * o.m_v[0] + m_v[1] * o.m_v[1] + m_v[2] * o.m_v[2];
}

C3DVector C3DVector::operator*(float s) const
{
    return {m_v[0] * s, m_v[1] * s, m_v[2] * s};
}

C3DVector C3DVector::operator/(float s) const
{
    // A zero s is not caught here, unlike in Normalize, and gives infinities or NaN.
    return {m_v[0] / s, m_v[1] / s, m_v[2] / s};
}

C3DVector C3DVector::Cross(const C3DVector& o) const
{
    // The order of the operands sets the sign: 1, 0, 0 cross 0, 1, 0 is 0, 0, 1, and swapped it is
    // 0, 0, -1.
    return {m_v[1] * o.m_v[2] - m_v[2] * o.m_v[1], m_v[2] * o.m_v[0] - m_v[0] * o.m_v[2],
            m_v[0] * o.m_v[1] - m_v[1] * o.m_v[0]};
}

bool C3DVector::operator==(const C3DVector& o) const
{
    // The negated comparison makes a NaN component count as unequal.
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(m_v[i] - o.m_v[i]) < 0.00001f))
            return false;
    return true;
}
