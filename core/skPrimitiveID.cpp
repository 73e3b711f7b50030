/*
 * Keeps a 64-bit object ID in two forms: a bare value in the archive, and a stream of its own
 * inside a named sub-storage of the compound file. One routine serves both directions of the
 * second form.
 */
#include "core/skPrimitiveID.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "core/skData.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

TESSARO_IMPLEMENT_SERIAL(skPrimitiveID, CObject, VERSIONABLE_SCHEMA | 1)

void skPrimitiveID::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_value;
    else
        ar >> m_value;
}

void skPrimitiveID::AssertValid() const {}

void skPrimitiveID::Dump(QDebug&) const {}

bool skPrimitiveID::LoadSaveOle(int index, CCompoundStorage& storage, bool save)
{
    static constexpr QStringView kWord = u"skPrimitiveID";
    // Nothing was entered in this case, so CommitAndLeave must not run.
    if (!skData::EnterStorage(storage, kWord, save))
        return true;
    const IndexedName streamName = IndexedElementName(kWord, index);
    if (const auto stream = skData::OpenStream(storage, streamName, save)) {
        if (save) {
            stream->WriteUInt64(m_value);
        } else if (std::uint64_t value = 0; stream->ReadUInt64(value)) {
            // Taken over only after a successful read, so a failed one keeps the old ID.
            m_value = value;
        }
    }
    skData::CommitAndLeave(storage);
    return true;
}

QString FormatObjectID(std::uint64_t value) { return QString::number(value); }
