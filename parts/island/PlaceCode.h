// The place code of a part of an island pattern (which cells of a placed pattern get it, 0..8)
// and the kind of a boundary line of the registration preview (0 upper, 1 left, 2 lower,
// 3 right) are kept in the drawing object's first spare value, which copies carry along.
#pragma once

#include "core/skPrimitive.h"

#include <cstdint>

inline std::int32_t GetPlaceCode(const skPrimitive& object)
{
    return object.m_valueA;
}

inline void SetPlaceCode(skPrimitive& object, std::int32_t code)
{
    object.m_valueA = code;
}

// Computes and keeps the object's bounds (what a new copy of a pattern part needs before it
// joins a list).
inline void StoreBounds(skPrimitive& object)
{
    skRect bounds;
    object.CalcBounds(bounds, nullptr);
    object.SetBounds(bounds);
}
