// The 3D view's life, drawing binding, camera, lights, background and drawing style.
#include "view3d/skViewChild.h"

#include "view3d/View3DHost.h"
#include "elements/engine/ApplicationMaterial.h"
#include "core/AppColorTable.h"
#include "core/ModelServices.h"
#include "core/skColorArray.h"
#include "core/skPrimitiveList.h"
#include "elements/viewpoint/IViewPointDocument.h"
#include "elements/viewpoint/sk3DLight.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "platform/engine3d/EngineWindow.h"
#include "platform/engine3d/GlEngine.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "core/plugin/CustomEvents.h"
#include "view3d/EngineText.h"
#include "view3d/View3DEvents.h"
#include "view3d/View3DModelEngine.h"
#include "view3d/skViewFrame.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QThread>

#include <cmath>
#include <cstring>
#include <numbers>

using namespace platform::engine3d;

namespace {

constexpr int kTranslucentName = 38069; // "半透明"
// Key of the user-data block that SetObjectBlock330 reads and writes on each object's engine
// handle.
constexpr int kUserBlock330 = 330;
// Size in bytes of a full block 330. SetObjectBlock330 stores its value in the last four bytes, 92
// to 95.
constexpr int kUserBlock330Size = 96;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Does nothing without a host, so callers log without checking the pointer. Lines are taken as
// Latin-1, so keep them plain ASCII.
void writeLog(IView3DHost* app, const char* line)
{
    if (app)
        app->WriteLog(QString::fromLatin1(line));
}

// Narrows the document's doubles to the engine's floats. A camera that goes through toVec and back
// through toArray therefore keeps only float precision.
Vec3f toVec(const std::array<double, 3>& v) { return {float(v[0]), float(v[1]), float(v[2])}; }
std::array<double, 3> toArray(const Vec3f& v) { return {v.x, v.y, v.z}; }

} // namespace

// Sets up the view and installs its engines but starts nothing: InitMM3D starts the engine and
// builds the scene once the view has its size. The constructing thread is the draw thread until
// MmiInitDraw names another.
skViewChild::skViewChild(std::unique_ptr<IEngine3D> engine, skViewFrame* frame, IView3DHost* app,
                         Surface surface, QWidget* parent)
    : QWidget(parent), m_engine(engine ? std::move(engine) : std::make_unique<GlEngine>()), m_frame(frame),
      m_app(app), m_surface(surface), m_drawThread(std::this_thread::get_id())
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    // Qt does not erase the view before painting, so paintEvent has to cover the whole area
    // itself. That is why it fills with black when there is no picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (m_surface == Surface::Window) {
        // The engine draws into a window of its own, hosted here; its mouse and key input
        // comes back to the view.
        m_window = new EngineWindow;
        m_window->setSurfaceType(QSurface::OpenGLSurface);
        m_container = QWidget::createWindowContainer(m_window, this);
        // A native container holds the engine's window inside the view's own native window. An
        // alien one hangs it on the frame's window, where the view's native window, made later
        // when a plug-in asks for its handle, is stacked over it and hides every frame.
        m_container->setAttribute(Qt::WA_NativeWindow);
        // Mouse input is meant for the view, not for the container. What reaches the engine's
        // window is passed on by eventFilter, and the container takes no focus, so keys stay with
        // the view.
        m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_container->setFocusPolicy(Qt::NoFocus);
        m_window->installEventFilter(this);
        connect(m_window, &EngineWindow::frameNeeded, this, [this] { Redraw(); });
    }
    // The application's colours and textures on the elements' shapes.
    if (m_app)
        m_material = std::make_unique<ApplicationMaterial>([app = m_app](const QString& line) { app->WriteLog(line); });
    // Built on m_engine and m_material, so it has to be made after them. The member order in the
    // class matters too: members are destroyed in reverse, so both element and model engines go
    // before the engine they were given.
    m_elementEngine = std::make_unique<ElementEngine>(*m_engine, m_material.get());
    ElementEngine::Install(m_elementEngine.get());
    m_modelEngine = std::make_unique<View3DModelEngine>(*m_engine);
    // Kept so that WithdrawEngines can put the earlier model engine back.
    m_previousModelEngine = ModelServices::Engine();
    ModelServices::SetEngine(m_modelEngine.get());
    // Any non-zero setting turns this on. Without a host the member's default, true, stays.
    if (m_app)
        m_lightWhileMoving = m_app->GetSettings().rotateWireFrame3D != 0;
    // A QElapsedTimer has no defined elapsed time before it is started, so the clock runs from
    // construction and the first press can already be measured.
    m_lastPress.start();
}

// The document's objects outlive the view, so their handles are reset before the engine that gave
// them out ends. The engine object itself still exists throughout this body, because members are
// destroyed after it.
skViewChild::~skViewChild()
{
    // The objects lose their handles with the scene.
    if (skPrimitiveList* list = DocumentList())
        list->ForEachAt([](POSITION, skPrimitive* object) {
            object->m_3DObject = skPrimitive::kNo3DObject;
            object->m_3DObject2 = skPrimitive::kNo3DObject;
            object->m_3DObject3 = skPrimitive::kNo3DObject;
        });
    m_engine->EngineEnd();
    m_engine->EngineUnbind();
    WithdrawEngines();
}

// The window's closing may call this before the destructor does, so it has to stand being run
// twice.
void skViewChild::WithdrawEngines()
{
    ElementEngine::Withdraw(m_elementEngine.get());
    // Puts the earlier model engine back only while this view's own is installed. If another view
    // has installed its engine since, that one stays in place.
    if (ModelServices::Engine() == m_modelEngine.get())
        ModelServices::SetEngine(m_previousModelEngine);
}

skPrimitiveList* skViewChild::DocumentList()
{
    IModelDocument* document = ModelServices::Document();
    return document ? document->GetPrimitiveList() : nullptr;
}

// Null in two cases: there is no document, or the document has no 3D side. Callers treat both
// alike.
IViewPointDocument* skViewChild::ViewDocument() { return dynamic_cast<IViewPointDocument*>(ModelServices::Document()); }

// The choice is made anew at each call, so a document that appears later takes over from the
// view's own lights. The own set is created on first need and then kept, so switches stored in it
// last as long as the view.
sk3DLightArray& skViewChild::Lights()
{
    if (IViewPointDocument* document = ViewDocument())
        return document->GetLights();
    if (!m_ownLights) {
        m_ownLights = std::make_unique<sk3DLightArray>();
        m_ownLights->CreateDefaultLights();
    }
    return *m_ownLights;
}

// --- engine start --------------------------------------------------------------------------

int skViewChild::InitMM3D()
{
    // The numbered log lines show how far a start came. If the last one is 0, the engine did not
    // start; 4 means the top group could not be made current; 7 means the viewport was refused.
    writeLog(m_app, "skViewChild::InitMM3D 0");
    if (m_engine->EngineStart() != kOk)
        return 0;
    writeLog(m_app, "skViewChild::InitMM3D 1");
    View3DEvents::RaiseWindowEvent(m_app, this, View3DEvents::MmiInitialize);
    writeLog(m_app, "skViewChild::InitMM3D 2");
    // The scene is built anew below, its shadows after it: groups of an earlier scene are
    // forgotten first, so that binding the engine builds no shadows of its own.
    m_rootGroup = m_shadowGroup = m_markerGroup = m_markerMaterial = kNoGroup;
    GraphicLibInit(0);
    writeLog(m_app, "skViewChild::InitMM3D 3");
    m_engine->EngineSetUnit(0);
    m_engine->EngineSetGridInterval(1000.0);
    m_engine->EngineSetDrawFlags(0);
    m_engine->EngineSetShadingMode(1);
    writeLog(m_app, "skViewChild::InitMM3D 4");
    // The scene is built under the engine's top group, so without it there is nothing to build
    // into and the start ends here.
    if (m_engine->EngineSetCurrentGroup(kTop) == kNoGroup)
        return 0;
    writeLog(m_app, "skViewChild::InitMM3D 5");
    ApplyBackground();
    writeLog(m_app, "skViewChild::InitMM3D 6");
    MakeTranslucentMaterial();
    ApplyLighting();
    writeLog(m_app, "skViewChild::InitMM3D 7");
    // A failed binding does not end the start: the viewport step is skipped and the scene is still
    // built, while Redraw answers kNotBound. A zero width or height is raised to 1.
    if (m_engineReady && m_engine->EngineSetViewport(std::max(1, width()), std::max(1, height())) != kOk)
        return 0;
    writeLog(m_app, "skViewChild::InitMM3D 8");
    // The engine just started knows none of the colour table's plain colours: each gets its material.
    if (skColorArray* table = AppColorTable::Table())
        table->CreateEngineMaterials();
    writeLog(m_app, "skViewChild::InitMM3D 9");
    int count = 0;
    // The two results differ in use: count only decides the camera below, while the return value
    // becomes the result of the whole start.
    const int built = Make3DData(&count);
    writeLog(m_app, "skViewChild::InitMM3D 10");
    sk3DViewPoint saved;
    IViewPointDocument* document = ViewDocument();
    // The camera comes from the first source that applies: the one saved in the document, then a
    // fit around the built objects, then a fixed oblique view for an empty scene.
    if (document && document->GetSavedCamera(saved)) {
        SetViewPoint(saved);
    } else if (count > 0) {
        m_engine->EngineFitView(1, 0.0f, 0.55f);
    } else {
        OrbitView orbit;
        // Read first, so that a field not set below keeps the engine's own value.
        m_engine->EngineGetOrbit(orbit);
        orbit.elevation = 45;
        orbit.azimuth = -45;
        orbit.target = {8000, 8000, 0};
        orbit.viewAngle = 30;
        orbit.twist = 0;
        orbit.distance = 40000;
        m_engine->EngineSetOrbit(orbit);
    }
    writeLog(m_app, "skViewChild::InitMM3D 11");
    // Has to follow the camera choice, because the head light copies the camera's position and
    // direction. Only the saved-camera branch has updated it already, through SetViewPoint.
    if (m_headLight)
        UpdateHeadLight();
    writeLog(m_app, "skViewChild::InitMM3D 12");
    int shadowFlag = 0;
    // Shadows come last because they are made from the finished scene. The shadow display set
    // during binding built none, as the root group had just been forgotten.
    MakeShadowData(&shadowFlag);
    writeLog(m_app, "skViewChild::InitMM3D 13");
    return built;
}

// Binds the drawing and reads the settings that go with it; the argument is not used. It runs both
// at the start and from MmiInitDraw, so a change of draw thread also takes in changed settings.
bool skViewChild::GraphicLibInit(int)
{
    if (m_app) {
        const View3DSettings& settings = m_app->GetSettings();
        m_libraryKind = settings.graphicLibrary;
        // Decides how shadows are drawn until the next binding: above 0 the engine's shadow map
        // does it, otherwise a group of shadow objects in the scene.
        m_shadowMapMode = settings.shadowMapResolutionLv > 0;
    }
    m_engineReady = InitializeGraphics();
    if (!m_engineReady) {
        // Widgets may only be used on the view's own thread. A worker that binds through
        // MmiInitDraw gets just the false result, with no message box.
        if (m_app && QThread::currentThread() == thread())
            AfxMessageBox(QStringLiteral("Graphics Initialize Error"), platform::ui::MB_ICONSTOP);
        return false;
    }
    const IViewPointDocument* document = ViewDocument();
    // Without a document that has a 3D side, shadows are switched off.
    SetShadowDisplay(document && document->GetShadowSwitch());
    return true;
}

// Drops the earlier binding first, so it can be called again to bind anew, for instance from
// another thread.
bool skViewChild::InitializeGraphics()
{
    m_engine->EngineUnbind();
    if (m_surface == Surface::Window && m_window) {
        // The native window must exist before the engine can bind to it; for a window already
        // created this call changes nothing.
        m_window->create();
        return m_engine->EngineBindWindow(m_window) == kOk;
    }
    return m_engine->EngineBindOffscreen(std::max(1, width()), std::max(1, height())) == kOk;
}

// Must run on the thread that is to draw, since it takes the caller's id. From then on Redraw and
// GrabScene refuse the former draw thread, until that thread calls this itself.
void skViewChild::MmiInitDraw(int request)
{
    writeLog(m_app, "skViewChild::MmiInitDraw");
    m_drawThread = std::this_thread::get_id();
    GraphicLibInit(request);
}

int skViewChild::Redraw()
{
    // Held through the whole rendering, so calls from two threads run one after the other, and the
    // thread check below sees the draw thread as it is after the wait. The mutex is not recursive:
    // nothing reached from EngineRender may call Redraw on the same thread.
    std::unique_lock lock(m_lock);
    if (std::this_thread::get_id() != m_drawThread.load())
        return kWrongThread;
    if (!m_engineReady)
        return kNotBound;
    return m_engine->EngineRender();
}

void skViewChild::ResizeViewport()
{
    if (!m_engineReady)
        return;
    m_engine->EngineSetViewport(std::max(1, width()), std::max(1, height()));
    Redraw();
}

// Gives a null image when the drawing is not bound or the caller is not the draw thread, so
// callers must test for it as paintEvent does.
QImage skViewChild::GrabScene()
{
    QImage image;
    if (m_engineReady && std::this_thread::get_id() == m_drawThread.load())
        m_engine->EngineRenderImage(std::max(1, width()), std::max(1, height()), image);
    return image;
}

void skViewChild::paintEvent(QPaintEvent*)
{
    if (m_surface == Surface::Offscreen) {
        // A hidden or offscreen view shows the picture of the scene.
        QPainter painter(this);
        const QImage image = GrabScene();
        if (image.isNull())
            painter.fillRect(rect(), Qt::black);
        else
            painter.drawImage(0, 0, image);
        return;
    }
    // The result is dropped on purpose of the flow: while another thread draws, this returns
    // kWrongThread and that thread supplies the frames.
    Redraw();
}

QWindow* skViewChild::OnScreenWindow() const { return m_window; }

// Hands the engine window's input to the view and returns true for it, so the engine's window does
// not handle it a second time.
bool skViewChild::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // Sent directly, not posted: the event belongs to Qt and is valid only during this call.
        QCoreApplication::sendEvent(this, event);
        // The right button's press asks for the context menu, as on the view itself.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, mouse->position().toPoint(),
                                   mouse->globalPosition().toPoint(), mouse->modifiers());
            QCoreApplication::sendEvent(this, &menu);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        // The window fills the view, so its points are the view's.
        QCoreApplication::sendEvent(this, event);
        return true;
    // Everything else, such as exposing and resizing, is left to the engine's window itself.
    default:
        return false;
    }
}

void skViewChild::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Done before the early returns, so the engine's window keeps filling the view even while a
    // play runs or before the engine is bound.
    if (m_container)
        m_container->setGeometry(rect());
    // During a play the worker thread has the drawing, so the engine is not touched from here.
    if (m_frame && m_frame->HasPlayThread())
        return;
    if (!m_engineReady)
        return;
    // The offscreen picture has the size given when it was bound, so a new size needs a new
    // binding.
    if (m_surface == Surface::Offscreen)
        m_engine->EngineBindOffscreen(std::max(1, width()), std::max(1, height()));
    m_engine->EngineSetViewport(width(), height());
    // A view squeezed to zero in one direction has nothing to show.
    if (width() != 0 && height() != 0)
        Redraw();
}

// --- camera and lights ---------------------------------------------------------------------

void skViewChild::SetViewPoint(const sk3DViewPoint& viewPoint)
{
    // The document's camera goes over field by field, then the projection is chosen from the view
    // angle, and last the head light follows the new camera.
    CameraView view;
    view.name = NarrowText(viewPoint.Name);
    view.eye = toVec(viewPoint.Eye);
    view.direction = toVec(viewPoint.Direction);
    view.viewAngle = float(viewPoint.ViewAngle);
    view.twist = float(viewPoint.Twist);
    view.distance = float(viewPoint.Distance);
    m_engine->EngineSetCamera(view);
    // A view angle of zero stands for parallel projection, and GetViewPoint writes it that way, so
    // a parallel view survives being saved and restored. The size of the parallel picture is then
    // worked out as if the angle were 60 degrees.
    if (std::abs(viewPoint.ViewAngle) < 1e-6)
        SetParallelProjection(60.0, viewPoint.Distance);
    else
        m_engine->EngineSetProjection(false);
    if (m_headLight)
        UpdateHeadLight();
}

// Fills in only the camera fields. The light switches in IntList keep whatever the caller had in
// them.
void skViewChild::GetViewPoint(sk3DViewPoint& viewPoint)
{
    CameraView view;
    m_engine->EngineGetCamera(view);
    viewPoint.Name = WideText(view.name);
    viewPoint.Eye = toArray(view.eye);
    viewPoint.Direction = toArray(view.direction);
    viewPoint.ViewAngle = m_engine->EngineIsParallel() ? 0.0 : view.viewAngle;
    viewPoint.Twist = view.twist;
    viewPoint.Distance = view.distance;
}

void skViewChild::SetParallelProjection(double angle, double distance)
{
    m_engine->EngineSetProjection(true);
    // The width a perspective view of this angle covers at this distance, so things there keep
    // about the same size after the change. For 60 degrees and a distance of 10000 it is 2 * 10000
    // * tan(30°), about 11547.
    const float size = float(2.0 * distance * std::tan(radians(angle) / 2.0));
    m_engine->EngineSetParallelSize(size, size);
}

void skViewChild::ApplyViewPointWithLights(const sk3DViewPoint& viewPoint)
{
    SetViewPoint(viewPoint);
    sk3DLightArray& lights = Lights();
    // Stops at the shortest of the three. With 3 engine lights, 8 switches and 2 light records,
    // only the first two lights are set and the rest stay as they are.
    const int count = std::min({m_engine->EngineLightCount(), int(viewPoint.IntList.size()), lights.GetSize()});
    int light = m_engine->EngineFirstLight();
    // Engine lights and records are paired by position alone, which relies on the order in which
    // ApplyLights went through the records.
    for (int i = 0; i < count && light >= 0; ++i, light = m_engine->EngineNextLight(light)) {
        const bool on = viewPoint.IntList[std::size_t(i)] != 0;
        m_engine->EngineSwitchLight(light, on);
        // The record is changed along with the engine, so a later ApplyLighting does not undo the
        // view point's switches.
        lights.GetAt(i).On = on ? 1 : 0;
    }
}

// Makes the engine's lights match the records: the first engine light is reused for the first
// record, the others are deleted and made anew. The records themselves are only read.
void skViewChild::ApplyLights(const sk3DLightArray& lights)
{
    const int first = m_engine->EngineFirstLight();
    m_engine->EngineSetCurrentLight(first);
    // Every engine light but the first goes; a model's own lights stay.
    for (int light = first >= 0 ? m_engine->EngineNextLight(first) : -1; light >= 0;) {
        // Fetched before the deletion, because the walk cannot go on from a deleted light.
        const int next = m_engine->EngineNextLight(light);
        m_engine->EngineDeleteLight(light);
        light = next;
    }
    int index = 0;
    for (const auto& record : lights) {
        int light = index == 0 && first >= 0 ? first : m_engine->EngineCreateLight();
        // Counted before the failure check, so a record that got no light does not let a later one
        // take the first light again.
        ++index;
        if (light < 0)
            continue;
        LightRecord engineRecord;
        const std::array<double, 20> values = record->GetValues();
        for (std::size_t i = 0; i < values.size(); ++i)
            engineRecord.values[i] = float(values[i]);
        // Scales only the engine's copy. A value of 1.0 goes over as 0.75 each time, and applying
        // the lights repeatedly does not dim them further.
        if (m_libraryKind == 1)
            engineRecord.values[12] *= 0.75f;
        engineRecord.kind = record->Kind;
        SetEngineLight(*m_engine, record->Name, light, engineRecord);
        m_engine->EngineSetLightOption(light, record->EngineOption);
        m_engine->EngineSwitchLight(light, record->On != 0);
    }
    // The first light is not deleted above, so with no records it has to be switched off or it
    // would go on lighting the scene.
    if (lights.GetSize() == 0 && first >= 0)
        m_engine->EngineSwitchLight(first, false);
    m_engine->EngineSetCurrentLight(-1);
}

// Applies the current lights and then the host's boosts. Without a host the engine's boosts are
// left as they are.
void skViewChild::ApplyLighting()
{
    ApplyLights(Lights());
    if (m_app)
        m_engine->EngineSetLightBoost(m_app->GetSettings().ambientBoost, m_app->GetSettings().diffuseBoost);
}

// Treats the engine's first light as the head light and moves it to the camera. Call it after each
// camera change while the head light is on, as SetViewPoint does.
void skViewChild::UpdateHeadLight()
{
    const int light = m_engine->EngineFirstLight();
    if (light < 0)
        return;
    CameraView view;
    m_engine->EngineGetCamera(view);
    LightRecord record;
    std::string name;
    // The whole record is read back first, so that only the position and direction values below
    // change and the light keeps its other values, its name included.
    m_engine->EngineGetLight(light, record, name);
    OrbitView orbit;
    m_engine->EngineGetOrbit(orbit);
    record.values[6] = view.direction.x, record.values[7] = view.direction.y, record.values[8] = view.direction.z;
    record.values[9] = view.eye.x, record.values[10] = view.eye.y, record.values[11] = view.eye.z;
    record.values[13] = orbit.elevation;
    record.values[14] = orbit.azimuth;
    m_engine->EngineSetLight(light, record, name);
    m_engine->EngineSetCurrentLight(-1);
}

// --- background, shadows, drawing style ----------------------------------------------------

void skViewChild::ApplyBackground()
{
    if (!m_app) {
        m_engine->EngineSetBackgroundImage(0, QString());
        return;
    }
    const View3DSettings& settings = m_app->GetSettings();
    // An empty path or a picture file that is gone falls through to the plain background colour.
    if (settings.backType3D == 1 && !settings.backPicture3D.isEmpty() && QFileInfo::exists(settings.backPicture3D)) {
        const int loaded = m_engine->EngineLoadBackgroundImage(settings.backPicture3D);
        m_engine->EngineSetBackgroundImage(loaded == kOk ? 1 : 0, settings.backPicture3D);
        return;
    }
    m_engine->EngineSetBackgroundImage(0, QString());
    m_engine->EngineSetBackgroundColor(settings.colorBack3D);
}

// Shadows are shown in one of two ways: by the engine's shadow map, or by a group of shadow
// objects that is built on first need and afterwards only shown or hidden.
void skViewChild::SetShadowDisplay(bool on)
{
    // Shadow objects are made from the built scene; before it is built, the scene's own
    // building makes them.
    if (!m_shadowMapMode && m_shadowGroup == kNoGroup && m_rootGroup != kNoGroup && on) {
        int flag = 0;
        MakeShadowData(&flag);
    }
    if (on) {
        if (m_shadowMapMode) {
            // A shadow group left from before would draw a second set of shadows beside the shadow
            // map's.
            if (m_shadowGroup != kNoGroup)
                m_engine->EngineShowGroup(m_shadowGroup, false);
            m_engine->EngineSetOption(kOptionShadow, 1);
            // Remembered so that ApplyDrawStyle can set the same shadow option again.
            m_savedShadowLevel = 1;
        } else if (m_shadowGroup != kNoGroup) {
            m_engine->EngineShowGroup(m_shadowGroup, true);
        }
        return;
    }
    if (m_shadowGroup != kNoGroup)
        m_engine->EngineShowGroup(m_shadowGroup, false);
    if (m_shadowMapMode) {
        m_engine->EngineSetOption(kOptionShadow, 0);
        m_savedShadowLevel = 0;
    }
}

void skViewChild::SetShadowMap(bool on)
{
    // The setting is also what GraphicLibInit reads. After switching off it is 0, so the next
    // binding leaves shadow-map mode unless the setting has been raised meanwhile.
    if (m_shadowMapMode && m_app)
        m_app->GetSettings().shadowMapResolutionLv = on ? 3 : 0;
    SetShadowDisplay(on);
    Redraw();
}

void skViewChild::ApplyDrawStyle(bool line)
{
    const IViewPointDocument* document = ViewDocument();
    // Either the caller or the document's switch is enough for line drawing. Passing false
    // therefore does not force shading while the document asks for lines.
    if (line || (document && document->GetLineDrawingSwitch())) {
        if (m_shadowGroup != kNoGroup)
            m_engine->EngineShowGroup(m_shadowGroup, false);
        m_engine->EngineSetShadingMode(0);
        return;
    }
    if (!m_keepQuality && m_shadowMapMode)
        m_engine->EngineSetOption(kOptionShadow, m_savedShadowLevel);
    // The group was hidden for line drawing and comes back only if the document wants shadows.
    if (m_shadowGroup != kNoGroup && document && document->GetShadowSwitch())
        m_engine->EngineShowGroup(m_shadowGroup, true);
    m_engine->EngineSetShadingMode(1);
}

// Changes the last field of each built object's block and keeps the rest. A block of 40 bytes
// keeps bytes 0 to 39, gets zeros in 40 to 91 and the value in 92 to 95; a missing block starts as
// zeros.
void skViewChild::SetObjectBlock330(std::int32_t value)
{
    skPrimitiveList* list = DocumentList();
    if (!list)
        return;
    for (skPrimitive* object : list->GetAliveMembers()) {
        if (object->m_3DObject == skPrimitive::kNo3DObject)
            continue;
        std::array<std::uint8_t, kUserBlock330Size> block{};
        // A block longer than the record it stands for is someone else's: it is left alone.
        const int size = m_engine->EngineGetUserDataSize(object->m_3DObject, kUserBlock330);
        if (size > kUserBlock330Size)
            continue;
        // A block that cannot be read is skipped, as writing now would replace its contents with
        // zeros.
        if (size > 0 && m_engine->EngineGetUserData(object->m_3DObject, kUserBlock330, block.data(), size) < 0)
            continue;
        // Copied as raw bytes, so the value is stored in the machine's own byte order.
        std::memcpy(block.data() + kUserBlock330Size - 4, &value, 4);
        m_engine->EngineSetUserData(object->m_3DObject, kUserBlock330, block.data(), kUserBlock330Size);
    }
}

// Writes three 32-bit values, 12 bytes in all, on the ceiling, floor and door groups. Groups that
// do not exist are passed over.
void skViewChild::SetGroupBlock331(bool on)
{
    const auto write = [&](Handle group, std::int32_t b, std::int32_t c) {
        if (group == kNoGroup)
            return;
        const std::int32_t values[3] = {1, b, c};
        m_engine->EngineSetUserData(group, ElementEngine::kUserDataId, values, sizeof values);
    };
    const auto writeWithChildren = [&](Handle group, std::int32_t b, std::int32_t c) {
        write(group, b, c);
        if (group == kNoGroup)
            return;
        // Reaches the direct children only; groups nested deeper are not written.
        for (int i = 0, n = m_engine->EngineGetChildCount(group); i < n; ++i)
            write(m_engine->EngineGetChild(group, i), b, c);
    };
    // Ceilings get the switch in both fields, so on gives {1, 1, 1} and off {1, 0, 0}. Floors and
    // doors keep the last field at 0, and for doors only the group itself is written.
    writeWithChildren(m_ceilingGroup, on ? 1 : 0, on ? 1 : 0);
    writeWithChildren(m_floorGroup, on ? 1 : 0, 0);
    write(m_doorGroup, on ? 1 : 0, 0);
}

void skViewChild::MakeTranslucentMaterial()
{
    m_translucentMaterial = m_engine->EngineCreateMaterial();
    // On failure the negative handle stays in the member, so users of TranslucentMaterial have to
    // expect one.
    if (m_translucentMaterial < 0)
        return;
    // Half see-through grey, unless the application names a colour sample.
    MaterialRecord record = MaterialRecord::fromRgb(0xC0C0C0);
    record.values[12] = 0.5f;
    SetEngineMaterial(*m_engine, platform::ui::LoadString(kTranslucentName), m_translucentMaterial, record);
}
