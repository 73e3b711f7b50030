/*
 * Stores a field definition (name, type and width) in a class-library archive or in a stream of a
 * compound storage. LoadSaveOle only picks the text encoding from the storage's version and hands
 * on to LoadSaveOleEx, which does the reading and writing in one function so that both keep the
 * same order.
 */
#include "document/contents/CStorageContentsField.h"

#include "core/persist/CCompoundStorage.h"
#include "document/contents/ContentsStorage.h"
#include "platform/storage/Stream.h"
#include "platform/classlib/Archive.h"

void CStorageContentsField::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_name << m_type << m_width;
    else
        ar >> m_name >> m_type >> m_width;
}

int CStorageContentsField::LoadSaveOle(CCompoundStorage& storage, bool save, QStringView prefix, int index)
{
    return LoadSaveOleEx(storage, save, prefix, index, storage.m_version > CCompoundStorage::LastAnsiTextVersion);
}

int CStorageContentsField::LoadSaveOleEx(CCompoundStorage& storage, bool save, QStringView prefix, int index,
                                         bool unicode)
{
    // The prefix keeps different sets of definitions apart in one storage: "Ext" gives
    // "ExtFieldItem".
    const QString word = prefix.toString() + QStringLiteral("FieldItem");
    return ContentsStorage::WithStream(storage, word, index, save, [&](platform::storage::Stream& stream) {
        if (save) {
            CCompoundStorage::WriteTextAs(stream, m_name, unicode);
            stream.WriteInt16(std::int16_t(m_type));
            stream.WriteUInt32(m_width);
            return 1;
        }
        QString name;
        std::int16_t type = 0;
        std::uint32_t width = 0;
        // The members are assigned only after all three reads succeed.
        if (!CCompoundStorage::ReadTextAs(stream, name, unicode) || !stream.ReadInt16(type) || !stream.ReadUInt32(width))
            return 0;
        m_name = name;
        m_type = std::uint16_t(type);
        m_width = width;
        return 1;
    });
}

void FreeStorageContentsFields(StorageContentsFieldArray& fields)
{
    // The array owns its definitions, so raw pointers taken from it are invalid afterwards.
    fields.clear();
}
