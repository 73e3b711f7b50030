// The master's two forms inside documents: the archive (old documents, the clipboard, group
// files) and the storage image.
#include "parts/island/skLayoutMaster.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "core/skData.h"
#include "elements/symbol/OwnedArray.h"
#include "parts/master/skPartMaster.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"

#include <algorithm>

namespace {

using platform::storage::Stream;

// The values go out bare after the count, with no note of their type, so ReadArray must be called
// with the same T and in the same place in the sequence.
template <class T>
void WriteArray(CArchive& ar, const std::vector<T>& values)
{
    ar.WriteCount(values.size());
    for (const T& value : values)
        ar << value;
}

// Read element by element: a hostile count runs out of data, not memory.
template <class T>
void ReadArray(CArchive& ar, std::vector<T>& values)
{
    const std::uint32_t count = ar.ReadCount();
    values.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Appending one value at a time keeps the vector no longer than what was really read; a
        // reserve or resize by count would undo that.
        T value{};
        ar >> value;
        values.push_back(value);
    }
}

// Each point is stored as x then y with nothing between points; ReadPoints depends on that order.
void WritePoints(CArchive& ar, const std::vector<skPoint>& points)
{
    ar.WriteCount(points.size());
    for (const skPoint& p : points)
        ar << p.x << p.y;
}

void ReadPoints(CArchive& ar, std::vector<skPoint>& points)
{
    const std::uint32_t count = ar.ReadCount();
    points.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        skPoint p;
        ar >> p.x >> p.y;
        points.push_back(p);
    }
}

// The int32 count and the values of one array of a storage stream; reading stops at the end of
// the stream.
bool Exchange(Stream& stream, bool save, double& value)
{
    // The save flag picks the direction, so one call site serves both and the order of fields
    // cannot differ between writing and reading.
    return save ? stream.WriteDouble(value) : stream.ReadDouble(value);
}

bool Exchange(Stream& stream, bool save, std::int32_t& value)
{
    return save ? stream.WriteInt32(value) : stream.ReadInt32(value);
}

// The overload of Exchange chosen by T sets the stored width, 8 bytes for a double and 4 for an
// int32. Exchange takes its value by non-const reference, so T has to be exactly one of those two
// types.
template <class T>
void StoreValues(Stream& stream, bool save, std::vector<T>& values)
{
    std::int32_t count = std::int32_t(values.size());
    Exchange(stream, save, count);
    if (save) {
        for (T& v : values)
            Exchange(stream, true, v);
        return;
    }
    values.clear();
    // The loop ends at the stored count or at the last whole value, whichever comes first: with a
    // count of 5 and 24 bytes left, three doubles are read. A negative count reads nothing.
    for (std::int32_t i = 0; i < count && stream.Remaining() >= sizeof(T); ++i) {
        T v{};
        Exchange(stream, false, v);
        values.push_back(v);
    }
}

void StorePoints(Stream& stream, bool save, std::vector<skPoint>& points)
{
    if (save) {
        stream.WriteInt32(std::int32_t(points.size()));
        for (const skPoint& p : points)
            stream.WriteDouble(p.x), stream.WriteDouble(p.y);
        return;
    }
    std::int32_t count = 0;
    stream.ReadInt32(count);
    points.clear();
    // A point takes two doubles, 16 bytes, so half a point is never read: a count of 3 with 40
    // bytes left gives two points.
    for (std::int32_t i = 0; i < count && stream.Remaining() >= 16; ++i) {
        skPoint p;
        stream.ReadDouble(p.x);
        stream.ReadDouble(p.y);
        points.push_back(p);
    }
}

} // namespace

// Storing writes every field, while loading asks the schema which fields the record has: the gaps
// and m_partReversed from 2, the m_ext values from 3, the boundary from 4. A new field needs a new
// schema number and a test at the same place in the sequence.
void skLayoutMaster::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_spanX << m_spanY << m_gapLeft << m_gapTop << m_gapRight << m_gapBottom << m_name;
        ar << m_extTop << m_extBottom << m_extLeft << m_extRight;
        for (double v : m_boundary)
            ar << v;
        ar.Write(m_previewHeader.data(), kPreviewHeaderSize);
        // Loading reads exactly this many objects, so the number must equal the entries of
        // m_partMasters written next.
        ar << m_reserved << std::int32_t(GetPartCount());
        for (const auto& master : m_partMasters)
            ar.WriteObject(master.get());
        WritePoints(ar, m_partPositions);
        // The five arrays carry no tags; only their place in this list tells them apart. The list
        // used for loading has to keep the same order.
        for (const std::vector<double>* values : {&m_partAngles, &m_partHeights, &m_partScaleX, &m_partScaleY, &m_partScaleZ})
            WriteArray(ar, *values);
        WriteArray(ar, m_partPlaces);
        WriteArray(ar, m_partReversed);
        return;
    }
    const std::uint32_t schema = ar.GetObjectSchema();
    // Fields that an old schema lacks keep what Clear leaves in them, so it has to run before the
    // first read.
    Clear();
    ar >> m_spanX >> m_spanY;
    if (schema >= 2)
        ar >> m_gapLeft >> m_gapTop >> m_gapRight >> m_gapBottom;
    ar >> m_name;
    if (schema >= 3)
        ar >> m_extTop >> m_extBottom >> m_extLeft >> m_extRight;
    if (schema >= 4) {
        for (double& v : m_boundary)
            ar >> v;
    } else {
        SetBoundaryFromSpans();
    }
    // From here to m_partPlaces the record is the same for every schema.
    ar.ReadExact(m_previewHeader.data(), kPreviewHeaderSize);
    std::int32_t count = 0;
    ar >> m_reserved >> count;
    for (std::int32_t i = 0; i < count; ++i) {
        // The new object passes straight to its entry in m_partMasters, which owns it from then
        // on.
        m_partMasters.emplace_back(static_cast<skPartMaster*>(ar.ReadNewObject(RUNTIME_CLASS(skPartMaster))));
        // Reading a nested object may leave another schema on the archive, so the master's own is
        // put back each time.
        ar.SetObjectSchema(schema);
    }
    ReadPoints(ar, m_partPositions);
    for (std::vector<double>* values : {&m_partAngles, &m_partHeights, &m_partScaleX, &m_partScaleY, &m_partScaleZ})
        ReadArray(ar, *values);
    ReadArray(ar, m_partPlaces);
    // Records below schema 2 end before this array; it is then left to SetPartCount to bring it to
    // length.
    if (schema >= 2)
        ReadArray(ar, m_partReversed);
    // Arrays of other lengths than the part count are cut or filled to it.
    SetPartCount(GetPartCount());
}

// The main stream holds the spans, name, preview header and part arrays, ".1" the gaps, m_ext
// values and m_partReversed, and ".2" the boundary. On loading, ".1" and ".2" may be absent and
// are replaced by defaults. The result is 1 on every path.
int skLayoutMaster::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"LayoutMaster", index);
    // Once entered, the storage must be left again through CommitAndLeave at the end; this early
    // return comes before anything was entered.
    if (!skData::EnterStorage(storage, name, save))
        return 1;
    if (const auto main = skData::OpenStream(storage, name, save)) {
        Exchange(*main, save, m_spanX);
        Exchange(*main, save, m_spanY);
        save ? storage.WriteText(*main, m_name) : storage.ReadText(*main, m_name);
        if (save) {
            main->WriteBytes(QByteArrayView(m_previewHeader.data(), kPreviewHeaderSize));
            main->WriteInt32(m_reserved);
            main->WriteInt32(std::int32_t(GetPartCount()));
            // A null entry writes no element but still uses up its number, so the masters after it
            // keep the index under which they are loaded.
            for (size_t i = 0; i < m_partMasters.size(); ++i)
                if (m_partMasters[i])
                    m_partMasters[i]->SaveLoadStorage(storage, true, int(i));
        } else {
            m_partMasters.clear();
            QByteArray header;
            // The preview header is replaced only by a complete one; after a short read the
            // present bytes stay.
            if (main->ReadBytes(kPreviewHeaderSize, header) && header.size() == kPreviewHeaderSize)
                std::copy(header.begin(), header.end(), m_previewHeader.begin());
            std::int32_t count = 0;
            main->ReadInt32(m_reserved);
            main->ReadInt32(count);
            // No more masters than the storage holds elements of its own.
            count = BoundedCount(storage, count);
            for (std::int32_t i = 0; i < count; ++i) {
                auto master = std::make_unique<skPartMaster>();
                master->SaveLoadStorage(storage, false, i);
                m_partMasters.push_back(std::move(master));
            }
        }
        StorePoints(*main, save, m_partPositions);
        for (std::vector<double>* values : {&m_partAngles, &m_partHeights, &m_partScaleX, &m_partScaleY, &m_partScaleZ})
            StoreValues(*main, save, *values);
        StoreValues(*main, save, m_partPlaces);
    }
    if (const auto more = skData::OpenStream(storage, name + QStringLiteral(".1"), save)) {
        for (double* v : {&m_gapLeft, &m_gapTop, &m_gapRight, &m_gapBottom, &m_extTop, &m_extBottom, &m_extLeft, &m_extRight})
            Exchange(*more, save, *v);
        StoreValues(*more, save, m_partReversed);
    } else if (!save) {
        // Without the ".1" stream the values must be reset here, or an object loaded a second time
        // would keep those of its former content.
        m_gapLeft = m_gapTop = m_gapRight = m_gapBottom = 0;
        m_extTop = m_extBottom = m_extLeft = m_extRight = 0;
        m_partReversed.clear();
    }
    if (const auto bounds = skData::OpenStream(storage, name + QStringLiteral(".2"), save)) {
        for (double& v : m_boundary)
            Exchange(*bounds, save, v);
    } else if (!save) {
        // This runs after the main stream, so the spans it starts from are the loaded ones.
        SetBoundaryFromSpans();
    }
    // StoreValues may have stopped early at the end of a stream, so the arrays are brought to the
    // number of masters before anyone indexes them by part.
    if (!save)
        SetPartCount(GetPartCount());
    skData::CommitAndLeave(storage);
    return 1;
}
