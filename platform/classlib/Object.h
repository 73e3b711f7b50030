#pragma once

#include "platform/classlib/RuntimeClass.h"

class CArchive;

// Base of every class with a run-time class record.
class CObject
{
public:
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    // Stores or loads the object's own fields; the base has none.
    virtual void Serialize(CArchive& ar);

    static const CRuntimeClass* GetThisClass();

    bool IsKindOf(const CRuntimeClass* runtimeClass) const;
    bool IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};
