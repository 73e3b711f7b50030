/*
 * Keeps a process-wide map from class name to record, which each record enters in its own
 * constructor. Lookups by name go through that map, while questions about ancestry follow the base
 * pointers and need no lock. The mutex guards only the map; the schema in force is an atomic
 * inside each record.
 */
#include "platform/classlib/RuntimeClass.h"

#include <QtGlobal>

#include <map>
#include <mutex>
#include <string>

namespace {

struct Registry
{
    std::mutex mutex;
    // The transparent std::less<> lets FromName search with a string_view without building a
    // std::string.
    std::map<std::string, const CRuntimeClass*, std::less<>> byName;
};

// Built on first use, so records made during static initialisation of any
// translation unit find it ready.
Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

CRuntimeClass::CRuntimeClass(const char* className, const CRuntimeClass* baseClass,
                             Factory factory, std::uint32_t schema)
    : m_lpszClassName(className)
    , m_pBaseClass(baseClass)
    , m_pfnCreateObject(factory)
    , m_wRegisteredSchema(schema)
    , m_wSchema(schema)
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    const auto [it, inserted] = reg.byName.emplace(className, this);
    // Two classes of one name would make archives ambiguous: a build fault.
    if (!inserted && it->second != this)
        qFatal("run-time class %s is registered twice", className);
}

std::uint16_t CRuntimeClass::GetSchemaNumber() const
{
    // The flag is cleared before narrowing: VERSIONABLE_SCHEMA | 25 gives 25.
    return static_cast<std::uint16_t>(GetSchema() & ~VERSIONABLE_SCHEMA);
}

bool CRuntimeClass::IsSerializable() const
{
    return m_pfnCreateObject != nullptr && GetSchemaNumber() != kNoSchema;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* baseClass) const
{
    // The walk starts at this record, so a class counts as derived from itself; a null argument
    // gives false.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == baseClass)
            return true;
    }
    return false;
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view className)
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    const auto it = reg.byName.find(className);
    return it == reg.byName.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(std::string_view className)
{
    // FromName has released the mutex by the time the factory runs, so a factory may build further
    // records, whose constructors take the same lock.
    const CRuntimeClass* runtimeClass = FromName(className);
    return runtimeClass ? runtimeClass->CreateObject() : nullptr;
}

std::vector<const CRuntimeClass*> CRuntimeClass::RegisteredClasses()
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    std::vector<const CRuntimeClass*> classes;
    classes.reserve(reg.byName.size());
    for (const auto& entry : reg.byName)
        classes.push_back(entry.second);
    return classes;
}
