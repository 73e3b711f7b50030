/*
 * Keeps a box as two corners exactly as they were given and sorts out low and high only when
 * asked. The size and the minimum and maximum queries therefore work for corners in any order.
 * ExtendTo is the step that stores a normalised box, and Union is built from two calls to it.
 */
#include "core/geometry/CDoubleRect.h"

#include "platform/classlib/Archive.h"

#include <algorithm>
#include <cmath>

TESSARO_IMPLEMENT_SERIAL(CDoubleRect, CObject, VERSIONABLE_SCHEMA | 1)

void CDoubleRect::Serialize(CArchive& ar)
{
    m_corner1.Serialize(ar);
    m_corner2.Serialize(ar);
}

void CDoubleRect::GetCorner1(CVector& out) const
{
    out = m_corner1;
}

void CDoubleRect::GetCorner2(CVector& out) const
{
    out = m_corner2;
}

double CDoubleRect::Width() const
{
    return std::fabs(m_corner1.GetX() - m_corner2.GetX());
}

double CDoubleRect::Height() const
{
    return std::fabs(m_corner1.GetY() - m_corner2.GetY());
}

double CDoubleRect::Depth() const
{
    return std::fabs(m_corner1.GetZ() - m_corner2.GetZ());
}

double CDoubleRect::MinX() const
{
    return std::min(m_corner1.GetX(), m_corner2.GetX());
}

double CDoubleRect::MaxX() const
{
    return std::max(m_corner1.GetX(), m_corner2.GetX());
}

double CDoubleRect::MinY() const
{
    return std::min(m_corner1.GetY(), m_corner2.GetY());
}

double CDoubleRect::MaxY() const
{
    return std::max(m_corner1.GetY(), m_corner2.GetY());
}

double CDoubleRect::MinZ() const
{
    return m_corner2.GetZ() < m_corner1.GetZ() ? m_corner2.GetZ() : m_corner1.GetZ();
}

double CDoubleRect::MaxZ() const
{
    return m_corner2.GetZ() < m_corner1.GetZ() ? m_corner1.GetZ() : m_corner2.GetZ();
}

// A box that is flat along one axis but has size along another is not empty, since the whole
// difference vector is compared with the default vector.
bool CDoubleRect::IsEmpty() const
{
    return (m_corner1 - m_corner2).IsEqual(CVector());
}

void CDoubleRect::Set(const CVector& corner1, const CVector& corner2)
{
    m_corner1 = corner1;
    m_corner2 = corner2;
}

void CDoubleRect::SetCorner1(const CVector& corner)
{
    m_corner1 = corner;
}

void CDoubleRect::SetCorner2(const CVector& corner)
{
    m_corner2 = corner;
}

// An empty box still counts as a point here: uniting with a default box pulls in the origin.
void CDoubleRect::Union(const CDoubleRect& other)
{
    ExtendTo(other.m_corner1);
    ExtendTo(other.m_corner2);
}

void CDoubleRect::ExtendTo(const CVector& v)
{
    // Both new corners are complete before Set() overwrites the old ones, so v may be a corner of
    // this same box. The order of the arguments matters for NaN: std::min and std::max return the
    // first one when the comparison fails, so a NaN coordinate in v leaves that axis unchanged.
    const CVector low(std::min(MinX(), v.GetX()), std::min(MinY(), v.GetY()), std::min(MinZ(), v.GetZ()));
    const CVector high(std::max(MaxX(), v.GetX()), std::max(MaxY(), v.GetY()), std::max(MaxZ(), v.GetZ()));
    // Corner 1 now holds the minima and corner 2 the maxima: corners (5, 0, 0) and (1, 2, 0)
    // extended to (3, 4, 0) become (1, 0, 0) and (5, 4, 0).
    Set(low, high);
}

CDoubleRect& CDoubleRect::operator=(const CDoubleRect& other)
{
    if (this != &other)
        Set(other.m_corner1, other.m_corner2);
    return *this;
}
