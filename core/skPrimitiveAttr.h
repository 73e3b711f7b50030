// Base of the attribute records that the property dialogs and the multi-object
// changes hand to drawing objects; each class's record adds its value groups,
// each with an int32 valid flag.
#pragma once

#include "platform/classlib/Object.h"

class skPrimitiveAttr : public CObject
{
    TESSARO_DECLARE_DYNAMIC(skPrimitiveAttr)
public:
    skPrimitiveAttr() = default;
};
