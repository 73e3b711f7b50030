/*
 * Does the vector arithmetic on x, y and z, with w left out of every length, product and
 * comparison. In this code w travels only with whole vectors: through Serialize, and through Set,
 * which SetValues, Clone and assignment all use. Length carries GetNormalized and DistanceTo, and
 * IsNotEqual is the plain opposite of IsEqual.
 */
#include "core/geometry/CVector.h"

#include "platform/classlib/Archive.h"

#include <cmath>

TESSARO_IMPLEMENT_SERIAL(CVector, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr double kVectorTolerance = 0.00001;
}

void CVector::Serialize(CArchive& ar)
{
    // Reading must keep the order of writing, since nothing in the stream tells one double from
    // the next.
    if (ar.IsStoring())
        ar << m_x << m_y << m_z << m_w;
    else
        ar >> m_x >> m_y >> m_z >> m_w;
}

double CVector::Length() const
{
    return std::sqrt(m_x * m_x + m_y * m_y + m_z * m_z);
}

CVector& CVector::GetNormalized(CVector& out) const
{
    // Taken before out is written, so out may be this very vector.
    const double length = Length();
    if (length == 0.0) {
        out.SetX(0.0);
        out.SetY(0.0);
        out.SetZ(0.0);
    } else {
        out.SetX(m_x / length);
        out.SetY(m_y / length);
        out.SetZ(m_z / length);
    }
    return out;
}

double CVector::DistanceTo(const CVector& other) const
{
    return (*this - other).Length();
}

void CVector::Set(double x, double y, double z, double w)
{
    m_x = x;
    m_y = y;
    m_z = z;
    m_w = w;
}

CVector& CVector::SetValues(double x, double y, double z, double w)
{
    Set(x, y, z, w);
    return *this;
}

CVector* CVector::Clone() const
{
    auto* copy = new CVector;
    copy->Set(m_x, m_y, m_z, m_w);
    return copy;
}

CVector& CVector::operator=(const CVector& other)
{
    if (this != &other)
        Set(other.m_x, other.m_y, other.m_z, other.m_w);
    return *this;
}

CVector CVector::operator+(const CVector& other) const
{
    return {m_x + other.m_x, m_y + other.m_y, m_z + other.m_z};
}

CVector CVector::operator+() const
{
    return {m_x, m_y, m_z};
}

CVector CVector::operator-(const CVector& other) const
{
    return {m_x - other.m_x, m_y - other.m_y, m_z - other.m_z};
}

CVector CVector::operator-() const
{
    return {-m_x, -m_y, -m_z};
}

CVector& CVector::operator+=(const CVector& other)
{
    m_x += other.m_x;
    m_y += other.m_y;
    m_z += other.m_z;
    return *this;
}

CVector& CVector::operator-=(const CVector& other)
{
    m_x -= other.m_x;
    m_y -= other.m_y;
    m_z -= other.m_z;
    return *this;
}

CVector& CVector::operator*=(double s)
{
    m_x *= s;
    m_y *= s;
    m_z *= s;
    return *this;
}

CVector& CVector::operator/=(double s)
{
    m_x /= s;
    m_y /= s;
    m_z /= s;
    return *this;
}

double CVector::Dot(const CVector& other) const
{
    return m_x * other.m_x + m_y * other.m_y + m_z * other.m_z;
}

CVector CVector::operator*(double s) const
{
    return {m_x * s, m_y * s, m_z * s};
}

CVector CVector::operator/(double s) const
{
    return {m_x / s, m_y / s, m_z / s};
}

CVector CVector::Cross(const CVector& other) const
{
    // The order of the operands matters, as swapping them flips the sign: (1, 0, 0) by (0, 1, 0)
    // gives (0, 0, 1).
    return {m_y * other.m_z - m_z * other.m_y,
            m_z * other.m_x - m_x * other.m_z,
            m_x * other.m_y - m_y * other.m_x};
}

bool CVector::IsEqual(const CVector& other) const
{
    // Not transitive: x values 0, 0.000008 and 0.000016 match pairwise in turn, but the first and
    // last do not. A NaN component makes the vectors unequal.
    return std::fabs(m_x - other.m_x) < kVectorTolerance
        && std::fabs(m_y - other.m_y) < kVectorTolerance
        && std::fabs(m_z - other.m_z) < kVectorTolerance;
}

bool CVector::IsNotEqual(const CVector& other) const
{
    return !IsEqual(other);
}
