// The master's form in the document's storage image: storage and stream "PartMaster.<index>",
// the price in a second stream, the symbols, area shapes and pick points as objects of their own
// numbered by one running index.
#include "parts/master/skPartMaster.h"

#include "core/controlpoint/skControlPoint.h"
#include "core/persist/CCompoundStorage.h"
#include "core/skData.h"
#include "elements/polygon/skPolygon.h"
#include "elements/string/skString.h"
#include "elements/symbol/OwnedArray.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "platform/text/NumberFormat.h"

namespace {

using platform::storage::Stream;

// One stream's fields in order, whichever the direction; texts by the wide-text switch.
class Fields
{
public:
    Fields(Stream& stream, bool save, bool wide) : m_stream(stream), m_save(save), m_wide(wide) {}
    // Each overload returns the object, so fields can be chained, and the order of the chain is
    // the order in the stream. One chain serves both directions, which keeps saving and loading in
    // step.
    Fields& operator()(QString& text)
    {
        m_save ? CCompoundStorage::WriteTextAs(m_stream, text, m_wide)
               : CCompoundStorage::ReadTextAs(m_stream, text, m_wide);
        return *this;
    }
    Fields& operator()(std::int32_t& v)
    {
        m_save ? m_stream.WriteInt32(v) : m_stream.ReadInt32(v);
        return *this;
    }
    Fields& operator()(std::uint32_t& v)
    {
        m_save ? m_stream.WriteUInt32(v) : m_stream.ReadUInt32(v);
        return *this;
    }
    Fields& operator()(double& v)
    {
        m_save ? m_stream.WriteDouble(v) : m_stream.ReadDouble(v);
        return *this;
    }

private:
    Stream& m_stream;
    bool m_save;
    bool m_wide;
};

// Whether the current storage holds an element (storage or stream) of the name.
bool HasElement(CCompoundStorage& storage, const QString& name)
{
    if (storage.StorageExists(name))
        return true;
    // A stream is detected by opening it. It is let go at once, so that the probe does not stay
    // behind as the storage's current stream.
    const bool stream = storage.OpenStream(name);
    storage.m_stream.reset();
    return stream;
}

// A count read from the stream, no more than the objects the storage can hold.
std::uint32_t ObjectCount(CCompoundStorage& storage, Stream& stream)
{
    std::uint32_t count = 0;
    if (!stream.ReadUInt32(count))
        return 0;
    // The cap comes before the cast to a signed number: a damaged count of 4294967295 becomes
    // 2147483647 instead of -1, and BoundedCount then reduces it further.
    return std::uint32_t(BoundedCount(storage, std::int32_t(std::min<std::uint32_t>(count, INT32_MAX))));
}

// Saves the objects with the running index, or loads as many new ones as the count names.
void StoreObjects(CCompoundStorage& storage, Stream& stream, bool save, CObArray& objects, int& index)
{
    // The index is shared by reference and runs on from one array to the next. With three symbols
    // numbered 0 to 2, the first area shape is saved as 3, so loading must visit the arrays in the
    // same order.
    if (save) {
        stream.WriteUInt32(std::uint32_t(objects.GetSize()));
        for (CObject* object : objects)
            static_cast<skPrimitive*>(object)->LoadSaveOle(storage, true, index++);
        return;
    }
    const std::uint32_t count = ObjectCount(storage, stream);
    ClearObArray(objects);
    // The index advances even when no object is found for it, so one missing object does not shift
    // the numbers of those after it.
    for (std::uint32_t i = 0; i < count; ++i)
        if (skPrimitive* object = ReadSymbolObject(storage, index++))
            objects.Add(object);
}

} // namespace

// The class is not stored as a field but follows from which element name exists for the index,
// tried in the order below. Returns a new object for the caller to keep, or null when none of the
// names exists.
skPrimitive* ReadSymbolObject(CCompoundStorage& storage, int index)
{
    const QString suffix = QStringLiteral(".%1").arg(index);
    skPrimitive* object = nullptr;
    if (HasElement(storage, QStringLiteral("ControlPoint") + suffix))
        object = new skControlPoint;
    else if (HasElement(storage, QStringLiteral("Polyline") + suffix))
        object = new skPolyline;
    else if (HasElement(storage, QStringLiteral("Polygon") + suffix))
        object = new skPolygon;
    else if (HasElement(storage, QStringLiteral("String") + suffix))
        object = new skString;
    if (object)
        object->LoadSaveOle(storage, false, index);
    return object;
}

// The storage's version decides how texts are coded; SaveLoadStorageEx lets a caller choose for
// itself.
int skPartMaster::SaveLoadStorage(CCompoundStorage& storage, bool save, int index)
{
    return SaveLoadStorageEx(storage, save, index, storage.m_version > CCompoundStorage::LastAnsiTextVersion);
}

// Returns 0 only when no document is open. A storage or stream that can't be opened gives 1 and
// leaves the master's fields unchanged.
int skPartMaster::SaveLoadStorageEx(CCompoundStorage& storage, bool save, int index, bool wideText)
{
    if (!ModelServices::Document())
        return 0;
    const QString name = QStringLiteral("PartMaster.%1").arg(index);
    if (!skData::EnterStorage(storage, name, save))
        return 1;
    const auto main = skData::OpenStream(storage, name, save);
    if (!main) {
        // The storage has been entered by now, so this exit has to leave it too.
        skData::CommitAndLeave(storage);
        return 1;
    }
    Fields f(*main, save, wideText);
    // This sequence is the stream's layout. A field added, dropped or moved here makes images that
    // are already saved unreadable.
    f(Reverse)(Kind)(Class1)(Class2)(Maker)(Name1)(Name2)(Number1)(Number2)(Color)(Spec)(Width)(Depth)(Height);

    if (const auto price = skData::OpenStream(storage, name + QStringLiteral(".1"), save)) {
        Fields(*price, save, wideText)(Price);
        // A wide text is passed through a number to give it one form: a price of 1200 reads back
        // as 1200.000000.
        if (!save && wideText)
            Price = platform::text::format(u"%lf", PriceOfText(Price));
    } else if (!save) {
        // When the price has no stream of its own, it is a number at this place in the main
        // stream. It must be read before PropertyCode, or every later field would be off by eight
        // bytes.
        double value = 0;
        main->ReadDouble(value);
        Price = platform::text::format(u"%f", value);
    }
    f(PropertyCode);

    int object = 0;
    StoreObjects(storage, *main, save, Symbols, object);

    std::uint32_t pointCount = std::uint32_t(Points.size());
    f(pointCount);
    if (save) {
        for (skPoint& p : Points)
            f(p.x)(p.y);
    } else {
        Points.clear();
        // No reserve: the reading stops at the end of the stream.
        for (std::uint32_t i = 0; i < pointCount && main->Remaining() >= 16; ++i) {
            skPoint p;
            // Two doubles make up the 16 bytes the loop asks for, so half a point is not read at
            // the end of a short stream.
            f(p.x)(p.y);
            Points.push_back(p);
        }
    }
    f(PlanBox.x1)(PlanBox.y1)(PlanBox.x2)(PlanBox.y2)(PlacementKind)(PlacementHeight);

    IPluginHost* host = ModelServices::PluginHost();
    if (save) {
        QByteArray converted;
        // The host may convert the model bytes, with 0 for saving and 1 for loading. Without a
        // host, or when it declines, they are stored as they are.
        const QByteArray& written = host && host->ConvertModelData(0, ModelBytes, converted) ? converted : ModelBytes;
        main->WriteUInt32(std::uint32_t(written.size()));
        main->WriteBytes(written);
    } else {
        // The bytes now come from the storage, so the handle and, below, the file path of the
        // previous model are dropped.
        ModelHandle = -1;
        std::uint32_t size = 0;
        QByteArray read;
        // A block cut short counts as no model at all rather than as part of one.
        if (!main->ReadUInt32(size) || !main->ReadBytes(size, read))
            read.clear();
        QByteArray converted;
        ModelBytes = host && host->ConvertModelData(1, read, converted) ? converted : read;
        FilePath.clear();
    }
    f(SolidArea)(WorkArea)(MovableArea)(AllowedStorage);
    // The order of the three arrays is part of the format, as they continue the numbering begun
    // with the symbols.
    for (CObArray* shapes : {&SolidAreaShapes, &WorkAreaShapes, &MovableAreaShapes})
        StoreObjects(storage, *main, save, *shapes, object);

    if (save) {
        main->WriteUInt32(std::uint32_t(PickPoints.GetSize()));
        for (qsizetype i = 0; i < PickPoints.GetSize(); ++i)
            PickPoints[i]->LoadSaveOle(storage, true, object++);
    } else {
        const std::uint32_t count = ObjectCount(storage, *main);
        ClearObArray(PickPoints);
        for (std::uint32_t i = 0; i < count; ++i) {
            // Pick points are all of one kind, so they are created directly instead of by looking
            // for an element name. If none can be created, the loop ends with those loaded so far.
            skPrimitive* point = NewPickPoint();
            if (!point)
                break;
            point->LoadSaveOle(storage, false, object++);
            PickPoints.Add(point);
        }
        // The cached fills were derived from the symbols that have just been replaced.
        ClearFillCache();
    }
    skData::CommitAndLeave(storage);
    return 1;
}
