// The entry's archive form and its structured-storage form, the model bytes passing through
// the customizer's conversion in the latter.
#include "elements/door/skDoorMaster.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "core/skData.h"
#include "platform/classlib/Archive.h"
#include "platform/text/NumberFormat.h"

namespace {

// Archives below this schema hold a single name: schema 25 reads one and copies it, schema 26
// reads two.
constexpr std::uint32_t kFirstSchemaWithTwoNames = 26;
// Schema 26 therefore has two names but still a numeric price, so the two limits are tested apart.
constexpr std::uint32_t kFirstSchemaWithPriceText = 27;

using StreamPtr = std::shared_ptr<platform::storage::Stream>;

// Gives a numeric price of an older layout the text form that PriceText holds; %f prints six
// decimals, so 1250.5 becomes 1250.500000.
QString PriceOf(double price)
{
    return platform::text::format(u"%f", price);
}

// One stream's fields in order, whichever the direction.
class Fields
{
public:
    // Keeps references only, so the storage and the stream must outlive the object; the
    // temporaries below are used up within one statement.
    Fields(CCompoundStorage& storage, platform::storage::Stream& stream, bool save)
        : m_storage(storage), m_stream(stream), m_save(save)
    {
    }
    // Each call moves one field and returns the object, so the order of a chain of calls is the
    // order of the fields in the stream.
    Fields& operator()(QString& text)
    {
        m_save ? m_storage.WriteText(m_stream, text) : m_storage.ReadText(m_stream, text);
        return *this;
    }
    Fields& operator()(std::int32_t& v)
    {
        m_save ? m_stream.WriteInt32(v) : m_stream.ReadInt32(v);
        return *this;
    }
    Fields& operator()(double& v)
    {
        m_save ? m_stream.WriteDouble(v) : m_stream.ReadDouble(v);
        return *this;
    }

private:
    CCompoundStorage& m_storage;
    platform::storage::Stream& m_stream;
    bool m_save;
};

} // namespace

void skDoorMaster::Serialize(CArchive& ar)
{
    // Both directions go through PlanSymbol further down, so it has to exist before the branch.
    if (!PlanSymbol)
        PlanSymbol = std::make_unique<skSymbol>();
    if (ar.IsStoring()) {
        // Storing has one layout, the newest, with two names and the price as text. A field added
        // or moved here needs the same change in the load part, under a new schema limit so that
        // older archives still read.
        ar << Class1 << Class2 << Name[0] << Name[1] << Symbol << SizeDefault << Width << Depth << Height;
        ar << BoundRect.x1 << BoundRect.y1 << BoundRect.x2 << BoundRect.y2 << Form3D;
        ar << M3dFolder << M3dFile[0] << M3dFile[1] << HeightMethod << BaseHeight << M3dLR;
        ar << Maker << Number[0] << Number[1] << Color << Spec[0] << Spec[1] << PriceText << SymbolAngle;
        PlanSymbol->Serialize(ar);
        // Each block is a uint32 length and its bytes. No block count is written, so ModelData
        // must have as many elements when loading as it had when storing.
        for (const QByteArray& data : ModelData) {
            ar << std::uint32_t(data.size());
            ar.Write(data.constData(), data.size());
        }
        return;
    }
    ar >> Class1 >> Class2;
    // Taken once into a local because two branches need it; in MFC, GetObjectSchema resets the
    // stored value, and a second call would return -1.
    const std::uint32_t schema = ar.GetObjectSchema();
    ar >> Name[0];
    if (schema < kFirstSchemaWithTwoNames)
        Name[1] = Name[0];
    else
        ar >> Name[1];
    ar >> Symbol >> SizeDefault >> Width >> Depth >> Height;
    ar >> BoundRect.x1 >> BoundRect.y1 >> BoundRect.x2 >> BoundRect.y2 >> Form3D;
    ar >> M3dFolder >> M3dFile[0] >> M3dFile[1] >> HeightMethod >> BaseHeight >> M3dLR;
    ar >> Maker >> Number[0] >> Number[1] >> Color >> Spec[0] >> Spec[1];
    if (schema < kFirstSchemaWithPriceText) {
        double price = 0;
        QString dropped;
        // The older layout has a text after the price; it is read only to bring the archive to the
        // symbol angle.
        ar >> price >> dropped;
        PriceText = PriceOf(price);
    } else {
        ar >> PriceText;
    }
    ar >> SymbolAngle;
    PlanSymbol->Serialize(ar);
    for (QByteArray& data : ModelData) {
        std::uint32_t size = 0;
        ar >> size;
        data = ar.ReadBytes(size);
    }
    // The model bytes have just been replaced, so a handle from before the load must not go on
    // standing for them.
    ModelHandle = {};
}

// Carries the model blocks at the stream's current position, each as a length and bytes. The host
// is called with 0 when saving and 1 when loading; without a host, or when it declines, the bytes
// pass unchanged.
void skDoorMaster::StoreModelData(platform::storage::Stream& stream, bool save)
{
    IPluginHost* host = ModelServices::PluginHost();
    for (QByteArray& data : ModelData) {
        if (save) {
            // A plug-in may store its own form of the bytes; the entry keeps its own.
            QByteArray converted;
            // Refers to one of the two arrays without copying, so converted must live until the
            // write is done. The length written next is that of the chosen form, which may differ
            // from data.
            const QByteArray& written = host && host->ConvertModelData(0, data, converted) ? converted : data;
            stream.WriteUInt32(std::uint32_t(written.size()));
            stream.WriteBytes(written);
            continue;
        }
        std::uint32_t size = 0;
        QByteArray read;
        // A block whose length or bytes cannot be read counts as empty, and the empty array is
        // still offered to the host.
        if (!stream.ReadUInt32(size) || !stream.ReadBytes(size, read))
            read.clear();
        QByteArray converted;
        data = host && host->ConvertModelData(1, read, converted) ? converted : read;
    }
}

bool skDoorMaster::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"DoorMaster", index);
    // An entry whose storage cannot be entered stays as it is and counts as success.
    if (!skData::EnterStorage(storage, name, save))
        return true;
    if (!PlanSymbol)
        PlanSymbol = std::make_unique<skSymbol>();
    if (const StreamPtr main = skData::OpenStream(storage, name, save)) {
        Fields f(storage, *main, save);
        f(Class1)(Class2);
        // The two names have their own stream. Where it is absent, the main stream holds one name
        // at this point, and reading it keeps the following fields in step.
        if (const StreamPtr names = skData::OpenStream(storage, name + QStringLiteral(".1"), save))
            Fields(storage, *names, save)(Name[0])(Name[1]);
        else
            f(Name[0]);
        f(Symbol)(SizeDefault)(Width)(Depth)(Height)(BoundRect.x1)(BoundRect.y1)(BoundRect.x2)(BoundRect.y2)(Form3D);
        f(M3dFolder)(M3dFile[0])(M3dFile[1])(HeightMethod)(BaseHeight)(M3dLR);
        f(Maker)(Number[0])(Number[1])(Color)(Spec[0])(Spec[1]);
        if (const StreamPtr price = skData::OpenStream(storage, name + QStringLiteral(".2"), save)) {
            Fields(storage, *price, save)(PriceText);
        } else {
            // The older layout: the price as a number and a text that is dropped.
            double value = 0;
            std::uint32_t length = 0;
            QByteArray dropped;
            main->ReadDouble(value);
            // The dropped text is a length and that many bytes; it must be read past because the
            // angle follows in the same stream.
            main->ReadUInt32(length);
            main->ReadBytes(length, dropped);
            PriceText = PriceOf(value);
        }
        f(SymbolAngle);
        PlanSymbol->LoadSaveOle(storage, save, index);
        // The blocks continue the main stream right after the angle, so this call has to stay
        // behind f(SymbolAngle).
        StoreModelData(*main, save);
    }
    if (!save) {
        ModelHandle = {};
        const IModelApplication* application = ModelServices::Application();
        // Without an application the folder is rerooted against an empty string.
        M3dFolder = RerootModelFolder(M3dFolder, application ? application->GetCommonDataFolder() : QString());
    }
    // Pairs with EnterStorage above and is reached even when the main stream could not be opened.
    skData::CommitAndLeave(storage);
    return true;
}
