// A field definition of storage contents or of extended information: the column's name (the key
// under which every set of its kind keeps the column's value), its type and its width in the lists.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
class CCompoundStorage;

// Value types of fields and records.
enum ContentsValueType : std::uint16_t {
    ContentsText = 0,
    ContentsInteger = 1,
    ContentsReal = 2,
    ContentsLink = 3,
};

class CStorageContentsField
{
public:
    static constexpr std::uint32_t kDefaultWidth = 100;

    CStorageContentsField() = default;
    CStorageContentsField(QString name, std::uint16_t type, std::uint32_t width = kDefaultWidth)
        : m_name(std::move(name)), m_type(type), m_width(width)
    {
    }
    virtual ~CStorageContentsField() = default;

    // Text name, u16 type, u32 width.
    virtual void Serialize(CArchive& ar);
    // The definition in the storage "<prefix>FieldItem", stream "<prefix>FieldItem.<index>" (index -1:
    // the storage's name); texts are UTF-16 above version 100. Returns 1, or 0 when a stored
    // definition could not be read whole (it is then left as it was).
    virtual int LoadSaveOle(CCompoundStorage& storage, bool save, QStringView prefix, int index);
    virtual int LoadSaveOleEx(CCompoundStorage& storage, bool save, QStringView prefix, int index, bool unicode);

    QString m_name;
    std::uint16_t m_type = ContentsText;
    std::uint32_t m_width = kDefaultWidth;
};

using StorageContentsFieldArray = std::vector<std::unique_ptr<CStorageContentsField>>;

// Deletes every definition held in the array and empties it.
void FreeStorageContentsFields(StorageContentsFieldArray& fields);
