// The 3D window's developer commands: the engine check dialog (40023), the engine's shading
// methods (40025..40032), a model file loaded alone (40145, of the diagnostic menu), and the
// graphics library command, which belongs to the main window (33345).
#include "view3d/skViewFrame.h"

#include "platform/engine3d/IEngine3D.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"
#include "view3d/View3DHost.h"
#include "view3d/skViewCheckDialog.h"

#include <QDir>

using namespace platform::engine3d;

namespace {

constexpr unsigned kGraphicLibrary = 33345;
constexpr unsigned kEngineCheck = 40023;
constexpr unsigned kFirstShadingMethod = 40025, kLastShadingMethod = 40032;
constexpr unsigned kLoadModelFile = 40145;
constexpr unsigned kModelFilter = 36802;  // "M3Dﾌｧｲﾙ(*.m3d)|*.m3d||"
constexpr unsigned kCannotOpen = 36340;   // "ファイル %s が開けません"

void TellCannotOpen(const QString& path)
{
    AfxMessageBox(platform::ui::LoadString(kCannotOpen).replace(QStringLiteral("%s"), QDir::toNativeSeparators(path)));
}

} // namespace

void skViewFrame::MapEngineCheckCommands()
{
    MapCommand(kGraphicLibrary, [this] {
        if (m_app)
            m_app->PostMainWindowCommand(kGraphicLibrary);
    });
    MapCommand(kEngineCheck, [this] { RunEngineCheck(); });
    for (unsigned id = kFirstShadingMethod; id <= kLastShadingMethod; ++id)
        MapCommand(id, [this, id] {
            m_view->Engine().EngineSetShadingMode(int(id - kFirstShadingMethod));
            m_view->Redraw();
        });
    MapCommand(kLoadModelFile, [this] {
        CTSFileDialog dialog(true, QString(), QString(), platform::ui::LoadString(kModelFilter), this);
        dialog.m_request.mustExist = true;
        if (dialog.DoModal())
            LoadModelFileAlone(dialog.GetPathName());
    });
}

void skViewFrame::RunEngineCheck()
{
    IEngine3D& engine = m_view->Engine();
    skViewCheckDialog dialog(this);
    dialog.m_gridInterval = float(engine.EngineGetGridInterval());
    dialog.m_gridMode = engine.EngineGetDrawFlags();
    engine.EngineGetUnit(dialog.m_unit);
    double nearPlane = 0, farPlane = 0;
    engine.EngineGetClipPlanes(nearPlane, farPlane);
    dialog.m_near = float(nearPlane);
    dialog.m_far = float(farPlane);
    dialog.m_baseSize = float(engine.EngineGetBaseSize());
    dialog.m_baseMode = engine.EngineGetBaseMode();
    dialog.m_shadingMethod = engine.EngineGetShadingMode();
    if (dialog.DoModal() == platform::ui::IDCANCEL)
        return;
    // The planes follow the camera and the scene: what the dialog shows of them is not taken back.
    engine.EngineSetGridInterval(dialog.m_gridInterval);
    engine.EngineSetDrawFlags(dialog.m_gridMode);
    engine.EngineSetUnit(dialog.m_unit);
    engine.EngineSetBaseSize(dialog.m_baseSize);
    engine.EngineSetBaseMode(dialog.m_baseMode);
    engine.EngineSetShadingMode(dialog.m_shadingMethod);
    m_view->Redraw();
}

bool skViewFrame::LoadModelFileAlone(const QString& path)
{
    IEngine3D& engine = m_view->Engine();
    // A file that is no model leaves the scene as it was.
    EngineFileInfo info;
    if (engine.EngineGetFileInfo(path, info) < 0 || info.modelBytes <= 0) {
        TellCannotOpen(path);
        return false;
    }
    m_view->InitMM3D();
    engine.EngineDeleteGroup(kTop);
    std::string name;
    const Handle model = engine.EngineLoadModelFile(kCurrentGroup, path, &name);
    if (model < 0) {
        TellCannotOpen(path);
        return false;
    }
    engine.EngineShowGroup(model, true);
    engine.EngineSetOutlineEdges(false);
    m_view->ResizeViewport();
    m_view->Redraw();
    return true;
}
