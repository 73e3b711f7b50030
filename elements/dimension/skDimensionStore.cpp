/*
 * Saves and loads a dimension through two carriers, a class archive and a compound storage. Both
 * let the base class go first and then write the same fields in the same order, led by a version
 * number. They differ in reading: the archive path uses the version to decide which late fields to
 * expect, while the storage path reads the full set into a scratch object and takes it over only
 * when complete. A new field therefore has to be added in four places, in matching order.
 */
#include "elements/dimension/skDimension.h"

#include "core/geometry/ReadLimits.h"
#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

TESSARO_REGISTER_CLASS_WORD("Dimension", skDimension)

void skDimension::Serialize(CArchive& ar)
{
    skPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        // Nothing in the archive names the fields, so this order must match the reading below
        // exactly. The number of points follows the font name.
        ar << kVersion << m_kind << m_lineStyle << m_lineWidth << m_textStyle << m_textWidth << m_textHeight
           << m_textAngle << m_lineColor << m_textColor << m_text << m_fontFace << std::int32_t(kPointCount);
        for (const skPoint& p : m_points)
            ar << p.x << p.y;
        ar << m_textLocked << m_linePushSize << m_distance << m_stringDistance;
        return;
    }
    std::int32_t version = 0, count = 0;
    ar >> version >> m_kind >> m_lineStyle >> m_lineWidth >> m_textStyle >> m_textWidth >> m_textHeight
        >> m_textAngle >> m_lineColor >> m_textColor >> m_text >> m_fontFace >> count;
    // Always twelve points, whatever the count says.
    for (skPoint& p : m_points)
        ar >> p.x >> p.y;
    m_textAngle = AngleAsRead(m_textAngle);
    // Set first, because version 1 data holds no lock value and the object may carry one from
    // before.
    m_textLocked = 0;
    if (version >= 2)
        ar >> m_textLocked;
    // Version 3 brought the three distances. Version 2 data gives a lock value and then the fixed
    // distances below; version 1 gives lock 0 and the same distances.
    if (version >= 3) {
        ar >> m_linePushSize >> m_distance >> m_stringDistance;
    } else {
        m_linePushSize = 2.5;
        m_distance = 2.5;
        m_stringDistance = 0.5;
    }
}

// Handles both directions, chosen by save. The result is true on every path, so a caller can't
// learn from it whether an element was present or its data complete.
bool skDimension::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"Dimension", index);
    // When the storage can't be entered there is nothing to leave either, so this return skips
    // CommitAndLeave.
    if (!EnterStorage(storage, name, save))
        return true;
    // The base part is stored inside the storage just entered, which is why it takes index 0 and
    // not the index of this dimension.
    skPrimitive::LoadSaveOle(storage, save, 0);
    if (const auto stream = OpenStream(storage, name, save)) {
        if (save) {
            stream->WriteInt32(kVersion);
            // The list must stay one of single bytes: the reading side fetches these four with
            // ReadByte.
            for (std::uint8_t b : {m_kind, m_lineStyle, m_lineWidth, m_textStyle})
                stream->WriteByte(b);
            for (double d : {m_textWidth, m_textHeight, m_textAngle})
                stream->WriteDouble(d);
            stream->WriteUInt32(m_lineColor);
            stream->WriteUInt32(m_textColor);
            storage.WriteText(*stream, m_text);
            storage.WriteText(*stream, m_fontFace);
            stream->WriteInt32(kPointCount);
            for (const skPoint& p : m_points) {
                stream->WriteDouble(p.x);
                stream->WriteDouble(p.y);
            }
            stream->WriteInt32(m_textLocked);
            for (double d : {m_linePushSize, m_distance, m_stringDistance})
                stream->WriteDouble(d);
        } else {
            // Every field is read whatever the stream's version says, and taken
            // only when the stream holds them all.
            skDimension read;
            std::int32_t version = 0, count = 0;
            // The chain stops at the first read that fails, and ok then keeps the later reads from
            // running, so no field is filled from a wrong position.
            bool ok = stream->ReadInt32(version) && stream->ReadByte(read.m_kind) && stream->ReadByte(read.m_lineStyle)
                && stream->ReadByte(read.m_lineWidth) && stream->ReadByte(read.m_textStyle)
                && stream->ReadDouble(read.m_textWidth) && stream->ReadDouble(read.m_textHeight)
                && stream->ReadDouble(read.m_textAngle) && stream->ReadUInt32(read.m_lineColor)
                && stream->ReadUInt32(read.m_textColor) && storage.ReadText(*stream, read.m_text)
                && storage.ReadText(*stream, read.m_fontFace) && stream->ReadInt32(count);
            // After a failure the loop still runs through the points but reads nothing more.
            for (skPoint& p : read.m_points)
                ok = ok && stream->ReadDouble(p.x) && stream->ReadDouble(p.y);
            ok = ok && stream->ReadInt32(read.m_textLocked) && stream->ReadDouble(read.m_linePushSize)
                && stream->ReadDouble(read.m_distance) && stream->ReadDouble(read.m_stringDistance);
            // Copied field by field because the base part was already loaded into this object and
            // the scratch object holds none of it. A field left out here would be read and then
            // lost. With a short stream the dimension keeps the values it had.
            if (ok) {
                m_kind = read.m_kind;
                m_lineStyle = read.m_lineStyle;
                m_lineWidth = read.m_lineWidth;
                m_textStyle = read.m_textStyle;
                m_textWidth = read.m_textWidth;
                m_textHeight = read.m_textHeight;
                // The angle passes through the same conversion as in Serialize, so both carriers
                // yield equal angles.
                m_textAngle = AngleAsRead(read.m_textAngle);
                m_lineColor = read.m_lineColor;
                m_textColor = read.m_textColor;
                m_text = read.m_text;
                m_fontFace = read.m_fontFace;
                m_points = read.m_points;
                m_textLocked = read.m_textLocked;
                m_linePushSize = read.m_linePushSize;
                m_distance = read.m_distance;
                m_stringDistance = read.m_stringDistance;
            }
        }
    }
    // Matches the successful EnterStorage above and must run in both directions, also after an
    // incomplete read.
    CommitAndLeave(storage);
    return true;
}
