// The document storage forms of the view points and the lights.
#include "elements/viewpoint/ViewStorage.h"
#include "core/persist/ElementNames.h"
#include "elements/viewpoint/sk3DLight.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "platform/storage/Storage.h"

namespace {

const QString kViewPointWord = QStringLiteral("3DViewPoint");
const QString kLightWord = QStringLiteral("3DLight");

// Each exchange answers whether the value was written or read whole.
bool exchange(platform::storage::Stream& stream, bool save, double& value)
{
    return save ? stream.WriteDouble(value) : stream.ReadDouble(value);
}

// Stops at the first value that fails, so a read cut short may leave the front of the array new
// and the rest old.
template <std::size_t N>
bool exchange(platform::storage::Stream& stream, bool save, std::array<double, N>& values)
{
    for (double& value : values)
        if (!exchange(stream, save, value))
            return false;
    return true;
}

bool exchange(platform::storage::Stream& stream, bool save, std::int32_t& value)
{
    return save ? stream.WriteInt32(value) : stream.ReadInt32(value);
}

bool exchangeName(CCompoundStorage& storage, platform::storage::Stream& stream, bool save, QString& name)
{
    if (save) {
        storage.WriteText(stream, name);
        return true;
    }
    return storage.ReadText(stream, name);
}

// The light switches of a view point: int32 count, then the values; false when cut short.
bool exchangeList(platform::storage::Stream& stream, bool save, std::vector<std::int32_t>& list)
{
    if (save) {
        stream.WriteInt32(std::int32_t(list.size()));
        for (const std::int32_t value : list)
            stream.WriteInt32(value);
        return true;
    }
    // Cleared before the count is checked, so a failed read leaves an empty list and not the old
    // switches.
    list.clear();
    std::int32_t count = 0;
    // The count is tested against the bytes left before any memory is taken: a count of 3 needs 12
    // bytes. Widening to 64 bits keeps the product from wrapping.
    if (!stream.ReadInt32(count) || count < 0 || std::uint64_t(count) * 4 > stream.Remaining())
        return false;
    list.resize(std::size_t(count));
    // The results can be ignored because the check above made sure that all the values are there.
    for (std::int32_t& value : list)
        stream.ReadInt32(value);
    return true;
}

} // namespace

QString ViewStorage::RecordName(const QString& word, int index)
{
    return IndexedElementName(word, index).toString();
}

// Lists the indexes below count whose record streams really exist, in ascending order, so gaps in
// the numbering do no harm. A missing storage gives an empty list.
std::vector<std::int32_t> ViewStorage::PresentRecords(CCompoundStorage& storage, const QString& word, std::int32_t count)
{
    std::vector<std::int32_t> present;
    if (!storage.OpenStorage(word))
        return present;
    // The dot keeps out the unnumbered stream that bears the bare word.
    const QString prefix = word + u'.';
    for (const platform::storage::ElementInfo& element : storage.m_current->EnumElements()) {
        if (!element.name.startsWith(prefix))
            continue;
        bool number = false;
        // toInt also accepts forms such as "007" or "+7", so the name is then compared with the
        // one RecordName builds for that index.
        const std::int32_t index = element.name.mid(prefix.size()).toInt(&number);
        // Digits alone: "<word>.0.1" is a record's companion stream, not a record.
        if (number && index >= 0 && index < count && element.name == RecordName(word, index))
            present.push_back(index);
    }
    // Pairs with the OpenStorage above; without it the caller would go on inside the inner
    // storage.
    skData::CommitAndLeave(storage);
    // Sorted as numbers, so record 2 comes before record 10 whatever order the enumeration had.
    std::sort(present.begin(), present.end());
    return present;
}

int sk3DViewPoint::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    if (!skData::EnterStorage(storage, kViewPointWord, save))
        return save ? 1 : 0;
    const QString name = ViewStorage::RecordName(kViewPointWord, index);
    bool fields = false;
    if (const auto stream = skData::OpenStream(storage, name, save)) {
        // The chain runs in stored field order and stops at the first failure, so reordering it
        // would change the format. Fields read before a failure keep their new values.
        fields = exchangeName(storage, *stream, save, Name) && exchange(*stream, save, Eye) &&
                 exchange(*stream, save, Direction) && exchange(*stream, save, ViewAngle) &&
                 exchange(*stream, save, Twist) && exchange(*stream, save, Distance);
    }
    // Record 0 keeps its switches in "3DViewPoint.0.1". This stream is tried even when the first
    // one failed, but a read succeeds only if both were whole.
    bool list = false;
    if (const auto stream = skData::OpenStream(storage, name + QStringLiteral(".1"), save))
        list = exchangeList(*stream, save, IntList);
    skData::CommitAndLeave(storage);
    return save || (fields && list) ? 1 : 0;
}

int sk3DViewPointArray::LoadSaveOle(CCompoundStorage& storage, bool save, int)
{
    return ViewStorage::LoadSaveArray(storage, save, kViewPointWord, m_items);
}

int sk3DLight::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    if (!skData::EnterStorage(storage, kLightWord, save))
        return save ? 1 : 0;
    bool whole = false;
    if (const auto stream = skData::OpenStream(storage, ViewStorage::RecordName(kLightWord, index), save)) {
        // The doubles pass through a copy and reach the light only after Kind and On were read
        // too. Name, Kind and On are read in place, so an answer of 0 does not mean that the light
        // is unchanged.
        std::array<double, 20> values = GetValues();
        whole = exchangeName(storage, *stream, save, Name) && exchange(*stream, save, values) &&
                exchange(*stream, save, Kind) && exchange(*stream, save, On);
        if (!save && whole)
            SetValues(values);
    }
    skData::CommitAndLeave(storage);
    return save || whole ? 1 : 0;
}

// The index is not used, because the array has one fixed place; the shared routine does the work,
// told apart from the view points by the word.
int sk3DLightArray::LoadSaveOle(CCompoundStorage& storage, bool save, int)
{
    return ViewStorage::LoadSaveArray(storage, save, kLightWord, m_items);
}
