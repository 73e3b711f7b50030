// The master's archive form (layout files before the storage image, and the oldest save format).
#include "parts/master/skPartMaster.h"

#include "core/skPrimitive.h"
#include "elements/polygon/skPolygon.h"
#include "parts/master/PartMasterSchemas.h"
#include "parts/master/PickPointReading.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/text/NumberFormat.h"

namespace {

constexpr std::uint32_t kFirstSchemaWithPriceText = 27;
constexpr std::uint32_t kFirstSchemaWithPickPoints = 28;
constexpr std::uint32_t kSchemaWithPath = 3;

QString PriceText(double price)
{
    return platform::text::format(u"%f", price);
}

void StoreObjects(CArchive& ar, const CObArray& objects)
{
    ar.WriteCount(std::uint64_t(objects.GetSize()));
    for (CObject* object : objects)
        ar.WriteObject(object);
}

// Replaces the array's objects by those read; each must be of the class (or derived from it).
void LoadObjects(CArchive& ar, CObArray& objects, const CRuntimeClass* required)
{
    ClearObArray(objects);
    const std::uint32_t count = ar.ReadCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        CObject* object = ar.ReadNewObject(required);
        if (!object)
            throw CArchiveException(CArchiveException::badClass);
        objects.Add(object);
    }
}

void SerializePoints(CArchive& ar, std::vector<skPoint>& points)
{
    if (ar.IsStoring()) {
        ar.WriteCount(points.size());
        for (const skPoint& p : points)
            ar << p.x << p.y;
        return;
    }
    points.clear();
    const std::uint32_t count = ar.ReadCount();
    // No reserve: a count beyond the data ends in the archive's end-of-file error.
    for (std::uint32_t i = 0; i < count; ++i) {
        skPoint p;
        ar >> p.x >> p.y;
        points.push_back(p);
    }
}

void SerializeBox(CArchive& ar, skRect& box)
{
    if (ar.IsStoring())
        ar << box.x1 << box.y1 << box.x2 << box.y2;
    else
        ar >> box.x1 >> box.y1 >> box.x2 >> box.y2;
}

// One element of a stored path: no separator, drive, "." or "..".
bool IsPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char(':'));
}

// The discontinued-parts folder of a part family below the data folder: "expired" and the folder of
// the family's layer (the layers' default folder names), or "man".
QString FamilyFolder(std::int32_t kind)
{
    switch (kind) {
    case 1: return QStringLiteral("expired\\accessory"); // small items
    case 2: return QStringLiteral("expired\\tel");       // telephone and network items
    case 3: return QStringLiteral("expired\\lan");       // layer-9 items
    case 4: return QStringLiteral("expired\\ac");        // equipment symbols
    case 5: return QStringLiteral("expired\\man");
    case 6: return QStringLiteral("expired\\ceiling");
    default: return QStringLiteral("expired\\fit");      // fixtures
    }
}

} // namespace

void skPartMaster::Serialize(CArchive& ar)
{
    QString* const texts[] = {&Class1, &Class2, &Maker, &Name1, &Name2, &Number1, &Number2, &Color, &Spec};
    if (ar.IsStoring()) {
        // The fields are those the reader of the schema written takes (the oldest format
        // writes masters under PartMasterSchemas::kEndingWithModel).
        const std::uint32_t schema = GetRuntimeClass()->GetSchemaNumber();
        ar << Reverse << Kind;
        for (QString* text : texts)
            ar << *text;
        ar << Width << Depth << Height;
        if (schema >= kFirstSchemaWithPriceText)
            ar << Price;
        else
            ar << PriceOfText(Price);
        ar << PropertyCode;
        StoreObjects(ar, Symbols);
        SerializePoints(ar, Points);
        SerializeBox(ar, PlanBox);
        ar << PlacementKind << PlacementHeight;
        ar << ModelSize();
        ar.Write(ModelBytes.constData(), ModelBytes.size());
        if (schema == kSchemaWithPath)
            ar << FilePath;
        if (schema <= kSchemaWithPath)
            return;
        ar << SolidArea << WorkArea << MovableArea << AllowedStorage;
        for (CObArray* shapes : {&SolidAreaShapes, &WorkAreaShapes, &MovableAreaShapes})
            StoreObjects(ar, *shapes);
        if (schema >= kFirstSchemaWithPickPoints)
            StoreObjects(ar, PickPoints);
        return;
    }

    std::uint32_t schema = ar.GetObjectSchema();
    if (schema == CArchive::kNoObjectSchema)
        schema = GetThisClass()->GetSchema() & ~VERSIONABLE_SCHEMA;
    if (schema == 0)
        throw CArchiveException(CArchiveException::badSchema);
    const CRuntimeClass* primitiveClass = RUNTIME_CLASS(skPrimitive);
    if (schema == 1) {
        std::int32_t dropped = 0;
        ar >> dropped >> Reverse >> dropped >> dropped >> Kind;
        for (QString* text : texts)
            ar >> *text;
        double price = 0;
        ar >> Width >> Depth >> Height >> price >> PropertyCode >> dropped;
        Price = PriceText(price);
        LoadObjects(ar, Symbols, primitiveClass);
        SerializePoints(ar, Points);
        SerializeBox(ar, PlanBox);
        QString folder, unused, file;
        ar >> dropped >> folder >> unused >> file >> unused;
        const IModelApplication* application = ModelServices::Application();
        // The names come from the file: each must stay one element of the path.
        if (application && IsPlainName(folder) && IsPlainName(file)) {
            FilePath = application->GetCommonDataFolder() + QLatin1Char('\\') + FamilyFolder(Kind)
                + QLatin1Char('\\') + folder + QLatin1Char('\\') + file;
            const QString path = FilePath;
            MakePathRelative();
            LoadFromPartFile(path);
        }
        ar >> PlacementKind >> PlacementHeight;
        ModelHandle = -1;
        return;
    }

    ar >> Reverse >> Kind;
    for (QString* text : texts)
        ar >> *text;
    ar >> Width >> Depth >> Height;
    if (schema >= kFirstSchemaWithPriceText) {
        ar >> Price;
    } else {
        double price = 0;
        ar >> price;
        Price = PriceText(price);
    }
    ar >> PropertyCode;
    LoadObjects(ar, Symbols, primitiveClass);
    SerializePoints(ar, Points);
    SerializeBox(ar, PlanBox);
    ar >> PlacementKind >> PlacementHeight;
    ModelHandle = -1;
    std::uint32_t size = 0;
    ar >> size;
    ModelBytes = ar.ReadBytes(size);
    ClearFillCache();
    if (schema == kSchemaWithPath) {
        ar >> FilePath;
        return;
    }
    FilePath.clear();
    if (schema > kSchemaWithPath) {
        ar >> SolidArea >> WorkArea >> MovableArea >> AllowedStorage;
        for (CObArray* shapes : {&SolidAreaShapes, &WorkAreaShapes, &MovableAreaShapes})
            LoadObjects(ar, *shapes, RUNTIME_CLASS(skPolygon));
    }
    if (schema >= kFirstSchemaWithPickPoints && PickPointReading::IsOn(ar))
        LoadObjects(ar, PickPoints, primitiveClass);
}
