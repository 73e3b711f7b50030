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

namespace {

// Kind IDs lie below this; each has the set of the IDs of its class and of every class it derives
// from (by the table), as bits, worked out when compiling: a test by name up the table costs a
// few hundred instructions, and select, paste and repair ask it of every object.
constexpr std::uint32_t kIdLimit = 64;

constexpr std::uint64_t ancestryOf(std::uint32_t own)
{
    const ClassKind* kind = nullptr;
    for (const ClassKind& entry : Table)
        if (entry.id == own) {
            kind = &entry;
            break;
        }
    std::uint64_t ids = 0;
    for (; kind; kind = Find(kind->baseName))
        ids |= std::uint64_t(1) << kind->id;
    return ids;
}

constexpr bool idsBelowLimit()
{
    for (const ClassKind& entry : Table)
        if (entry.id >= kIdLimit)
            return false;
    return true;
}
static_assert(idsBelowLimit());

constexpr std::array<std::uint64_t, kIdLimit> kAncestry = [] {
    std::array<std::uint64_t, kIdLimit> ancestry{};
    for (std::uint32_t id = 0; id < kIdLimit; ++id)
        ancestry[id] = ancestryOf(id);
    return ancestry;
}();

} // namespace

bool IsOfKind(const skPrimitive* object, std::uint32_t id)
{
    if (!object)
        return false;
    const std::uint32_t own = object->GetKindId();
    return own < kIdLimit && id < kIdLimit && ((kAncestry[own] >> id) & 1) != 0;
}

} // namespace ModelKind
