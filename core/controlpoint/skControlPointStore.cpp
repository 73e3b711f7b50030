// The two stored forms of a connection point: the archive and the compound
// storage, where every point of an object shares the storage "ControlPoint"
// and keeps its base part and its stream under its own index.
#include "core/controlpoint/skControlPoint.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/ValueArray.h"
#include "platform/storage/Stream.h"

TESSARO_REGISTER_CLASS_WORD("ControlPoint", skControlPoint)

namespace {

// The first archive schema that carries the links.
constexpr std::uint32_t kFirstSchemaWithLinks = 16;

constexpr QStringView kControlPointWord = u"ControlPoint";

// Reads a count and that many int32 values; false when the stream holds fewer.
bool readValues(platform::storage::Stream& stream, std::vector<std::int32_t>& values)
{
    std::int32_t count = 0;
    if (!stream.ReadInt32(count) || count < 0 || std::uint64_t(count) > stream.Remaining() / 4)
        return false;
    values.resize(std::size_t(count));
    for (std::int32_t& value : values)
        if (!stream.ReadInt32(value))
            return false;
    return true;
}

} // namespace

void skControlPoint::Serialize(CArchive& ar)
{
    skPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_x << m_y << m_markerKind << m_markerSize;
        platform::classlib::SerializeValueArray(ar, m_wireNumbers);
        platform::classlib::SerializeValueArray(ar, m_wireEnds);
        return;
    }
    const std::uint32_t schema = ar.GetObjectSchema();
    ar.SetObjectSchema(schema);
    ar >> m_x >> m_y >> m_markerKind >> m_markerSize;
    std::vector<std::int32_t> numbers, ends;
    if (schema >= kFirstSchemaWithLinks) {
        platform::classlib::SerializeValueArray(ar, numbers);
        platform::classlib::SerializeValueArray(ar, ends);
        // The links are pairs: arrays of different lengths are damaged data.
        if (numbers.size() != ends.size())
            throw CArchiveException(CArchiveException::genericException);
    }
    m_wireNumbers = std::move(numbers);
    m_wireEnds = std::move(ends);
}

bool skControlPoint::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    if (!EnterStorage(storage, kControlPointWord, save))
        return true;
    skPrimitive::LoadSaveOle(storage, save, index);
    const IndexedName name = IndexedElementName(kControlPointWord, index);
    if (const auto stream = OpenStream(storage, name, save)) {
        if (save)
            SaveStream(*stream);
        else
            LoadStream(*stream);
    }
    CommitAndLeave(storage);
    return true;
}

int skControlPoint::CountStored(CCompoundStorage& storage)
{
    if (!storage.OpenStorage(kControlPointWord))
        return 0;
    int count = 0;
    for (const platform::storage::ElementInfo& element : storage.m_current->EnumElements())
        count += element.isStorage ? 0 : 1;
    storage.LeaveStorage();
    return count;
}

void skControlPoint::SaveStream(platform::storage::Stream& stream) const
{
    stream.WriteDouble(m_x);
    stream.WriteDouble(m_y);
    stream.WriteInt32(m_markerKind);
    stream.WriteInt32(m_markerSize);
    for (const std::vector<std::int32_t>* values : {&m_wireNumbers, &m_wireEnds}) {
        stream.WriteInt32(std::int32_t(values->size()));
        for (std::int32_t value : *values)
            stream.WriteInt32(value);
    }
}

void skControlPoint::LoadStream(platform::storage::Stream& stream)
{
    // A stream cut short, or links that do not pair up, leave the point as it was.
    double x = 0.0, y = 0.0;
    std::int32_t kind = 0, size = 0;
    std::vector<std::int32_t> numbers, ends;
    if (!stream.ReadDouble(x) || !stream.ReadDouble(y) || !stream.ReadInt32(kind) || !stream.ReadInt32(size) ||
        !readValues(stream, numbers) || !readValues(stream, ends) || numbers.size() != ends.size())
        return;
    SetPosition(skPoint(x, y));
    m_markerKind = kind;
    m_markerSize = size;
    m_wireNumbers = std::move(numbers);
    m_wireEnds = std::move(ends);
}
