// The document storage forms of the view points and the lights.
#include "elements/viewpoint/ViewStorage.h"
#include "elements/viewpoint/sk3DLight.h"
#include "elements/viewpoint/sk3DViewPoint.h"

namespace {

const QString kViewPointWord = QStringLiteral("3DViewPoint");
const QString kLightWord = QStringLiteral("3DLight");

void exchange(platform::storage::Stream& stream, bool save, double& value)
{
    if (save)
        stream.WriteDouble(value);
    else
        stream.ReadDouble(value);
}

template <std::size_t N>
void exchange(platform::storage::Stream& stream, bool save, std::array<double, N>& values)
{
    for (double& value : values)
        exchange(stream, save, value);
}

void exchange(platform::storage::Stream& stream, bool save, std::int32_t& value)
{
    if (save)
        stream.WriteInt32(value);
    else
        stream.ReadInt32(value);
}

void exchangeName(CCompoundStorage& storage, platform::storage::Stream& stream, bool save, QString& name)
{
    if (save)
        storage.WriteText(stream, name);
    else
        storage.ReadText(stream, name);
}

} // namespace

QString ViewStorage::RecordName(const QString& word, int index)
{
    return index == -1 ? word : word + QStringLiteral(".%1").arg(index);
}

int sk3DViewPoint::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    if (!skData::EnterStorage(storage, kViewPointWord, save))
        return 1;
    const QString name = ViewStorage::RecordName(kViewPointWord, index);
    if (const auto stream = skData::OpenStream(storage, name, save)) {
        exchangeName(storage, *stream, save, Name);
        exchange(*stream, save, Eye);
        exchange(*stream, save, Direction);
        exchange(*stream, save, ViewAngle);
        exchange(*stream, save, Twist);
        exchange(*stream, save, Distance);
    }
    if (const auto stream = skData::OpenStream(storage, name + QStringLiteral(".1"), save)) {
        if (save) {
            stream->WriteInt32(std::int32_t(IntList.size()));
            for (const std::int32_t value : IntList)
                stream->WriteInt32(value);
        } else {
            IntList.clear();
            std::int32_t count = 0;
            if (stream->ReadInt32(count) && count > 0 && std::uint64_t(count) * 4 <= stream->Remaining()) {
                IntList.resize(std::size_t(count));
                for (std::int32_t& value : IntList)
                    stream->ReadInt32(value);
            }
        }
    }
    skData::CommitAndLeave(storage);
    return 1;
}

int sk3DViewPointArray::LoadSaveOle(CCompoundStorage& storage, bool save, int)
{
    return ViewStorage::LoadSaveArray(storage, save, kViewPointWord, m_items);
}

int sk3DLight::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    if (!skData::EnterStorage(storage, kLightWord, save))
        return 1;
    if (const auto stream = skData::OpenStream(storage, ViewStorage::RecordName(kLightWord, index), save)) {
        std::array<double, 20> values = GetValues();
        exchangeName(storage, *stream, save, Name);
        exchange(*stream, save, values);
        exchange(*stream, save, Kind);
        exchange(*stream, save, On);
        if (!save)
            SetValues(values);
    }
    skData::CommitAndLeave(storage);
    return 1;
}

int sk3DLightArray::LoadSaveOle(CCompoundStorage& storage, bool save, int)
{
    return ViewStorage::LoadSaveArray(storage, save, kLightWord, m_items);
}
