// Visiting the drawing objects a master keeps in its arrays (symbols, area
// shapes, pick points, outline segments).
#pragma once

#include "core/skPrimitive.h"
#include "platform/classlib/ObArray.h"

template <typename Visit>
void ForEachPrimitive(const CObArray& array, Visit visit)
{
    for (CObject* object : array)
        if (auto* primitive = dynamic_cast<skPrimitive*>(object))
            visit(primitive);
}

// The first object for which the test answers true, or null.
template <typename Test>
skPrimitive* FindPrimitive(const CObArray& array, Test test)
{
    for (CObject* object : array)
        if (auto* primitive = dynamic_cast<skPrimitive*>(object); primitive && test(primitive))
            return primitive;
    return nullptr;
}
