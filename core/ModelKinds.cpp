#include "core/ModelKinds.h"

#include "core/skPrimitive.h"
#include "platform/classlib/Object.h"

#include <algorithm>
#include <string>

namespace ModelKind {

bool IsKindOfClass(const CObject* object, std::string_view className)
{
    if (!object)
        return false;
    const CRuntimeClass* wanted = CRuntimeClass::FromName(className);
    return wanted && object->IsKindOf(wanted);
}

bool IsOfKind(const skPrimitive* object, std::uint32_t id)
{
    if (!object)
        return false;
    const std::uint32_t own = object->GetKindId();
    const auto entry = std::find_if(Table.begin(), Table.end(), [own](const ClassKind& k) { return k.id == own; });
    for (const ClassKind* kind = entry == Table.end() ? nullptr : &*entry; kind; kind = Find(kind->baseName))
        if (kind->id == id)
            return true;
    return false;
}

} // namespace ModelKind
