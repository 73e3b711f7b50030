/*
 * Holds the two process-wide lists of field definitions, one for storage contents and one for
 * extended information, and looks names up in them. The storage-contents list can be filled from a
 * defaults file, and Snapshot copies both lists so that edits can be undone.
 */
#include "document/contents/ContentsFields.h"

#include "document/contents/CCsvTable.h"

#include <QDir>
#include <QFileInfo>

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
    // Every kind other than ExtendedInfo gets the storage-contents list.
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

bool LoadDefaults(const QString& commonFolder)
{
    StorageContentsFieldArray& fields = Array(StorageContents);
    const QString path = QDir(commonFolder).filePath(QString::fromUtf16(kDefaultsFile));
    // Defaults fill only an empty list, so definitions already present are never replaced or
    // doubled.
    if (!fields.empty() || commonFolder.isEmpty() || !QFileInfo::exists(path))
        return false;
    CCsvTable table;
    if (!table.ReadFile(path))
        return false;
    // Each column's header gives the name and m_types the type at the same position; the width
    // stays at its default of 100.
    for (int column = 0; column < table.GetColumnCount(); ++column)
        fields.push_back(std::make_unique<CStorageContentsField>(table.m_header[column], table.m_types[std::size_t(column)]));
    return !fields.empty();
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
        // The definitions are replaced by new objects, so pointers to the old ones must not be
        // kept across a Restore.
        fields.clear();
        for (const CStorageContentsField& field : m_fields[kind])
            fields.push_back(std::make_unique<CStorageContentsField>(field));
    }
}

} // namespace ContentsFields
