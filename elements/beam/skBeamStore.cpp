// The beam's stored forms: the archive and the storage "Beam" of the
// document image, whose stream "Beam" (index -1) or "Beam.%d" holds the name,
// height method, bottom height, beam height, both colours and the
// colour-follow flag.
#include "elements/beam/skBeam.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

namespace {

// The bytes that follow the name: height method 4, two heights 16, two colours 8 and the follow
// flag 4, 32 in all. It has to grow with every value added to the stream.
constexpr std::uint64_t kValuesSize = 4 + 8 + 8 + 4 + 4 + 4;

} // namespace

void skBeam::Serialize(CArchive& ar)
{
    // The polygon part comes first in both directions, and the two chains below must list the
    // fields in the same order.
    skPolygon::Serialize(ar);
    if (ar.IsStoring())
        ar << m_name << m_heightMethod << m_bottomHeight << m_beamHeight << m_color1 << m_color2 << m_followsCeiling;
    else
        ar >> m_name >> m_heightMethod >> m_bottomHeight >> m_beamHeight >> m_color1 >> m_color2 >> m_followsCeiling;
}

bool skBeam::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    return LoadSaveOleBody(storage, save, index, storage.m_version > CCompoundStorage::LastAnsiTextVersion);
}

bool skBeam::LoadSaveOleBody(CCompoundStorage& storage, bool save, int index, bool unicode)
{
    // A beam storage that cannot be entered is not reported as damage.
    if (!EnterStorage(storage, u"Beam", save))
        return true;
    bool intact = skPolygon::LoadSaveOle(storage, save, index);
    const IndexedName name = IndexedElementName(u"Beam", index);
    if (const auto stream = OpenStream(storage, name, save)) {
        if (save) {
            CCompoundStorage::WriteTextAs(*stream, m_name, unicode);
            stream->WriteInt32(m_heightMethod);
            stream->WriteDouble(m_bottomHeight);
            stream->WriteDouble(m_beamHeight);
            stream->WriteInt32(m_color1);
            stream->WriteInt32(m_color2);
            stream->WriteInt32(m_followsCeiling);
        } else if (QString text; !CCompoundStorage::ReadTextAs(*stream, text, unicode) ||
                                 stream->Remaining() < kValuesSize) {
            // The name was read into a local and the length is checked before any field is set, so
            // a short record, say with 28 bytes left instead of 32, leaves the beam's own values
            // as they were.
            intact = false;
        } else {
            m_name = text;
            stream->ReadInt32(m_heightMethod);
            stream->ReadDouble(m_bottomHeight);
            stream->ReadDouble(m_beamHeight);
            stream->ReadInt32(m_color1);
            stream->ReadInt32(m_color2);
            stream->ReadInt32(m_followsCeiling);
        }
    }
    // Reached after a failed read too, so that the storage entered above is left again. The stream
    // has gone out of scope by then.
    CommitAndLeave(storage);
    return intact;
}

void skBeam::GetColorIndexes(std::vector<std::int32_t*>& indexes)
{
    // These are the addresses of the fields themselves, so they are valid only while this beam
    // exists.
    indexes.push_back(&m_color1);
    indexes.push_back(&m_color2);
}
