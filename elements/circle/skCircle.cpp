/*
 * Supplies the ellipse's copying, kind codes and bounds.
 */
#include "elements/circle/skCircle.h"

TESSARO_IMPLEMENT_SERIAL(skCircle, skPrimitive, VERSIONABLE_SCHEMA | 25)

skCircle::skCircle(const skCircle& other)
    : skPositionPrimitive(other), m_width(other.m_width), m_height(other.m_height)
{
    m_x = other.m_x;
    m_y = other.m_y;
}

skPrimitive* skCircle::Clone() const { return new skCircle(*this); }

// The size and matrix play no part: a 200 by 100 ellipse at (50, 60) gives (50, 60, 50, 60).
void skCircle::CalcBounds(skRect& out, const skMatrix2D*) { out = skRect(m_x, m_y, m_x, m_y); }

std::uint32_t skCircle::GetKindMask() const { return ModelKind::MaskCircle; }

std::uint32_t skCircle::GetKindId() const { return ModelKind::IdCircle; }
