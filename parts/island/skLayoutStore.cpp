// The placed island pattern's two stored forms: the archive after the group
// part, and the storage "Layout" with the group part and two streams.
#include "parts/island/skLayout.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/storage/Stream.h"

namespace {

// Serves as the name of the storage and, with the index added, of the streams inside it.
const QString kLayoutWord = QStringLiteral("Layout");

// Counts below one cell are not a pattern that can be placed.
bool countsValid(std::int32_t columns, std::int32_t rows) { return columns >= 1 && rows >= 1; }

} // namespace

void skLayout::Serialize(CArchive& ar)
{
    std::uint32_t schema = GetRuntimeClass()->GetSchemaNumber();
    if (!ar.IsStoring()) {
        schema = ar.GetObjectSchema();
        // The schema is put back at once so that skGroup::Serialize can ask the archive for it
        // again.
        ar.SetObjectSchema(schema);
    }
    skGroup::Serialize(ar);
    double unused = 0.0;
    if (ar.IsStoring()) {
        // The four unused doubles only hold their places in the record; loading reads and drops
        // them.
        ar << m_masterIndex << m_angle << unused << unused << m_anchor.x << m_anchor.y << unused << unused;
        if (schema >= kSchemaWithCounts)
            ar << m_columns << m_rows;
        return;
    }
    // Values go to locals first, so refused counts leave this class's own fields untouched. A
    // record without counts keeps the 1 by 1 given here.
    std::int32_t masterIndex = 0, columns = 1, rows = 1;
    double angle = 0.0;
    skPoint anchor;
    ar >> masterIndex >> angle >> unused >> unused >> anchor.x >> anchor.y >> unused >> unused;
    // An archive that reports no schema at all is read as one with counts.
    if (schema == CArchive::kNoObjectSchema || schema >= kSchemaWithCounts)
        ar >> columns >> rows;
    if (!countsValid(columns, rows))
        throw CArchiveException(CArchiveException::badIndex);
    m_masterIndex = masterIndex;
    m_angle = angle;
    m_anchor = anchor;
    m_columns = columns;
    m_rows = rows;
}

// A storage that cannot be entered counts as success. Otherwise the result joins that of the group
// part with whether this class's own values were complete.
bool skLayout::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    if (!EnterStorage(storage, kLayoutWord, save))
        return true;
    bool intact = skGroup::LoadSaveOle(storage, save, index);
    const IndexedName name = IndexedElementName(kLayoutWord, index);
    const IndexedName countsName = name + QStringLiteral(".1");
    if (save) {
        if (const auto stream = OpenStream(storage, name, true)) {
            stream->WriteInt32(m_masterIndex);
            for (const double value : {m_angle, 0.0, 0.0, m_anchor.x, m_anchor.y, 0.0, 0.0})
                stream->WriteDouble(value);
        }
        if (const auto stream = OpenStream(storage, countsName, true)) {
            stream->WriteInt32(m_columns);
            stream->WriteInt32(m_rows);
        }
        CommitAndLeave(storage);
        return intact;
    }
    // Taken only when the stream holds every value; without it the pattern is refused.
    std::int32_t masterIndex = 0;
    // Slot 0 is the angle and slots 3 and 4 are the anchor; the others are written as 0 and
    // ignored on loading.
    double values[7] = {};
    const auto stream = OpenStream(storage, name, false);
    // The flag stops all further reads after the first failure and blocks the assignment below.
    bool read = stream && stream->ReadInt32(masterIndex);
    for (double& value : values)
        read = read && stream->ReadDouble(value);
    // A missing counts stream does not refuse the pattern: the counts the object already has stay.
    // A stream that is present must hold both, each at least 1.
    std::int32_t columns = m_columns, rows = m_rows;
    if (const auto counts = OpenStream(storage, countsName, false))
        read = read && counts->ReadInt32(columns) && counts->ReadInt32(rows) && countsValid(columns, rows);
    if (read) {
        m_masterIndex = masterIndex;
        m_angle = values[0];
        m_anchor = skPoint(values[3], values[4]);
        m_columns = columns;
        m_rows = rows;
    }
    // A refused load has to leave the storage too, so this stands outside the test.
    CommitAndLeave(storage);
    return intact && read;
}
