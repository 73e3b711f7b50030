/*
 * Turns the engine's current scene into a part model file. SaveCabinetPart sets a fixed camera,
 * has RenderPartPicture write the picture to a temporary file, adds symbol and properties to the
 * scene, and has RewritePartFile save the model over that picture. All of them work on the one
 * shared engine, so the settings they change for the picture are put back for the preview.
 */
#include "Wizerd/Carvelle/PartSave.h"

#include "Wizerd/Carvelle/CabinetScene.h"
#include "Wizerd/Carvelle/CabinetSymbol.h"
#include "Wizerd/Carvelle/FolderTools.h"
#include "Wizerd/Carvelle/WizardEngine.h"
#include "platform/engine3d/IEngine3D.h"
#include "platform/paths/ReplacingFile.h"

#include <QDir>
#include <QFileInfo>

namespace carvelle {

namespace {

namespace e3d = platform::engine3d;

constexpr int kPictureContext = 3;
constexpr int kPictureWidth = 100;
constexpr int kPictureHeight = 63;
constexpr std::uint32_t kPictureBackground = 0xFF8080; // red in the low byte: RGB (128, 128, 255)

} // namespace

int RenderPartPicture(const QString &path)
{
    e3d::IEngine3D &engine = WizardEngine();
    const int flags = engine.EngineGetDrawFlags();
    const int outline = engine.EngineGetOutlineEdges();
    engine.EngineSetBackgroundColor(kPictureBackground);
    engine.EngineSetOutlineEdges(false);
    // Only the bit of value 2 is cleared: flags of 7 become 5 for the picture, and 7 is set again
    // at the end.
    engine.EngineSetDrawFlags(flags & ~2);
    engine.EngineSwitchLight(0, true);
    engine.EngineBeginPicture();
    engine.EngineSetOutputSize(kPictureContext, kPictureWidth, kPictureHeight);
    engine.EngineRender();
    const int written = engine.EngineWritePicture(kPictureContext, path);
    engine.EngineEndPicture();
    engine.EngineSetBackgroundColor(kPreviewBackground);
    engine.EngineSetOutlineEdges(outline != 0);
    engine.EngineSetDrawFlags(flags);
    return written;
}

int RewritePartFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return e3d::kNotFound;
    e3d::IEngine3D &engine = WizardEngine();
    e3d::EngineFileInfo info;
    if (const int r = engine.EngineGetFileInfo(path, info); r != e3d::kOk)
        return r;
    // The file holds the picture alone, which the save keeps as the thumbnail.
    return engine.EngineSaveScene(path, std::string(), info.byteCount);
}

bool SaveCabinetPart(const QString &path, const QString &productName, const CabinetConfig &config,
                     QSize viewSize, QString &error)
{
    e3d::IEngine3D &engine = WizardEngine();
    const QFileInfo target(path);
    // This is checked before the engine is touched, so the early return has nothing to restore.
    if (!target.absoluteDir().exists()) {
        error = target.absolutePath();
        return false;
    }
    engine.EngineReadLightFile(GetProgramFolder() + QStringLiteral("LightSetting.txt"));
    e3d::OrbitView before;
    engine.EngineGetOrbit(before);
    e3d::OrbitView shot;
    // Starting from the current orbit keeps any field that is not set below.
    engine.EngineGetOrbit(shot);
    shot.azimuth = 16.0f;
    shot.elevation = -60.0f;
    shot.target = {0.0f, 0.0f, 0.0f};
    shot.viewAngle = 40.0f;
    engine.EngineSetOrbit(shot);
    engine.EngineFitView(1, 40.0f, 1.0f);

    // The new file is made beside the target and takes its place only when complete.
    platform::paths::ReplacingFile work(path);
    bool saved = work.Open();
    const QString workPath = work.TemporaryPath();
    // The engine writes by path, so the handle that created the file is closed first.
    if (saved)
        work.File().close();
    saved = saved && RenderPartPicture(workPath) == e3d::kOk;
    if (saved) {
        WriteWizardSymbol(config);
        WritePropertyBlock(productName);
        saved = RewritePartFile(workPath) == e3d::kOk;
    }
    // Each step runs only if those before it succeeded, so an incomplete file is never committed.
    saved = saved && work.Commit();
    if (!saved)
        error = path;

    // This part runs after a failure too, so the page gets its view size and camera back either
    // way.
    engine.EngineSetViewport(viewSize.width(), viewSize.height());
    engine.EngineSetOrbit(before);
    engine.EngineFitView(0, 0.0f, 0.8f);
    engine.EngineRender();
    return saved;
}

} // namespace carvelle
