// The polyline's two stored forms: the archive of the old file format and the
// storage "Polyline" of the document image.
#include "elements/polyline/skPolyline.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

namespace {

// Archive schemas: 24 keeps the line ends before the points, 25 after them.
constexpr std::uint32_t kSchemaEndsBeforePoints = 24;
constexpr std::uint32_t kSchemaEndsAfterPoints = 25;
// Two doubles of eight bytes, x and y.
constexpr std::uint64_t kStoredPointSize = 16;

// A stored width of 1 reads as 0.
std::uint8_t loadedWidth(std::uint8_t width) { return width == 1 ? 0 : width; }

} // namespace

// Without a document nothing is read or written, not even the base part. One lambda handles the
// line ends in both directions, so their field order cannot drift apart between saving and
// loading.
void skPolyline::Serialize(CArchive& ar)
{
    const IModelDocument* document = ModelServices::Document();
    if (!document)
        return;
    skPrimitive::Serialize(ar);
    auto lineEnds = [&]() {
        if (ar.IsStoring())
            ar << m_lineStartStyle << m_lineStartSize << m_lineEndStyle << m_lineEndSize;
        else
            ar >> m_lineStartStyle >> m_lineStartSize >> m_lineEndStyle >> m_lineEndSize;
    };
    if (ar.IsStoring()) {
        // The same layout as the reader takes for the schema the archive records.
        const std::uint32_t schema = GetRuntimeClass()->GetSchemaNumber();
        // The order of these fields is the file format and must match the reading below.
        ar << m_lineStyle << m_lineWidth << m_lineColor;
        if (schema == kSchemaEndsBeforePoints)
            lineEnds();
        std::vector<skPoint> scratch;
        const std::vector<skPoint>& points = m_points.Read(scratch);
        ar.WriteCount(points.size());
        for (const skPoint& p : points)
            ar << p.x << p.y;
        // The test takes in later schemas too. A schema below 24 stores no line ends at all.
        if (schema >= kSchemaEndsAfterPoints)
            lineEnds();
        return;
    }
    ar >> m_lineStyle >> m_lineWidth >> m_lineColor;
    m_lineWidth = loadedWidth(m_lineWidth);
    const std::uint32_t schema = ar.GetObjectSchema();
    // As in MFC, asking for the schema also clears it, so it is put back for code that asks later.
    ar.SetObjectSchema(schema);
    if (schema == kSchemaEndsBeforePoints)
        lineEnds();
    // Loading replaces the outline; without this the read points would be added to the old ones.
    m_points.clear();
    // Each point takes 16 bytes of the archive: a wild count ends at the end of the data.
    const std::uint32_t count = ar.ReadCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        skPoint p;
        ar >> p.x >> p.y;
        m_points.push_back(p);
    }
    // For schemas below 24 neither branch runs, and the line ends keep the values they had.
    if (schema >= kSchemaEndsAfterPoints)
        lineEnds();
}

// Handles both directions in one storage: the base part, a stream with pen and points, and a
// second stream with the line ends. False is returned only when the point stream proves damaged on
// loading.
bool skPolyline::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"Polyline", index);
    const IndexedName endsName = IndexedElementName(u"Part", index, u"._1");
    // A storage that cannot be entered is skipped and counts as intact.
    if (!EnterStorage(storage, name, save))
        return true;
    skPrimitive::LoadSaveOle(storage, save, index);
    bool intact = true;
    if (const auto stream = OpenStream(storage, name, save)) {
        if (save) {
            stream->WriteByte(m_lineStyle);
            stream->WriteByte(m_lineWidth);
            stream->WriteUInt32(m_lineColor);
            std::vector<skPoint> scratch;
            const std::vector<skPoint>& points = m_points.Read(scratch);
            stream->WriteInt32(std::int32_t(points.size()));
            for (const skPoint& p : points) {
                stream->WriteDouble(p.x);
                stream->WriteDouble(p.y);
            }
        } else {
            std::uint8_t style = 0, width = 0;
            std::uint32_t color = 0;
            std::int32_t count = 0;
            // Everything is read into locals, so a refused stream leaves the members alone. The
            // count must fit the bytes that follow it: 40 remaining bytes allow 40 / 16 = 2
            // points, and a count of 3 is refused.
            intact = stream->ReadByte(style) && stream->ReadByte(width) && stream->ReadUInt32(color)
                && stream->ReadInt32(count) && count >= 0
                && std::uint64_t(count) <= stream->Remaining() / kStoredPointSize;
            // A damaged stream refuses the object rather than load part of its outline.
            if (intact) {
                m_lineStyle = style;
                m_lineWidth = loadedWidth(width);
                m_lineColor = color;
                m_points.clear();
                // The count was checked against the remaining bytes, so these reads are not tested
                // one by one.
                for (std::int32_t i = 0; i < count; ++i) {
                    skPoint p;
                    stream->ReadDouble(p.x);
                    stream->ReadDouble(p.y);
                    m_points.push_back(p);
                }
            }
        }
    }
    // The line ends have a stream of their own, and its absence does not affect the result.
    if (const auto stream = OpenStream(storage, endsName, save)) {
        if (save) {
            stream->WriteByte(m_lineStartStyle);
            stream->WriteFloat(m_lineStartSize);
            stream->WriteByte(m_lineEndStyle);
            stream->WriteFloat(m_lineEndSize);
        } else {
            std::uint8_t startStyle = 0, endStyle = 0;
            float startSize = 0, endSize = 0;
            // All four values are taken or none, so a short stream cannot mix new ends with old
            // ones.
            if (stream->ReadByte(startStyle) && stream->ReadFloat(startSize) && stream->ReadByte(endStyle)
                && stream->ReadFloat(endSize)) {
                m_lineStartStyle = startStyle;
                m_lineStartSize = startSize;
                m_lineEndStyle = endStyle;
                m_lineEndSize = endSize;
            }
        }
    }
    // Reached after a refused point stream as well, so that each storage entered is also left.
    CommitAndLeave(storage);
    return intact;
}
