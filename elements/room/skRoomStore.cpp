// The room's stored forms. The archive holds the floor part and the wall and
// ceiling records, but no links: a room read from it takes its walls back
// after the load (RelinkLoadedWalls). The storage "Room" / "Room.%d" holds the
// floor part (storage "Floor"), the stream of links and the two records:
//   wall link count (uint32), per link the object ID (low, high uint32) and
//   the flag byte; ceiling link count and links the same way.
#include "elements/room/skRoom.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

namespace {

constexpr std::uint64_t kLinkSize = 9;

void writeLinks(platform::storage::Stream& stream, const std::vector<CLinkObjInfo>& links)
{
    stream.WriteUInt32(std::uint32_t(links.size()));
    for (const CLinkObjInfo& link : links) {
        stream.WriteUInt32(std::uint32_t(link.id));
        stream.WriteUInt32(std::uint32_t(link.id >> 32));
        stream.WriteByte(link.flag);
    }
}

// False when the count or the links run past the stream.
bool readLinks(platform::storage::Stream& stream, std::vector<CLinkObjInfo>& links)
{
    links.clear();
    std::uint32_t count = 0;
    if (!stream.ReadUInt32(count) || count > stream.Remaining() / kLinkSize)
        return false;
    links.resize(count);
    for (CLinkObjInfo& link : links) {
        std::uint32_t low = 0, high = 0;
        stream.ReadUInt32(low);
        stream.ReadUInt32(high);
        stream.ReadByte(link.flag);
        link.id = (std::uint64_t(high) << 32) | low;
    }
    return true;
}

} // namespace

void skRoom::Serialize(CArchive& ar)
{
    skFloor::Serialize(ar);
    if (!ModelServices::Document())
        return;
    m_wallAttr.Serialize(ar);
    m_ceilingAttr.Serialize(ar);
    if (ar.IsLoading())
        SetRelinkPending();
}

void skRoom::SetRelinkPending()
{
    m_wallLinks.clear();
    m_ceilingLinks.clear();
    m_relinkPending = true;
    m_loadedOutline = m_points;
}

bool skRoom::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"Room", index);
    if (!EnterStorage(storage, QStringLiteral("Room"), save))
        return true;
    bool intact = LoadSaveOleBody(storage, save, index);
    const auto stream = OpenStream(storage, name, save);
    if (save) {
        if (stream) {
            writeLinks(*stream, m_wallLinks);
            writeLinks(*stream, m_ceilingLinks);
        }
    } else if (!stream) {
        SetRelinkPending();
    } else if (!readLinks(*stream, m_wallLinks) || !readLinks(*stream, m_ceilingLinks)) {
        // Links cut short are not trusted: the room takes its walls back as if it had none.
        SetRelinkPending();
        intact = false;
    }
    intact = m_wallAttr.LoadSaveOle(storage, save, index) && intact;
    intact = m_ceilingAttr.LoadSaveOle(storage, save, index) && intact;
    CommitAndLeave(storage);
    return intact;
}

void skRoom::GetColorIndexes(std::vector<std::int32_t*>& indexes)
{
    // The floor's two, then the colours its walls and its ceiling are made with.
    skFloor::GetColorIndexes(indexes);
    indexes.push_back(&m_wallAttr.m_colorLeft);
    indexes.push_back(&m_wallAttr.m_colorRight);
    for (skWallBand& band : m_wallAttr.m_bands)
        indexes.push_back(&band.color);
    indexes.push_back(&m_ceilingAttr.m_colorUpper);
    indexes.push_back(&m_ceilingAttr.m_colorLower);
}
