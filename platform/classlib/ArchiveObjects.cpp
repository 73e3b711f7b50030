// Object references of CArchive: class tags, back references, creation by
// class name while loading.
#include "platform/classlib/Archive.h"

#include "platform/classlib/Exceptions.h"
#include "platform/classlib/ReadFailure.h"

#include <memory>
#include <string_view>

namespace {

constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
// Followed by a u32: an object index, or kBigClassTag | a class index.
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
// Numbers above this cannot be written in the u32 form.
constexpr std::uint32_t kMaxIndex = 0x7FFFFFFFu;

// Restores the archive's object schema and nesting depth when an object's
// Serialize returns or throws.
class LoadScope
{
public:
    LoadScope(int& depth, std::uint32_t& schema, std::uint32_t objectSchema)
        : m_depth(depth)
        , m_schema(schema)
        , m_savedSchema(schema)
    {
        ++m_depth;
        m_schema = objectSchema;
    }
    ~LoadScope()
    {
        --m_depth;
        m_schema = m_savedSchema;
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    int& m_depth;
    std::uint32_t& m_schema;
    std::uint32_t m_savedSchema;
};

} // namespace

void CArchive::WriteReferenceTag(std::uint32_t index, bool isClass)
{
    if (index < kBigObjectTag)
        *this << static_cast<std::uint16_t>(isClass ? (kClassTag | index) : index);
    else
        *this << kBigObjectTag << (isClass ? (kBigClassTag | index) : index);
}

void CArchive::WriteObject(const CObject* object)
{
    RequireStoring();
    if (!object) {
        *this << kNullTag;
        return;
    }
    if (const auto known = m_storedObjects.constFind(object); known != m_storedObjects.cend()) {
        WriteReferenceTag(*known, false);
        return;
    }

    const CRuntimeClass* runtimeClass = object->GetRuntimeClass();
    // A name that loading would refuse is not written either.
    if (!runtimeClass->IsSerializable()
        || std::string_view(runtimeClass->GetClassName()).size() >= kMaxClassNameLength)
        Fail(CArchiveException::badClass);
    if (m_nMapCount + 1 > kMaxIndex)
        Fail(CArchiveException::genericException);

    if (const auto known = m_storedClasses.constFind(runtimeClass);
        known != m_storedClasses.cend()) {
        WriteReferenceTag(*known, true);
    } else {
        const std::string_view name = runtimeClass->GetClassName();
        *this << kNewClassTag << runtimeClass->GetSchemaNumber()
              << static_cast<std::uint16_t>(name.size());
        Write(name.data(), static_cast<qint64>(name.size()));
        m_storedClasses.insert(runtimeClass, m_nMapCount++);
    }
    // Numbered before its fields, so an object may refer back to itself.
    m_storedObjects.insert(object, m_nMapCount++);
    const_cast<CObject*>(object)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* requestedClass)
{
    return ReadObjectImpl(requestedClass, false);
}

CObject* CArchive::ReadNewObject(const CRuntimeClass* requestedClass)
{
    return ReadObjectImpl(requestedClass, true);
}

void CArchive::ForgetObject(const CObject* object)
{
    // It was read a moment ago: from the end, the search is short.
    for (auto entry = m_loaded.rbegin(); entry != m_loaded.rend(); ++entry) {
        if (entry->object == object) {
            entry->object = nullptr;
            return;
        }
    }
}

const CRuntimeClass* CArchive::ReadNewClass(std::uint32_t& schema)
{
    std::uint16_t storedSchema = 0;
    std::uint16_t nameLength = 0;
    *this >> storedSchema >> nameLength;
    if (nameLength == 0 || nameLength >= kMaxClassNameLength)
        Fail(CArchiveException::badClass);
    char name[kMaxClassNameLength];
    ReadExact(name, nameLength);

    const CRuntimeClass* runtimeClass = CRuntimeClass::FromName(std::string_view(name, nameLength));
    if (!runtimeClass || !runtimeClass->IsSerializable())
        Fail(CArchiveException::badClass);
    if (!runtimeClass->IsVersionable() && storedSchema != runtimeClass->GetSchemaNumber())
        Fail(CArchiveException::badSchema);
    schema = storedSchema;
    return runtimeClass;
}

CObject* CArchive::ReadObjectImpl(const CRuntimeClass* requestedClass, bool newOnly)
{
    RequireLoading();
    std::uint16_t tag = 0;
    *this >> tag;

    std::uint32_t index = tag;
    bool isClass = (tag & kClassTag) != 0;
    if (tag == kBigObjectTag) {
        std::uint32_t bigTag = 0;
        *this >> bigTag;
        isClass = (bigTag & kBigClassTag) != 0;
        index = bigTag & ~kBigClassTag;
    } else if (isClass) {
        index = tag & ~kClassTag;
    }

    if (!isClass) {
        if (index == kNullTag)
            return nullptr;
        if (newOnly || index >= m_loaded.size() || !m_loaded[index].object)
            Fail(CArchiveException::badIndex);
        CObject* object = m_loaded[index].object;
        if (requestedClass && !object->IsKindOf(requestedClass))
            Fail(CArchiveException::badClass);
        return object;
    }

    const CRuntimeClass* runtimeClass = nullptr;
    std::uint32_t schema = 0;
    if (tag == kNewClassTag) {
        runtimeClass = ReadNewClass(schema);
        m_loaded.push_back({runtimeClass, nullptr, schema});
    } else {
        if (index == 0 || index >= m_loaded.size() || !m_loaded[index].runtimeClass)
            Fail(CArchiveException::badIndex);
        runtimeClass = m_loaded[index].runtimeClass;
        schema = m_loaded[index].schema;
    }
    if (requestedClass && !runtimeClass->IsDerivedFrom(requestedClass))
        Fail(CArchiveException::badClass);
    return LoadNewObject(runtimeClass, schema);
}

CObject* CArchive::LoadNewObject(const CRuntimeClass* runtimeClass, std::uint32_t schema)
{
    if (m_nDepth >= kMaxObjectDepth)
        Fail(CArchiveException::genericException);
    std::unique_ptr<CObject> object(runtimeClass->CreateObject());
    if (!object)
        Fail(CArchiveException::badClass);

    if (m_nDepth == 0)
        platform::classlib::ClearReadFailurePath();
    // Numbered before its fields are read, as when it was written.
    const std::size_t entry = m_loaded.size();
    m_loaded.push_back({nullptr, object.get(), 0});
    try {
        LoadScope scope(m_nDepth, m_nObjectSchema, schema);
        object->Serialize(*this);
    } catch (...) {
        // The half-read object is dropped with the objects it read (it owns
        // them or lost them); nothing may refer to any of them any more.
        for (std::size_t i = entry; i < m_loaded.size(); ++i)
            m_loaded[i].object = nullptr;
        platform::classlib::AddReadFailureContext(QString::fromLatin1(runtimeClass->GetClassName()));
        throw;
    }
    return object.release();
}
