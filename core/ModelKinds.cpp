#include "core/ModelKinds.h"

#include "platform/classlib/Object.h"

#include <string>

namespace ModelKind {

bool IsKindOfClass(const CObject* object, std::string_view className)
{
    if (!object)
        return false;
    const CRuntimeClass* wanted = CRuntimeClass::FromName(className);
    return wanted && object->IsKindOf(wanted);
}

} // namespace ModelKind
