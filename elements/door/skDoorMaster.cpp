// The entry's state: construction, copying, the model path, equality, cached engine models.
#include "elements/door/skDoorMaster.h"

#include "core/persist/ShippedFolderMoves.h"
#include "core/skPrimitive.h"
#include "elements/engine/ElementEngine.h"
#include "platform/paths/StoredPath.h"

#include <QDebug>
#include <QRegularExpression>

// As in MFC, the schema number is stored with the class in an archive, and the versionable flag
// lets Serialize handle other stored numbers itself.
TESSARO_IMPLEMENT_SERIAL(skDoorMaster, CObject, VERSIONABLE_SCHEMA | 27)

skDoorMaster::skDoorMaster() = default;

skDoorMaster::skDoorMaster(const QString& name) : Name{name, name}, PriceText(QStringLiteral("0")) {}

skDoorMaster::skDoorMaster(const QString& path, bool pair, bool readSymbol)
    : Form3D(1), PriceText(QStringLiteral("0"))
{
    SetModelPath(path, pair);
    if (LoadModel(readSymbol))
        return;
    // A layout or interchange file written before the sample catalogue moved names its old place.
    const IModelApplication* application = ModelServices::Application();
    const QString moved = ShippedFolderMoves::MovedPath(path, application ? application->GetCommonDataFolder() : QString());
    if (moved.isEmpty())
        return;
    SetModelPath(moved, pair);
    // If the moved place fails too, the entry goes back to the path it was given, with its model
    // data left empty by the failed load.
    if (!LoadModel(readSymbol))
        SetModelPath(path, pair);
}

// A new field has to be added to this list by hand, or clones will silently hold its default. The
// cached handles are copied as numbers, so the copy refers to the same engine models as the
// original.
skDoorMaster::skDoorMaster(const skDoorMaster& other)
    : CObject(other), Class1(other.Class1), Class2(other.Class2), Symbol(other.Symbol),
      SizeDefault(other.SizeDefault), Width(other.Width), Depth(other.Depth), Height(other.Height),
      BoundRect(other.BoundRect), Form3D(other.Form3D), M3dFolder(other.M3dFolder), M3dFile(other.M3dFile),
      HeightMethod(other.HeightMethod), BaseHeight(other.BaseHeight), ModelHandle(other.ModelHandle),
      M3dLR(other.M3dLR), Maker(other.Maker), Name(other.Name), Number(other.Number), Color(other.Color),
      Spec(other.Spec), PriceText(other.PriceText), SymbolAngle(other.SymbolAngle),
      PlanSymbol(other.PlanSymbol ? other.PlanSymbol->Clone() : nullptr), ModelData(other.ModelData),
      M3dConvertReversed(other.M3dConvertReversed)
{
}

skDoorMaster::~skDoorMaster() = default;

skDoorMaster* skDoorMaster::Clone() const
{
    return new skDoorMaster(*this);
}

void skDoorMaster::AssertValid() const {}

void skDoorMaster::Dump(QDebug& dc) const
{
    dc << "skDoorMaster" << Name[0] << M3dFolder << M3dFile[0] << ModelData[0].size() << ModelData[1].size();
}

void skDoorMaster::XmlHook(int, XmlElementPtr node)
{
    // The node is passed by value, so this drops only the local reference and the caller's pointer
    // is unaffected.
    node.reset();
}

QString skDoorMaster::GetXmlName() const
{
    return QStringLiteral("doormaster");
}

// Sets names only and reads no file. For a pair, the base name "door" gives "doorL.M3D" and
// "doorR.M3D"; otherwise both slots hold the same file name, so ModelPath gives a usable answer
// for either side.
void skDoorMaster::SetModelPath(const QString& path, bool pair)
{
    using namespace platform::paths;
    M3dFolder = folderOf(path);
    if (pair) {
        const QString base = baseNameOf(path);
        M3dFile = {base + QStringLiteral("L.M3D"), base + QStringLiteral("R.M3D")};
        M3dLR = 1;
    } else {
        M3dFile = {fileNameOf(path), fileNameOf(path)};
        M3dLR = 0;
    }
}

QString skDoorMaster::ModelPath(int side) const
{
    return M3dFolder + QLatin1Char('\\') + M3dFile[side == 1 ? 1 : 0];
}

void skDoorMaster::FreeModelData()
{
    ModelData = {};
}

bool skDoorMaster::HasSameModelData(const skDoorMaster& other) const
{
    // Without this test two entries that both lack model data would compare as equal, and Find
    // could take one for the other.
    if (ModelData[0].isEmpty() && ModelData[1].isEmpty())
        return false;
    return ModelData[0] == other.ModelData[0] && ModelData[1] == other.ModelData[1];
}

platform::engine3d::Handle skDoorMaster::GetCachedModel(ElementEngine& engine, int reverse,
                                                        float box[6])
{
    // SetCachedModel picks the slot by the same rule, so a model stored for one hand is found
    // again for that hand. Change both together.
    CachedModel& cached = ModelHandle[reverse == 1 ? 0 : 1];
    if (cached.handle == -1) {
        std::fill(box, box + 6, 0.0f);
        return -1;
    }
    // The box is written before the handle is checked, so a caller must go by the returned handle
    // and not by the box.
    std::copy(cached.box.begin(), cached.box.end(), box);
    // The caller gets a copy, and the kept model stays in the slot for the next request.
    if (engine.EngineIsModelValid(cached.handle) >= 1)
        return engine.EngineCopyModel(cached.handle);
    // A handle the engine no longer accepts is forgotten, so later calls return -1 at once with a
    // zeroed box.
    cached.handle = -1;
    return -1;
}

void skDoorMaster::SetCachedModel(ElementEngine& engine, platform::engine3d::Handle model,
                                  int reverse, const float box[6])
{
    CachedModel& cached = ModelHandle[reverse == 1 ? 0 : 1];
    // The slot stores the handle that EngineKeepModel returns, not the one passed in.
    cached.handle = engine.EngineKeepModel(model);
    std::copy(box, box + 6, cached.box.begin());
}

std::mutex& ModelLoadMutex()
{
    // A local static is constructed on the first call, and the language guarantees that this
    // happens once even when several threads arrive together.
    static std::mutex mutex;
    return mutex;
}

QString RerootModelFolder(const QString& folder, const QString& commonDataFolder)
{
    // Case is ignored and the first match counts. "D:\Old\FIT\Doors" with the data folder
    // "C:\Data" becomes "C:\Data\FIT\Doors". A folder that ends in "\fit" has no closing
    // backslash, does not match and is returned as it is.
    const qsizetype fit = folder.indexOf(QStringLiteral("\\fit\\"), 0, Qt::CaseInsensitive);
    if (fit < 0)
        return folder;
    if (commonDataFolder.isEmpty())
        return QString();
    // The parts below the data folder, resolved by the text; none may climb above it.
    QStringList parts;
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    for (const QString& part : folder.mid(fit + 1).split(separators, Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // A ".." takes back the part before it, so "fit\a\..\b" becomes "fit\b". With no part
            // left to take back the path would climb out of the data folder, as "fit\..\.." does,
            // and is refused.
            if (parts.isEmpty())
                return QString();
            parts.removeLast();
            continue;
        }
        // A drive in the middle of the text is not a plain folder name, so the whole folder is
        // refused.
        if (platform::paths::hasDrive(part))
            return QString();
        parts << part;
    }
    return commonDataFolder + QLatin1Char('\\') + parts.join(QLatin1Char('\\'));
}
