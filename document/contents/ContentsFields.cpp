#include "document/contents/ContentsFields.h"

namespace ContentsFields {

namespace {

std::array<StorageContentsFieldArray, 2>& lists()
{
    static std::array<StorageContentsFieldArray, 2> fields;
    return fields;
}

} // namespace

StorageContentsFieldArray& Array(int kind)
{
    return lists()[kind == ExtendedInfo ? 1 : 0];
}

void FreeAll()
{
    for (StorageContentsFieldArray& fields : lists())
        FreeStorageContentsFields(fields);
}

int FindIgnoringCase(int kind, const QString& name)
{
    const StorageContentsFieldArray& fields = Array(kind);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i]->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Snapshot::Snapshot()
{
    for (std::size_t kind = 0; kind < m_fields.size(); ++kind)
        for (const auto& field : lists()[kind])
            m_fields[kind].push_back(*field);
}

void Snapshot::Restore() const
{
    for (std::size_t kind = 0; kind < m_fields.size(); ++kind) {
        StorageContentsFieldArray& fields = lists()[kind];
        fields.clear();
        for (const CStorageContentsField& field : m_fields[kind])
            fields.push_back(std::make_unique<CStorageContentsField>(field));
    }
}

} // namespace ContentsFields
