// The application's two ordered lists of field definitions, one per kind of contents. They
// belong to the session, but every new or opened layout replaces them, and the layout stores them.
#pragma once

#include "document/contents/CStorageContentsField.h"

#include <array>

namespace ContentsFields {

enum Kind { StorageContents = 0, ExtendedInfo = 1 };

// The definitions of a kind (any value other than ExtendedInfo gives the storage contents).
StorageContentsFieldArray& Array(int kind);
// Deletes the definitions of both kinds.
void FreeAll();
// The index of the definition whose name equals the text ignoring case, or -1.
int FindIgnoringCase(int kind, const QString& name);

// The file of the common data folder that holds the storage-contents fields a new layout starts
// with: one line of headings as a contents file's first line ("品名,数量:N,資料:S").
inline constexpr char16_t kDefaultsFile[] = u"収納内容フィールド.csv";
// Defines the storage-contents fields of that file, each of its headings, when there are none
// yet; false when there were some, or the file is missing or names none.
bool LoadDefaults(const QString& commonFolder);

// A copy of both lists, put back by Restore (a layout that fails to open leaves them as they were).
class Snapshot
{
public:
    Snapshot();
    void Restore() const;

private:
    std::array<std::vector<CStorageContentsField>, 2> m_fields;
};

} // namespace ContentsFields
