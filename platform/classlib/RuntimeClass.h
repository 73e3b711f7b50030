#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

class CObject;

// Top bit of a schema number: objects written under another schema of the
// class are still handed to the class's Serialize, which asks the archive for
// the schema it found (CArchive::GetObjectSchema).
inline constexpr std::uint32_t VERSIONABLE_SCHEMA = 0x80000000u;

// The record of a run-time class: its name (the name written into archives),
// its base, its factory and its schema number. Records are made by the
// TESSARO_IMPLEMENT_* macros as function-local statics and enter the registry
// when they are first built, so no static-initialisation order matters.
class CRuntimeClass
{
public:
    using Factory = CObject* (*)();
    // The schema of a class that cannot be archived.
    static constexpr std::uint32_t kNoSchema = 0xFFFF;

    CRuntimeClass(const char* className, const CRuntimeClass* baseClass, Factory factory,
                  std::uint32_t schema);
    CRuntimeClass(const CRuntimeClass&) = delete;
    CRuntimeClass& operator=(const CRuntimeClass&) = delete;

    const char* GetClassName() const { return m_lpszClassName; }
    const CRuntimeClass* GetBaseClass() const { return m_pBaseClass; }

    // The schema in force, VERSIONABLE_SCHEMA included; process-wide and
    // changeable (the save formats rewrite it, SchemaOverride restores it).
    std::uint32_t GetSchema() const { return m_wSchema.load(std::memory_order_relaxed); }
    // The schema is process-wide state kept in the record, not part of the
    // class's identity, so it can be changed through the const records that
    // RUNTIME_CLASS hands out.
    void SetSchema(std::uint32_t schema) const
    {
        m_wSchema.store(schema, std::memory_order_relaxed);
    }
    std::uint32_t GetRegisteredSchema() const { return m_wRegisteredSchema; }
    // The schema number without the versionable flag, as archives carry it.
    std::uint16_t GetSchemaNumber() const;
    bool IsVersionable() const { return (GetSchema() & VERSIONABLE_SCHEMA) != 0; }
    // An archivable class has a factory and a schema.
    bool IsSerializable() const;

    bool IsDerivedFrom(const CRuntimeClass* baseClass) const;
    // A new default-constructed object, or null when the class is abstract.
    CObject* CreateObject() const;

    // The registered class of that name (case-sensitive), or null.
    static const CRuntimeClass* FromName(std::string_view className);
    static CObject* CreateObject(std::string_view className);
    // Every registered class, in no particular order.
    static std::vector<const CRuntimeClass*> RegisteredClasses();

private:
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
    Factory m_pfnCreateObject;
    std::uint32_t m_wRegisteredSchema;
    mutable std::atomic<std::uint32_t> m_wSchema;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

// In the class body: run-time class query (IsKindOf) without creation by name.
#define TESSARO_DECLARE_DYNAMIC(class_name)                                                      \
public:                                                                                        \
    static const CRuntimeClass* GetThisClass();                                                \
    const CRuntimeClass* GetRuntimeClass() const override;

// In the class body: creatable by name and archivable. The class needs a
// default constructor.
#define TESSARO_DECLARE_SERIAL(class_name)                                                       \
    TESSARO_DECLARE_DYNAMIC(class_name)                                                        \
    static CObject* CreateObject();

#define TESSARO_IMPLEMENT_RUNTIMECLASS_(class_name, base_name, factory, schema)                  \
    const CRuntimeClass* class_name::GetThisClass()                                            \
    {                                                                                          \
        static const CRuntimeClass record(#class_name, base_name::GetThisClass(), factory,     \
                                          schema);                                             \
        return &record;                                                                        \
    }                                                                                          \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return GetThisClass(); }        \
    /* Registers the class while the program starts, before anything loads. */                \
    [[maybe_unused]] static const CRuntimeClass* const tessaroRuntimeClass_##class_name =      \
        class_name::GetThisClass();

// In the class's .cpp file, at namespace scope.
#define TESSARO_IMPLEMENT_DYNAMIC(class_name, base_name)                                         \
    TESSARO_IMPLEMENT_RUNTIMECLASS_(class_name, base_name, nullptr, CRuntimeClass::kNoSchema)

// In the class's .cpp file, at namespace scope; schema is for example
// VERSIONABLE_SCHEMA | 25.
#define TESSARO_IMPLEMENT_SERIAL(class_name, base_name, schema)                                  \
    CObject* class_name::CreateObject() { return new class_name; }                             \
    TESSARO_IMPLEMENT_RUNTIMECLASS_(class_name, base_name, &class_name::CreateObject, schema)
