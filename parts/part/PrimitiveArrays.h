// Visiting the drawing objects a master keeps in its arrays (symbols, area
// shapes, pick points, outline segments).
#pragma once

#include "core/skPrimitive.h"
#include "platform/classlib/ObArray.h"

// The object as a drawing object, or null. The run-time class is asked, not the compiler's type
// information: a part is drawn through its master's arrays, and a dynamic_cast compares type names
// across the libraries at every level of the class tree.
inline skPrimitive* AsPrimitive(CObject* object)
{
    return object && object->IsKindOf(RUNTIME_CLASS(skPrimitive)) ? static_cast<skPrimitive*>(object) : nullptr;
}

template <typename Visit>
void ForEachPrimitive(const CObArray& array, Visit visit)
{
    for (CObject* object : array)
        if (skPrimitive* primitive = AsPrimitive(object))
            visit(primitive);
}

// The first object for which the test answers true, or null.
template <typename Test>
skPrimitive* FindPrimitive(const CObArray& array, Test test)
{
    for (CObject* object : array)
        if (skPrimitive* primitive = AsPrimitive(object); primitive && test(primitive))
            return primitive;
    return nullptr;
}
