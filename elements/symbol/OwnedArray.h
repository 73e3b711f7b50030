// The owning object arrays of the catalogues: the class library's typed array whose objects
// the array deletes, stored as a count and the class-tagged objects.
#pragma once

#include "core/persist/CCompoundStorage.h"
#include "core/skData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/TypedPtr.h"

#include <algorithm>
#include <cstdint>

// A count read from a document storage, no more than the current storage holds elements.
inline std::int32_t BoundedCount(const CCompoundStorage& storage, std::int32_t count)
{
    const auto elements = storage.m_current ? std::int32_t(storage.m_current->EnumElements().size()) : 0;
    return std::clamp(count, 0, elements);
}

template <class T>
class OwnedArray : public CTypedPtrArray<CObArray, T*>
{
public:
    OwnedArray() = default;
    OwnedArray(const OwnedArray&) = delete;
    OwnedArray& operator=(const OwnedArray&) = delete;
    ~OwnedArray() override { DeleteAll(); }

    // Outside the array: CInvalidArgException.
    void DeleteAt(qsizetype index)
    {
        delete this->GetAt(index);
        this->RemoveAt(index);
    }
    void DeleteAll()
    {
        for (qsizetype i = 0; i < this->GetSize(); ++i)
            delete this->GetAt(i);
        this->RemoveAll();
    }

    // The count (u32), then every object with its class; loading appends the objects read,
    // each read before it is added, so a hostile count runs out of data, not memory.
    void SerializeObjects(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar << std::uint32_t(this->GetSize());
            for (qsizetype i = 0; i < this->GetSize(); ++i)
                ar.WriteObject(this->GetAt(i));
            return;
        }
        std::uint32_t count = 0;
        ar >> count;
        for (std::uint32_t i = 0; i < count; ++i)
            if (auto* object = static_cast<T*>(ar.ReadNewObject(RUNTIME_CLASS(T))))
                this->Add(object);
    }

    // The document storage form: the storage word with a "Size" stream (int32) and each object
    // through its own storage operation with its index; loading appends a new object per index
    // (after deleting the array's objects when replace is set).
    void LoadSaveElements(CCompoundStorage& storage, bool save, const QString& word, bool replace)
    {
        if (!skData::EnterStorage(storage, word, save))
            return;
        std::int32_t count = save ? std::int32_t(this->GetSize()) : 0;
        if (const auto size = skData::OpenStream(storage, QStringLiteral("Size"), save)) {
            if (save)
                size->WriteInt32(count);
            else if (size->ReadInt32(count))
                count = BoundedCount(storage, count);
        }
        if (!save && replace)
            DeleteAll();
        for (std::int32_t i = 0; i < count; ++i) {
            if (save) {
                this->GetAt(i)->LoadSaveOle(storage, true, i);
            } else {
                auto* object = new T;
                object->LoadSaveOle(storage, false, i);
                this->Add(object);
            }
        }
        skData::CommitAndLeave(storage);
    }
};

