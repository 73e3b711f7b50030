// The attribute records of floor shapes: the base that every shape record
// derives from, and the rectangle's heights and thickness, each with a change
// flag (non-zero: the value is meant).
#pragma once

#include <cstdint>

class skShapeAttr
{
public:
    virtual ~skShapeAttr() = default;
    virtual skShapeAttr* Clone() const { return new skShapeAttr(*this); }
};

class skRectangleAttr : public skShapeAttr
{
public:
    skShapeAttr* Clone() const override { return new skRectangleAttr(*this); }

    double m_height = 0.0;
    std::int32_t m_heightValid = 0;
    double m_height2 = 0.0;
    std::int32_t m_height2Valid = 0;
    double m_thickness = 0.0;
    std::int32_t m_thicknessValid = 0;
};
