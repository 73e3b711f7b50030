/*
 * Changes the schemas of a group of records and restores them when the override object goes out of
 * scope. The change is process-wide, so overrides that share a class must end in the reverse of
 * the order they began.
 */
#include "platform/classlib/SchemaOverride.h"

namespace platform::classlib {

SchemaOverride::SchemaOverride(std::initializer_list<const CRuntimeClass*> classes,
                               std::uint32_t schema)
{
    apply(classes, schema);
}

SchemaOverride::SchemaOverride(const std::vector<const CRuntimeClass*>& classes,
                               std::uint32_t schema)
{
    apply(classes, schema);
}

template <class Range>
void SchemaOverride::apply(const Range& classes, std::uint32_t schema)
{
    // Reserving first means the loop cannot fail on allocation with some schemas already changed,
    // when no destructor would run to restore them.
    m_saved.reserve(classes.size());
    for (const CRuntimeClass* runtimeClass : classes) {
        m_saved.emplace_back(runtimeClass, runtimeClass->GetSchema());
        runtimeClass->SetSchema(schema);
    }
}

SchemaOverride::~SchemaOverride()
{
    // In reverse, so a class named twice ends with its original schema.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
        it->first->SetSchema(it->second);
}

void ResetSchemas()
{
    for (const CRuntimeClass* runtimeClass : CRuntimeClass::RegisteredClasses())
        runtimeClass->SetSchema(runtimeClass->GetRegisteredSchema());
}

} // namespace platform::classlib
