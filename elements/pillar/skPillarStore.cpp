// The pillar's stored forms. Storage "Pillar" holds the polygon's storage, the
// stream "Pillar" (height method, bottom, top, colour; the index does not
// enter its name) and "Pillar.2" with the four bands. The archive carries the
// bands from schema 22 on, written and read on that one condition.
#include "elements/pillar/skPillar.h"

#include "core/persist/CCompoundStorage.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

namespace {

constexpr std::uint32_t kPillarSchemaBands = 22;
constexpr std::uint64_t kPillarValuesSize = 4 + 8 + 8 + 4;
constexpr std::uint64_t kBandsSize = skPillar::BandCount * (8 + 4);

} // namespace

void skPillar::Serialize(CArchive& ar)
{
    skPolygon::Serialize(ar);
    if (ar.IsStoring())
        ar << m_heightMethod << m_bottom << m_top << m_color;
    else
        ar >> m_heightMethod >> m_bottom >> m_top >> m_color;
    // The writer goes by the schema the archive carries for the class (an
    // older save format lowers it for the time of the save), so a reader of
    // that schema finds exactly what was written.
    std::uint32_t schema = 0;
    if (ar.IsStoring()) {
        schema = GetRuntimeClass()->GetSchemaNumber();
    } else {
        schema = ar.GetObjectSchema();
        ar.SetObjectSchema(schema);
    }
    if (schema < kPillarSchemaBands)
        return;
    for (skPillarBand& band : m_bands) {
        if (ar.IsStoring())
            ar << band.height << band.color;
        else
            ar >> band.height >> band.color;
    }
}

bool skPillar::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    if (!EnterStorage(storage, u"Pillar", save))
        return true;
    bool intact = skPolygon::LoadSaveOle(storage, save, index);
    if (const auto stream = OpenStream(storage, u"Pillar", save)) {
        if (save) {
            stream->WriteInt32(m_heightMethod);
            stream->WriteDouble(m_bottom);
            stream->WriteDouble(m_top);
            stream->WriteInt32(m_color);
        } else if (stream->Remaining() < kPillarValuesSize) {
            intact = false;
        } else {
            stream->ReadInt32(m_heightMethod);
            stream->ReadDouble(m_bottom);
            stream->ReadDouble(m_top);
            stream->ReadInt32(m_color);
        }
    }
    if (const auto stream = OpenStream(storage, u"Pillar.2", save)) {
        if (save) {
            for (const skPillarBand& band : m_bands) {
                stream->WriteDouble(band.height);
                stream->WriteInt32(band.color);
            }
        } else if (stream->Remaining() < kBandsSize) {
            intact = false;
        } else {
            for (skPillarBand& band : m_bands) {
                stream->ReadDouble(band.height);
                stream->ReadInt32(band.color);
            }
        }
    }
    CommitAndLeave(storage);
    return intact;
}

void skPillar::GetColorIndexes(std::vector<std::int32_t*>& indexes)
{
    indexes.push_back(&m_color);
    for (skPillarBand& band : m_bands)
        indexes.push_back(&band.color);
}
