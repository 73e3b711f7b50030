// The field definitions of storage contents and of extended information that the application
// keeps for the whole session (plug-ins and the field editor replace them).
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One field definition: its name, type and column width.
class CStorageContentsField
{
public:
    static constexpr std::int32_t kDefaultWidth = 100;

    CStorageContentsField(QString name, std::int16_t type, std::int32_t width = kDefaultWidth)
        : m_name(std::move(name)), m_type(type), m_width(width)
    {
    }

    QString m_name;
    std::int16_t m_type = 0;
    std::int32_t m_width = kDefaultWidth;
};

using StorageContentsFieldArray = std::vector<std::unique_ptr<CStorageContentsField>>;

// Deletes every definition held in the array and empties it.
void FreeStorageContentsFields(StorageContentsFieldArray& fields);
