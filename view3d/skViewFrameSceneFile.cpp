// The 3D window's scene file: the engine's scene written as an .m3d file with the document's
// view points (and on request the preset views) as named cameras and its walk-through tracks
// as walk paths, the view restored afterwards; the file save command, the rendering hand-off
// to a plug-in's renderer and the hand-off to Quillet.
#include "view3d/skViewFrame.h"

#include "core/AppColorTable.h"
#include "core/ModelServices.h"
#include "core/util/ShellLauncher.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/track/skTrack.h"
#include "elements/viewpoint/IViewPointDocument.h"
#include "elements/viewpoint/sk3DLight.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "core/plugin/CustomEvents.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"
#include "view3d/EngineText.h"
#include "view3d/View3DHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <thread>

using namespace platform::engine3d;

namespace {

// Writes the engine's scene to a file and, for the two hand-offs, passes that file to another
// program part. SaveM3D runs the whole sequence: it ends the play, gets a path, loads cameras and
// walk paths into the engine, writes a thumbnail and then the scene. What it changes in the engine
// for the write is recorded in a SceneFileState, whose destructor undoes it on every return. The
// hand-offs save to a temporary path, and the deletion of that file passes to the render worker or
// to the started program once the save has worked.
constexpr unsigned kRenderingCommand = 33434;
constexpr unsigned kViewOnlineCommand = 40147;
constexpr unsigned kSceneFilter = 36802;
constexpr unsigned kSceneTitle = 38379;
constexpr unsigned kWalkThroughName = 38199;
constexpr unsigned kUntitled = 38028;
constexpr unsigned kLauncherMissing = 38460;
constexpr int kRenderSettingEvent = 80;
constexpr int kRenderEvent = 81;
// The number of the engine's list of named cameras. The same view calls also take a walk path's
// handle in this place, to reach the cameras along that path.
constexpr int kCameraList = 1;
constexpr int kPictureSide = 132;
constexpr int kRenderLights = 8;

// Whether the last rendering worker is still at work (null: none was started).
std::shared_ptr<std::atomic<bool>>& LastRenderWorker()
{
    // Each worker shares ownership of its own flag, so the flag lasts as long as the detached
    // thread needs it, even after a later worker has taken this slot.
    static std::shared_ptr<std::atomic<bool>> running;
    return running;
}

// Narrows the doubles to the engine's floats and leaves the name unset; SetCameraEntry fills it
// in.
CameraView CameraOf(const sk3DViewPoint& viewPoint)
{
    CameraView camera;
    camera.eye = {float(viewPoint.Eye[0]), float(viewPoint.Eye[1]), float(viewPoint.Eye[2])};
    camera.direction = {float(viewPoint.Direction[0]), float(viewPoint.Direction[1]), float(viewPoint.Direction[2])};
    camera.viewAngle = float(viewPoint.ViewAngle);
    camera.twist = float(viewPoint.Twist);
    camera.distance = float(viewPoint.Distance);
    return camera;
}

CCorbelDoc* SceneDocument() { return dynamic_cast<CCorbelDoc*>(ModelServices::Document()); }

// The document's file name without its folder and extension; empty for an untitled layout.
QString DocumentFileName()
{
    const CCorbelDoc* document = SceneDocument();
    // Just the last extension is cut: "house.v2.q3d" gives "house.v2".
    return document && !document->GetPathName().isEmpty() ? QFileInfo(document->GetPathName()).completeBaseName()
                                                           : QString();
}

// The tracks that go into the file, with their path names.
std::vector<std::pair<const skTrack*, QString>> SavedTracks(IView3DHost* app)
{
    // The pointers belong to the document, so the list has to be used up before its tracks can
    // change.
    std::vector<std::pair<const skTrack*, QString>> tracks;
    const skPrimitiveList* list = skViewChild::DocumentList();
    if (!list)
        return tracks;
    // Without an application the single-track way applies: the current track, if there is one,
    // under a fixed name. Otherwise every listed track goes in under its own name, and an ID with
    // no track is skipped.
    const bool multiple = app && app->GetSettings().trackMultiple != 0;
    if (!multiple) {
        if (const auto* track = dynamic_cast<const skTrack*>(list->GetCurrentTrack()))
            tracks.emplace_back(track, platform::ui::LoadString(kWalkThroughName));
        return tracks;
    }
    if (auto* document = dynamic_cast<ITrackDocument*>(ModelServices::Document()))
        for (const std::uint64_t id : document->GetTrackIDs().IDs)
            if (const skTrack* track = FindTrackByID(id))
                tracks.emplace_back(track, track->GetName());
    return tracks;
}

// The rendering hand-off's worker: event 81 with its own copy of the arguments, then the file
// goes. The frame may close meanwhile; the plug-in host is the application's and outlives it.
void StartRenderWorker(ICustomEventSink* sink, std::uint64_t window, const QString& path, int width, int height)
{
    // The flag is already true before the thread starts, so the rendering command is disabled at
    // once.
    auto running = std::make_shared<std::atomic<bool>>(true);
    LastRenderWorker() = running;
    // Everything is captured by value, and the window travels as a number, so the thread holds no
    // pointer to the frame.
    std::thread([sink, window, path, width, height, running] {
        tagCUSTOMEVENT record;
        record.Window = window;
        CustomEvent::SetText(record.Text1, path);
        record.Param7 = width;
        record.Param8 = height;
        if (sink)
            sink->RaiseEvent(record, kRenderEvent);
        // The file goes even when there was no sink to render it. The flag falls after that, so a
        // new rendering cannot start while this file is still in use.
        QFile::remove(path);
        running->store(false);
    }).detach();
}

// The engine's own message with its result, and below it why in the program's words.
QString SceneSaveFailure(int result)
{
    constexpr unsigned kWriteFailedReason = 46060;
    constexpr unsigned kNotReadyReason = 46061;
    constexpr unsigned kEngineReason = 46062;
    // Only the write error and the two "not ready" results have their own wording; every other
    // result gets the general engine reason. The number in the first line still tells them apart.
    const unsigned reason = result == kWriteFailed                          ? kWriteFailedReason
                            : result == kWrongThread || result == kNotBound ? kNotReadyReason
                                                                            : kEngineReason;
    return QString::asprintf("M3D File Save Error[%ld]", long(result)) + u'\n' + platform::ui::LoadString(reason);
}

} // namespace

// The scene prepared for the write and restored afterwards, whatever the outcome: the walk
// paths made for the tracks, the hidden shadow group, the render lights and user-data blocks.
class skViewFrame::SceneFileState
{
public:
    // Building the object changes nothing yet. Each change is made through a method that also
    // notes how to undo it.
    explicit SceneFileState(skViewChild& view) : m_view(view), m_engine(view.Engine()) {}
    ~SceneFileState()
    {
        for (const Handle path : m_paths)
            m_engine.EngineDeletePath(path);
        if (m_shadowHidden)
            m_engine.EngineShowGroup(m_view.ShadowGroup(), true);
        RestoreLights();
    }
    // A copy would delete the same paths twice and show the shadow group too early.
    SceneFileState(const SceneFileState&) = delete;
    SceneFileState& operator=(const SceneFileState&) = delete;

    void UseRenderLights(int scheme, int level)
    {
        m_view.SetObjectBlock330(0);
        m_view.SetGroupBlock331(true);
        sk3DViewPoint camera;
        m_view.GetViewPoint(camera);
        sk3DLightArray lights;
        // The lights have negative kinds, from -1 down to -8, and each is set up from the scheme,
        // the live camera and the level.
        for (int kind = -1; kind >= -kRenderLights; --kind) {
            auto light = std::make_unique<sk3DLight>();
            light->SetPreset(scheme, &camera, kind, level);
            lights.Add(std::move(light));
        }
        m_view.ApplyLights(lights);
        // Marks that there is something to restore; without it RestoreLights returns at once.
        m_renderLights = true;
    }
    // Can be called repeatedly. SaveM3D calls it right after the write so that the redraw shows
    // the normal lights, and the destructor's call covers the earlier returns.
    void RestoreLights()
    {
        if (!m_renderLights)
            return;
        m_renderLights = false;
        m_view.ApplyLights(m_view.Lights());
        m_view.SetObjectBlock330(1);
        m_view.SetGroupBlock331(false);
    }
    // Takes over the duty to delete the path.
    void KeepPath(Handle path) { m_paths.push_back(path); }
    void HideShadows(bool shadowSwitch)
    {
        const Handle group = m_view.ShadowGroup();
        // The group is hidden only when shadows are on, are drawn as a group and not as a shadow
        // map, and the group exists. The mark is set in that case alone, so the destructor does
        // not show a group that was not hidden here.
        if (shadowSwitch && !m_view.IsShadowMapMode() && group != kNoGroup) {
            m_engine.EngineShowGroup(group, false);
            m_shadowHidden = true;
        }
    }

private:
    skViewChild& m_view;
    IEngine3D& m_engine;
    std::vector<Handle> m_paths;
    bool m_shadowHidden = false;
    bool m_renderLights = false;
};

// Works on a copy, so the caller's camera keeps its own name. The list is either kCameraList or a
// path handle.
void skViewFrame::SetCameraEntry(Handle list, int index, const CameraView& camera, const QString& name)
{
    CameraView named = camera;
    named.name = NarrowText(name);
    m_view->Engine().EngineSetView(int(list), index, named);
}

// Replaces the engine's named cameras with the document's view points, so a repeated save does not
// pile up entries.
void skViewFrame::WriteSceneCameras(bool withPresets)
{
    IEngine3D& engine = m_view->Engine();
    // Earlier entries go, last first.
    std::string name;
    int count = 0;
    // The entries are counted before any is deleted, because removing them during the walk would
    // disturb it.
    for (int entry = engine.EngineFirstView(kCameraList, name); entry >= 0; entry = engine.EngineNextView(kCameraList, name))
        ++count;
    // Going backwards keeps the lower indices valid: of three entries, 2 goes, then 1, then 0.
    for (int index = count - 1; index >= 0; --index)
        engine.EngineDeleteView(kCameraList, index);
    if (IViewPointDocument* document = skViewChild::ViewDocument()) {
        const sk3DViewPointArray& viewPoints = document->GetViewPoints();
        for (int i = 0; i < viewPoints.GetSize(); ++i) {
            const int index = engine.EngineNewView(kCameraList);
            if (index >= 0)
                SetCameraEntry(kCameraList, index, CameraOf(viewPoints.GetAt(i)), viewPoints.GetAt(i).Name);
        }
    }
    if (!withPresets)
        return;
    // ApplyPresetView moves the live camera, and each preset is read back from there. The camera
    // is therefore saved first and put back after the loop.
    CameraView live;
    engine.EngineGetCamera(live);
    for (const auto& [preset, presetName] : SceneFilePresets()) {
        const int index = engine.EngineNewView(kCameraList);
        if (index < 0)
            continue;
        ApplyPresetView(preset);
        CameraView camera;
        engine.EngineGetCamera(camera);
        SetCameraEntry(kCameraList, index, camera, presetName);
    }
    engine.EngineSetCamera(live);
}

// Builds one engine path per saved track, with a key for each of its view points. The paths exist
// for the write alone.
void skViewFrame::WriteWalkPaths(SceneFileState& state)
{
    IEngine3D& engine = m_view->Engine();
    for (const auto& [track, pathName] : SavedTracks(m_app)) {
        const Handle path = engine.EngineNewPath();
        if (path < 0)
            continue;
        // Registered before any key is added, so the path is removed again whatever happens next.
        state.KeepPath(path);
        const sk3DViewPointArray& cameras = track->ViewPoints;
        for (int j = 0; j < cameras.GetSize(); ++j) {
            const int key = engine.EngineNewView(int(path));
            if (key < 0)
                continue;
            // The span reaches to the next view point, measured in plan without height and divided
            // by 1000: eyes at (0, 0) and (3000, 4000) give 5. The last key has no successor and
            // keeps 0.
            double span = 0.0;
            if (j + 1 < cameras.GetSize()) {
                const auto& a = cameras.GetAt(j).Eye;
                const auto& b = cameras.GetAt(j + 1).Eye;
                span = std::hypot(b[0] - a[0], b[1] - a[1]) / 1000.0;
            }
            engine.EngineSetPathKey(path, key, CameraOf(cameras.GetAt(j)), span);
        }
        // The path's name is carried by its first camera: entry 0 is read back and stored again
        // with the name. A path without keys has no entry 0 and stays unnamed.
        CameraView first;
        if (engine.EngineGetView(int(path), 0, first) == kOk)
            SetCameraEntry(path, 0, first, pathName);
    }
}

// Returns kOk, kSaveDeclined when there is no view or the user or plug-in backs out, or the
// engine's error. An empty target opens the file dialog. An engine error has already been shown
// here, so callers only tidy up.
int skViewFrame::SaveM3D(const QString& target, bool rendering, bool withPresets)
{
    KillThread();
    if (!m_view)
        return kSaveDeclined;
    CCorbelDoc* document = SceneDocument();
    IViewPointDocument* viewDocument = skViewChild::ViewDocument();
    // The file always carries the ceiling: hidden, its objects are built for the save.
    if (document && viewDocument && !viewDocument->IsCeilingShown()) {
        // The switch is on just while the objects are built and then returns to the user's
        // setting.
        viewDocument->SetCeilingShown(true);
        document->Update3DObjectsOfLayer();
        viewDocument->SetCeilingShown(false);
    }
    View3DSettings* settings = m_app ? &m_app->GetSettings() : nullptr;
    QString path = target;
    if (path.isEmpty()) {
        CTSFileDialog dialog(false, QStringLiteral("m3d"), DocumentTitleStem() + QStringLiteral(".m3d"),
                             platform::ui::LoadString(kSceneFilter), this);
        dialog.m_request.overwritePrompt = true;
        dialog.m_request.title = platform::ui::LoadString(kSceneTitle);
        if (settings)
            dialog.m_request.startFolder = settings->dirM3D;
        if (!dialog.DoModal())
            return kSaveDeclined;
        path = dialog.GetPathName();
    }
    ICustomEventSink* sink = m_app ? m_app->GetCustomizer() : nullptr;
    // Made after the dialog, so a cancelled dialog has nothing to undo. From here on every return
    // restores the scene.
    SceneFileState state(*m_view);
    if (rendering) {
        // The plug-in is asked first and answers in the same record. Only a Param7 of 1 lets the
        // save go on; a nonzero Param8 asks for render lights with scheme Param9 and level
        // Param10.
        tagCUSTOMEVENT record;
        record.Window = std::uint64_t(winId());
        CustomEvent::SetText(record.Text1, platform::registry::applicationKeyPath());
        if (sink)
            sink->RaiseEvent(record, kRenderSettingEvent);
        if (record.Param7 != 1)
            return kSaveDeclined;
        if (record.Param8 != 0)
            state.UseRenderLights(record.Param9, record.Param10);
    }
    WriteSceneCameras(withPresets);
    WriteWalkPaths(state);
    state.HideShadows(viewDocument && viewDocument->GetShadowSwitch());
    if (settings)
        settings->dirM3D = QFileInfo(path).absolutePath();
    // The view's picture goes to the target first; the engine keeps it as the file's thumbnail.
    int pictureBytes = 0;
    // The .m3d name makes SaveImage write a bitmap at the target path, and its length tells the
    // engine how much of that file is picture. If it fails, the length stays 0 and the scene is
    // saved all the same.
    if (SaveImage(path, kPictureSide, kPictureSide))
        pictureBytes = int(QFileInfo(path).size());
    IEngine3D& engine = m_view->Engine();
    if (const IColorTableHost* host = AppColorTable::Host())
        SetEngineSearchPath(engine, host->GetTempFolder());
    const int result = SaveEngineFile(engine, QString(), path, pictureBytes, sink);
    // Called now and not left to the destructor, because the view is redrawn below.
    state.RestoreLights();
    if (result == kOk) {
        // From here the worker owns the file and deletes it, so the caller must leave it alone
        // after kOk.
        if (rendering)
            StartRenderWorker(sink, std::uint64_t(winId()), path, m_view->width(), m_view->height());
    } else {
        AfxMessageBox(SceneSaveFailure(result), platform::ui::MB_ICONEXCLAMATION);
    }
    if (m_view->IsEngineReady()) {
        m_view->ResizeViewport();
        m_view->Redraw();
    }
    return result;
}

// Returns an empty path when there is no temporary folder or none can be made. A layout "house"
// gets the path handoff-XXXXXX/house.m3d, with the X's replaced by characters that make the folder
// unique.
QString skViewFrame::HandOffScenePath(const QString& name)
{
    const IColorTableHost* host = AppColorTable::Host();
    const QString folder = host ? host->GetTempFolder() : QString();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    // A folder of its own, so that two hand-offs of one layout never meet in one file, while the
    // file keeps the layout's name, which the receiving program proposes as the data's name.
    QTemporaryDir unique(QDir(folder).filePath(QStringLiteral("handoff-XXXXXX")));
    if (!unique.isValid())
        return {};
    // Otherwise the folder would vanish when this function returns, before the scene is written
    // into it.
    unique.setAutoRemove(false);
    return unique.filePath(name + QStringLiteral(".m3d"));
}

// False before the first worker was started, and again once the last one has removed its file.
bool skViewFrame::IsRenderWorkerRunning()
{
    const auto& running = LastRenderWorker();
    return running && running->load();
}

void skViewFrame::OnRenderingService()
{
    const QString name = DocumentFileName();
    const QString path = HandOffScenePath(name.isEmpty() ? platform::ui::LoadString(kUntitled) : name);
    if (path.isEmpty())
        return;
    // The file is removed here only after a failure or a refusal; after kOk that is the worker's
    // task.
    if (SaveM3D(path, true, false) != kOk)
        QFile::remove(path);
}

void skViewFrame::OnViewOnline()
{
    const QString name = DocumentFileName();
    const QString path = HandOffScenePath(name.isEmpty() ? platform::ui::LoadString(kUntitled) : name);
    if (path.isEmpty())
        return;
    // The preset views go along here, which the other two commands leave out.
    if (SaveM3D(path, false, true) != kOk) {
        QFile::remove(path);
        return;
    }
    // Quillet takes the scene, the window to answer and the application key; it deletes the file.
    const QString program =
        QDir(m_app ? m_app->GetProgramFolder() : QString()).filePath(QStringLiteral("Quillet/Quillet"));
    const QStringList arguments{path, QString::number(qint64(winId())), QStringLiteral("/DELETE"), QStringLiteral("/REG"),
                                platform::registry::applicationKeyPath()};
    // The executable is checked before the start is tried. If either fails, no one has taken over
    // the file, so it is deleted here and the message names the program's path.
    if (!QFileInfo(program).isExecutable() || !ShellLauncher::StartProgram(program, arguments)) {
        QFile::remove(path);
        AfxMessageBox(platform::ui::LoadString(kLauncherMissing) + QLatin1Char('\n') + QDir::toNativeSeparators(program),
                      platform::ui::MB_ICONEXCLAMATION);
    }
}

void skViewFrame::MapSceneFileCommands()
{
    // The empty path makes SaveM3D ask for a file name.
    MapCommand(kSaveSceneCommand, [this] { SaveM3D(QString(), false, false); });
    MapCommand(kRenderingCommand, [this] { OnRenderingService(); });
    MapCommand(kViewOnlineCommand, [this] { OnViewOnline(); });
    // One condition serves the three commands: no play thread, no active walk-through and no light
    // window open. It is evaluated at every update, not once at mapping.
    const auto canWrite = [this] { return !m_playThread && !IsWalkThroughActive() && !m_lightWindow; };
    for (const unsigned id : {kSaveSceneCommand, kViewOnlineCommand})
        MapUpdate(id, [canWrite](CCmdUI* ui) { ui->Enable(canWrite()); });
    // One rendering worker at a time.
    MapUpdate(kRenderingCommand, [canWrite](CCmdUI* ui) { ui->Enable(canWrite() && !IsRenderWorkerRunning()); });
}
