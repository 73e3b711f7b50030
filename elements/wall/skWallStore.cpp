// The wall's two stored forms: the archive of the older layout files and the
// storage "Wall" of the document image.
//
// Storage streams inside "Wall" / "Wall.%d" (besides the polyline's storage):
//   <name>     height method, bottom, top, thicknesses, face colours
//   <name>.1   edge colour
//   <name>.2   owner ID, bands, room offsets of the start point in x and the
//              end point in y (the two that older readers know)
//   <name>.3   all four room offsets (start x, start y, end x, end y); a wall
//              of a file without it keeps the two of <name>.2 and zero for the others
#include "elements/wall/skWall.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "elements/wall/WallBandIO.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

namespace {

// Archive schemas from which the edge colour, and the bands with the room offsets, are stored.
constexpr std::uint32_t kSchemaEdgeColor = 17;
constexpr std::uint32_t kSchemaBands = 22;
// Bytes of the owner stream.
constexpr std::uint64_t kOwnerSize = 8 + kWallBandCount * 12 + 2 * 8;

} // namespace

void skWall::Serialize(CArchive& ar)
{
    skPolyline::Serialize(ar);
    if (ar.IsStoring())
        ar << m_heightMethod << m_bottom << m_top << m_thickLeft << m_thickRight << m_colorLeft << m_colorRight;
    else
        ar >> m_heightMethod >> m_bottom >> m_top >> m_thickLeft >> m_thickRight >> m_colorLeft >> m_colorRight;
    // Without a document both directions end here.
    if (!ModelServices::Document())
        return;
    // The writer goes by the schema the archive will carry for the class, so
    // that a file read back under that schema finds exactly what was written
    // (an older save format lowers the schema for the time of the save).
    std::uint32_t schema = 0;
    if (ar.IsStoring()) {
        schema = GetRuntimeClass()->GetSchemaNumber();
    } else {
        schema = ar.GetObjectSchema();
        ar.SetObjectSchema(schema);
    }
    if (schema < kSchemaEdgeColor) {
        if (!ar.IsStoring())
            m_edgeColor = m_lineColor;
        return;
    }
    if (ar.IsStoring())
        ar << m_edgeColor;
    else
        ar >> m_edgeColor;
    if (schema < kSchemaBands)
        return;
    WallBandIO::Archive(ar, m_bands);
    if (ar.IsStoring())
        ar << m_roomOffsets[0] << m_roomOffsets[3];
    else
        ar >> m_roomOffsets[0] >> m_roomOffsets[3];
}

bool skWall::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"Wall", index);
    if (!EnterStorage(storage, QStringLiteral("Wall"), save))
        return true;
    bool intact = skPolyline::LoadSaveOle(storage, save, index);
    if (const auto stream = OpenStream(storage, name, save)) {
        const WallBandIO::Body body{m_heightMethod, m_bottom, m_top, m_thickLeft, m_thickRight, m_colorLeft,
                                    m_colorRight};
        if (save)
            WallBandIO::WriteBody(*stream, body);
        else if (stream->Remaining() < WallBandIO::kBodySize)
            intact = false;
        else
            WallBandIO::ReadBody(*stream, body);
    }
    if (const auto stream = OpenStream(storage, name + QStringLiteral(".1"), save)) {
        if (save)
            stream->WriteUInt32(m_edgeColor);
        else if (!stream->ReadUInt32(m_edgeColor))
            intact = false;
    } else if (!save) {
        m_edgeColor = m_lineColor;
    }
    if (const auto stream = OpenStream(storage, name + QStringLiteral(".2"), save)) {
        if (save) {
            stream->WriteUInt64(m_ownerPID);
            WallBandIO::Write(*stream, m_bands);
            stream->WriteDouble(m_roomOffsets[0]);
            stream->WriteDouble(m_roomOffsets[3]);
        } else if (stream->Remaining() < kOwnerSize) {
            intact = false;
        } else {
            stream->ReadUInt64(m_ownerPID);
            WallBandIO::Read(*stream, m_bands);
            stream->ReadDouble(m_roomOffsets[0]);
            stream->ReadDouble(m_roomOffsets[3]);
        }
    } else if (!save) {
        m_ownerPID = 0;
    }
    if (const auto stream = OpenStream(storage, name + QStringLiteral(".3"), save)) {
        if (save) {
            for (double offset : m_roomOffsets)
                stream->WriteDouble(offset);
        } else if (stream->Remaining() < sizeof m_roomOffsets) {
            intact = false;
        } else {
            for (double& offset : m_roomOffsets)
                stream->ReadDouble(offset);
        }
    }
    CommitAndLeave(storage);
    return intact;
}

void skWall::GetColorIndexes(std::vector<std::int32_t*>& indexes)
{
    indexes.push_back(&m_colorLeft);
    indexes.push_back(&m_colorRight);
    for (skWallBand& band : m_bands)
        indexes.push_back(&band.color);
}
