// The ceiling's stored forms: the archive of the older layout files and the
// storage "Ceiling" of the document image.
//
// Inside "Ceiling": the polygon's storage, then the streams
//   <name>     name, height method, height, thickness, upper and lower colour
//   <name>.2   owner room ID (low, high); a file without it has a free ceiling
// <name> is "Ceiling" for index -1, else "Ceiling.%d".
#include "elements/ceiling/skCeiling.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

namespace {

constexpr std::uint64_t kCeilingValuesSize = 4 + 8 + 8 + 4 + 4;

} // namespace

void skCeiling::Serialize(CArchive& ar)
{
    skPolygon::Serialize(ar);
    if (ar.IsStoring())
        ar << m_name << m_heightMethod << m_height << m_thickness << m_colorUpper << m_colorLower;
    else
        ar >> m_name >> m_heightMethod >> m_height >> m_thickness >> m_colorUpper >> m_colorLower;
}

bool skCeiling::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    if (!EnterStorage(storage, u"Ceiling", save))
        return true;
    bool intact = skPolygon::LoadSaveOle(storage, save, index);
    const IndexedName name = IndexedElementName(u"Ceiling", index);
    if (const auto stream = OpenStream(storage, name, save)) {
        if (save) {
            storage.WriteText(*stream, m_name);
            stream->WriteInt32(m_heightMethod);
            stream->WriteDouble(m_height);
            stream->WriteDouble(m_thickness);
            stream->WriteInt32(m_colorUpper);
            stream->WriteInt32(m_colorLower);
        } else {
            QString text;
            if (!storage.ReadText(*stream, text) || stream->Remaining() < kCeilingValuesSize) {
                intact = false;
            } else {
                m_name = text;
                stream->ReadInt32(m_heightMethod);
                stream->ReadDouble(m_height);
                stream->ReadDouble(m_thickness);
                stream->ReadInt32(m_colorUpper);
                stream->ReadInt32(m_colorLower);
            }
        }
    }
    if (const auto stream = OpenStream(storage, name + QStringLiteral(".2"), save)) {
        if (save)
            stream->WriteUInt64(m_ownerRoomID);
        else if (!stream->ReadUInt64(m_ownerRoomID))
            intact = false;
    } else if (!save) {
        m_ownerRoomID = 0;
    }
    CommitAndLeave(storage);
    return intact;
}

void skCeiling::GetColorIndexes(std::vector<std::int32_t*>& indexes)
{
    indexes.push_back(&m_colorUpper);
    indexes.push_back(&m_colorLower);
}
