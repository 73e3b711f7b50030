// The master's state: construction, copying, equality, the kept path, named values and the
// loaded engine model.
#include "parts/master/skPartMaster.h"

#include "core/persist/ShippedFolderMoves.h"
#include "core/skPrimitive.h"
#include "elements/polygon/skPolygon.h"
#include "platform/engine3d/IEngine3D.h"

#include <QDebug>

#include <algorithm>

TESSARO_IMPLEMENT_SERIAL(skPartMaster, CObject, VERSIONABLE_SCHEMA | 29)

namespace {

// Deep copies of the other's objects in place of the target's own.
void CopyObjects(CObArray& target, const CObArray& source)
{
    // Clearing first means target and source must be different arrays, which operator= ensures by
    // its self check. Objects that are not a skPrimitive are left out, so the copy can be shorter
    // than the source.
    ClearObArray(target);
    for (CObject* object : source)
        if (auto* primitive = dynamic_cast<skPrimitive*>(object))
            target.Add(primitive->Clone());
}

QString WithBackslashes(QString path)
{
    return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

} // namespace

skPartMaster::skPartMaster() = default;

skPartMaster::skPartMaster(const QString& path)
{
    // A layout or interchange file written before the sample catalogue moved names its old place.
    const IModelApplication* application = ModelServices::Application();
    const QString file = ShippedFolderMoves::LocateModelFile(path, application ? application->GetCommonDataFolder() : QString());
    // The located path stays in file for the load below, because MakePathRelative may cut the
    // folder from FilePath.
    FilePath = file;
    MakePathRelative();
    LoadFromPartFile(file);
}

skPartMaster::skPartMaster(const skPartMaster& other) : CObject(other), PartFileMaster()
{
    CopyFrom(other);
}

skPartMaster& skPartMaster::operator=(const skPartMaster& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

skPartMaster::~skPartMaster()
{
    ClearObArray(OutlineSegments);
}

void skPartMaster::CopyFrom(const skPartMaster& other)
{
    Reverse = other.Reverse;
    Kind = other.Kind;
    Class1 = other.Class1;
    Class2 = other.Class2;
    Maker = other.Maker;
    Name1 = other.Name1;
    Name2 = other.Name2;
    Number1 = other.Number1;
    Number2 = other.Number2;
    Color = other.Color;
    Spec = other.Spec;
    Width = other.Width;
    Depth = other.Depth;
    Height = other.Height;
    Price = other.Price;
    PropertyCode = other.PropertyCode;
    BaseOffsetZ = other.BaseOffsetZ;
    Watt = other.Watt;
    CopyObjects(Symbols, other.Symbols);
    CopyObjects(SolidAreaShapes, other.SolidAreaShapes);
    CopyObjects(WorkAreaShapes, other.WorkAreaShapes);
    CopyObjects(MovableAreaShapes, other.MovableAreaShapes);
    Points = other.Points;
    PlanBox = other.PlanBox;
    SolidArea = other.SolidArea;
    WorkArea = other.WorkArea;
    MovableArea = other.MovableArea;
    AllowedStorage = other.AllowedStorage;
    Total = other.Total;
    FilePath = other.FilePath;
    PlacementKind = other.PlacementKind;
    PlacementHeight = other.PlacementHeight;
    // The handle is shared, not duplicated: both masters then name the same engine model, and
    // DuplicateModel checks that it is still valid before copying it.
    ModelHandle = other.ModelHandle;
    ModelExtent = other.ModelExtent;
    // Building from pointer and size copies the bytes, where a plain assignment would share the
    // buffer.
    ModelBytes = QByteArray(other.ModelBytes.constData(), other.ModelBytes.size());
    // The fills derive from the symbols just replaced.
    ClearFillCache();
}

skPartMaster* skPartMaster::Clone() const
{
    return new skPartMaster(*this);
}

void skPartMaster::AssertValid() const {}

void skPartMaster::Dump(QDebug& dc) const
{
    dc << "skPartMaster" << Name1 << Number1 << FilePath << ModelBytes.size();
}

void skPartMaster::ReadXml(XmlElementPtr node)
{
    node.reset();
}

QString skPartMaster::GetXmlTag() const
{
    return QStringLiteral("partmaster");
}

bool skPartMaster::Equals(const skPartMaster& other) const
{
    // Sizes, price, path and symbols do not count, so skPartMasterArray::Find takes masters that
    // differ only there as the same. The model bytes come last, so a difference in the texts ends
    // the test before they are compared.
    return Kind == other.Kind && Class1 == other.Class1 && Class2 == other.Class2 && Maker == other.Maker
        && Name1 == other.Name1 && Number1 == other.Number1 && Spec == other.Spec
        && ModelBytes == other.ModelBytes;
}

bool skPartMaster::MakePathRelative()
{
    const IModelApplication* application = ModelServices::Application();
    const QString folder = application ? application->GetCommonDataFolder() : QString();
    // With an empty folder the prefix would be a lone backslash, and a path such as \\server\x
    // would lose its first character.
    if (FilePath.isEmpty() || folder.isEmpty())
        return false;
    // The closing separator keeps a neighbour such as C:\data2 from matching the folder C:\data.
    const QString prefix = WithBackslashes(folder) + QLatin1Char('\\');
    if (!WithBackslashes(FilePath).startsWith(prefix, Qt::CaseInsensitive))
        return false;
    // The prefix length also fits the unconverted FilePath, since WithBackslashes swaps one
    // character for one: with folder C:\data, eight characters go from C:/data/a/b.x and a/b.x
    // remains.
    FilePath.remove(0, prefix.size());
    return true;
}

void skPartMaster::SetDataItem(const QString& key, std::int32_t intValue, double doubleValue, const QString& text,
                               std::int16_t type)
{
    CPrimitiveAttribute item;
    item.key = key;
    item.type = type;
    // Only the argument the type selects is stored. With a type other than these three, the item
    // carries its key and type but none of the values passed in.
    if (type == CPrimitiveAttribute::TypeInteger)
        item.intValue = intValue;
    else if (type == CPrimitiveAttribute::TypeDouble)
        item.doubleValue = doubleValue;
    else if (type == CPrimitiveAttribute::TypeText)
        item.textValue = text;
    Data.SetItem(item);
}

void skPartMaster::GetDataItem(const QString& key, double* doubleOut, QString* textOut) const
{
    // The loop runs on after a match, so among several items of one key and type the last wins.
    // Integer items are passed over, and an output without a match keeps the caller's value.
    for (qsizetype i = 0; i < Data.GetCount(); ++i) {
        const CPrimitiveAttribute& item = Data.GetItem(i);
        if (item.key != key)
            continue;
        if (item.type == CPrimitiveAttribute::TypeDouble && doubleOut)
            *doubleOut = item.doubleValue;
        else if (item.type == CPrimitiveAttribute::TypeText && textOut)
            *textOut = item.textValue;
    }
}

void skPartMaster::SetModelHandle(platform::engine3d::Handle handle, const float extent[6])
{
    ModelHandle = handle;
    std::copy(extent, extent + 6, ModelExtent.begin());
}

platform::engine3d::Handle skPartMaster::DuplicateModel(platform::engine3d::IEngine3D& engine, float extent[6])
{
    if (ModelHandle == -1) {
        std::fill(extent, extent + 6, 0.0f);
        return -1;
    }
    // The extent is written before the engine is asked, so a -1 for a model the engine has dropped
    // still comes with the old extent. Callers must go by the returned handle.
    std::copy(ModelExtent.begin(), ModelExtent.end(), extent);
    if (engine.EngineIsModelValid(ModelHandle) >= 1)
        return engine.EngineCopyModel(ModelHandle);
    // Forgetting the dead handle makes the next call take the first branch, which zeroes the
    // extent.
    ModelHandle = -1;
    return -1;
}

qsizetype skPartMaster::AddSymbol(skPrimitive* primitive)
{
    const qsizetype index = Symbols.Add(primitive);
    // Looked up by name once, on the first call; the result is kept, even when it is null.
    static const CRuntimeClass* const pickPoint = CRuntimeClass::FromName("skPickPoint");
    // A pick point is held twice: Symbols has the original, and AddPickPoint gets a clone so that
    // the two do not share one object.
    if (pickPoint && primitive->GetRuntimeClass()->IsDerivedFrom(pickPoint))
        AddPickPoint(primitive->Clone());
    return index;
}

qsizetype skPartMaster::AddSolidAreaShape(skPolygon* shape)
{
    // The array keeps the pointer itself, not a clone, so a shape that already belongs to another
    // array must be cloned before it is added here.
    return SolidAreaShapes.Add(shape);
}

qsizetype skPartMaster::AddWorkAreaShape(skPolygon* shape)
{
    return WorkAreaShapes.Add(shape);
}

qsizetype skPartMaster::AddMovableAreaShape(skPolygon* shape)
{
    return MovableAreaShapes.Add(shape);
}
