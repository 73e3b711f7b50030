/*
 * Supplies the root record, which has no base, factory or schema, and answers type questions
 * through the record of the object's dynamic class.
 */
#include "platform/classlib/Object.h"

const CRuntimeClass* CObject::GetThisClass()
{
    static const CRuntimeClass record("CObject", nullptr, nullptr, CRuntimeClass::kNoSchema);
    return &record;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return GetThisClass();
}

void CObject::Serialize(CArchive&)
{
}

bool CObject::IsKindOf(const CRuntimeClass* runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}
