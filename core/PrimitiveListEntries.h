// What the parts of the object list's code ask of one object.
#pragma once

#include "core/skGroup.h"
#include "core/skPrimitive.h"

// A group, or an object that belongs to none.
inline bool isTopLevel(const skPrimitive* object)
{
    return object->m_group == 0 || dynamic_cast<const skGroup*>(object);
}

inline skRect drawRect(const skPrimitive* object)
{
    skRect r;
    object->GetDrawRect(r);
    return r;
}
