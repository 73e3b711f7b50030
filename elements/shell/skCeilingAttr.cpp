/*
 * Stores the ceiling values in one of two ways, as part of an archive or as a stream in a compound
 * storage. Both write the same five values in the same order without tags or a version, so the
 * order and the widths are the format, and reading must mirror writing.
 */
#include "elements/shell/skCeilingAttr.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "core/skData.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

namespace {

// Bytes of the stored values.
constexpr std::uint64_t kStoredSize = 4 + 8 + 8 + 4 + 4;

} // namespace

void skCeilingAttr::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_heightMethod << m_height << m_thickness << m_colorUpper << m_colorLower;
    else
        ar >> m_heightMethod >> m_height >> m_thickness >> m_colorUpper >> m_colorLower;
}

bool skCeilingAttr::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"skCeilingAttr", index);
    // This return skips CommitAndLeave, which belongs to a storage that was entered.
    if (!skData::EnterStorage(storage, QStringLiteral("skCeilingAttr"), save))
        return true;
    bool intact = true;
    if (const auto stream = skData::OpenStream(storage, name, save)) {
        if (save) {
            stream->WriteInt32(m_heightMethod);
            stream->WriteDouble(m_height);
            stream->WriteDouble(m_thickness);
            stream->WriteInt32(m_colorUpper);
            // The size is checked before the first read, so a short stream changes no value at
            // all: the five need 4 + 8 + 8 + 4 + 4 = 28 bytes, and 27 are refused whole.
            stream->WriteInt32(m_colorLower);
        } else if (stream->Remaining() < kStoredSize) {
            intact = false;
        } else {
            stream->ReadInt32(m_heightMethod);
            stream->ReadDouble(m_height);
            stream->ReadDouble(m_thickness);
            stream->ReadInt32(m_colorUpper);
            stream->ReadInt32(m_colorLower);
        }
    }
    skData::CommitAndLeave(storage);
    return intact;
}
