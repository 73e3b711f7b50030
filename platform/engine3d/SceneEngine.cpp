/*
 * Carries the engine's public calls for its life, drawing, options and style. A call takes the
 * lock, usually reports itself to onCall, checks its arguments and, where it draws, the thread and
 * the binding, and then changes members or draws. Frames and images both start from renderState,
 * which gathers the settings into one description. Something must be bound before either can be
 * drawn.
 */
#include "platform/engine3d/SceneEngine.h"

#include "platform/paths/ReplacingFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>

namespace platform::engine3d {

namespace {

constexpr int kDefaultSamples = 4;

}  // namespace

// The constructing thread counts as the drawing thread until a bind call names another. The
// options are set here and not in resetScene, so they outlive EngineEnd.
SceneEngine::SceneEngine() : m_drawThread(std::this_thread::get_id())
{
    m_options[kOptionMotionQuality] = 1;
    m_options[kOptionAntialias] = kDefaultSamples;
    resetScene();
}

SceneEngine::~SceneEngine() = default;

void SceneEngine::onCall(const char*, std::initializer_list<double>) {}

void SceneEngine::resetScene()
{
    // Handles start over, but the new scene brings a revision of its own, so nothing kept from the
    // old one passes for current.
    m_scene = Scene{};
    // The first light gets number 0; m_currentLight below still starts at -1, with none chosen.
    m_scene.lights[m_scene.newLight()].record = defaultLight();
    m_currentGroup = kTop;
    m_lastObject = kNoGroup;
    m_selected = kNoGroup;
    m_highlight = -1;
    m_currentLight = -1;
    m_hits.clear();
    m_storedViews.clear();
    m_viewCursor = {-1, -1};
    m_paths.clear();
    m_clock = 0;
    // The scene's blocks, header and symbol walks go with it; the temporary-file settings stay.
    m_wizard.sceneBlocks.clear();
    m_wizard.symbolHeader.clear();
    m_wizard.modelFiles.clear();
    m_wizard.walks.clear();
}

// Call with the lock held and use the result before letting go: the background picture is passed
// as a pointer to the engine's own member.
RenderState SceneEngine::renderState() const
{
    RenderState state{m_scene,      m_camera,    m_shadingMode,  m_outlineEdges, m_interaction,
                      m_background, m_highlight, m_ambientBoost, m_diffuseBoost};
    if (m_backgroundShown && !m_backgroundImage.isNull()) {
        state.backgroundImage = &m_backgroundImage;
        state.backgroundSerial = m_backgroundSerial;
    }
    const auto option = [this](int number, int unset) {
        const auto it = m_options.find(number);
        return it == m_options.end() ? unset : it->second;
    };
    state.shadowLevel = option(kOptionShadow, 0);
    // Quick drawing needs both a drag in progress and the motion quality option at 0; unset counts
    // as 1.
    state.quickDrawing = m_interaction && option(kOptionMotionQuality, 1) == 0;
    state.samples = std::clamp(option(kOptionAntialias, kDefaultSamples), 0, 16);
    state.viewports = m_subViewports;
    state.eyeSeparation = float(std::clamp(option(kOptionStereoSeparation, 65), 0, 1000));
    // The lower limit of 1 keeps the division from meeting zero: the default 2 gives 1.0, and 100
    // gives 0.02.
    state.convergence = 2.0f / float(std::clamp(option(kOptionStereoParallax, 2), 1, 100));
    state.grid = m_grid;
    // The wizard's draw flags decide whether the grid shows, whatever m_grid holds.
    state.grid.shown = (m_wizard.drawFlags & GridFloor::kShownFlag) != 0;
    return state;
}

// The top gives null like an unknown handle, so callers that look nodes up here cannot change it.
SceneNode* SceneEngine::liveNode(Handle h)
{
    return h == kTop ? nullptr : m_scene.node(h);
}

SceneShape* SceneEngine::buildableShape(Handle group, int shape)
{
    return m_scene.shape(group, shape);
}

// --- life and drawing ------------------------------------------------------------------

int SceneEngine::EngineStart()
{
    Lock lock(m_mutex);
    onCall("EngineStart", {});
    return kOk;
}

void SceneEngine::EngineEnd()
{
    Lock lock(m_mutex);
    onCall("EngineEnd", {});
    resetScene();
}

// A null window returns early and leaves the present binding alone. Otherwise the old surface is
// released first, so a failed bind leaves the engine unbound. The calling thread becomes the
// drawing thread.
int SceneEngine::EngineBindWindow(QWindow* window)
{
    Lock lock(m_mutex);
    onCall("EngineBindWindow", {});
    if (!window)
        return kNoGroup;
    if (m_bound)
        releaseSurface();
    m_drawThread = std::this_thread::get_id();
    const int r = bindSurface(window, 0, 0);
    m_bound = r == kOk;
    return r;
}

int SceneEngine::EngineBindOffscreen(int width, int height)
{
    Lock lock(m_mutex);
    onCall("EngineBindOffscreen", {double(width), double(height)});
    // Checked before anything is released, so a bad size costs the caller nothing already bound.
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return kBadArgument;
    if (m_bound)
        releaseSurface();
    m_drawThread = std::this_thread::get_id();
    m_camera.setViewport(width, height);
    const int r = bindSurface(nullptr, width, height);
    m_bound = r == kOk;
    return r;
}

// Only the surface goes; the scene and settings stay for the next bind.
void SceneEngine::EngineUnbind()
{
    Lock lock(m_mutex);
    onCall("EngineUnbind", {});
    if (m_bound)
        releaseSurface();
    m_bound = false;
}

int SceneEngine::EngineRender()
{
    Lock lock(m_mutex);
    onCall("EngineRender", {});
    if (!ownsDrawing())
        return kWrongThread;
    if (!m_bound)
        return kNotBound;
    // While a picture is on, it is drawn in place of the scene.
    if (m_picture)
        return renderPicture(m_lastPicture);
    return drawFrame(renderState());
}

int SceneEngine::EngineSetViewport(int width, int height)
{
    Lock lock(m_mutex);
    onCall("EngineSetViewport", {double(width), double(height)});
    if (!ownsDrawing())
        return kWrongThread;
    // Zero is allowed here, unlike for offscreen and image sizes.
    if (width < 0 || height < 0 || width > kMaxImageSide || height > kMaxImageSide)
        return kBadArgument;
    m_camera.setViewport(width, height);
    return kOk;
}

int SceneEngine::EngineRenderImage(int width, int height, QImage& image)
{
    Lock lock(m_mutex);
    onCall("EngineRenderImage", {double(width), double(height)});
    if (!ownsDrawing())
        return kWrongThread;
    if (!m_bound)
        return kNotBound;
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return kBadArgument;
    return drawImage(renderState(), width, height, image);
}

// Takes no lock itself: EngineRenderImage holds it while drawing, and encoding and writing then
// run without holding up other calls.
int SceneEngine::EngineSaveImageFile(const QString& path, int width, int height)
{
    QImage image;
    const int r = EngineRenderImage(width, height, image);
    if (r != kOk)
        return r;
    // The format follows the name's extension, as a picture file's always does here.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    // Encoded in memory first, so a format that cannot be written fails before the file at the
    // path is touched.
    if (!image.save(&encoded, QFileInfo(path).suffix().toLatin1().constData()))
        return kNotFound;
    return paths::WriteFileReplacing(path, encoded.data()) ? kOk : kNotFound;
}

void SceneEngine::EngineSetInteraction(bool dragging)
{
    Lock lock(m_mutex);
    onCall("EngineSetInteraction", {double(dragging)});
    m_interaction = dragging;
}

// --- options and drawing style ---------------------------------------------------------

int SceneEngine::EngineSetOption(int number, int value)
{
    Lock lock(m_mutex);
    onCall("EngineSetOption", {double(number), double(value)});
    m_options[number] = value;
    return kOk;
}

// A number never set gives 0, not the fallback renderState would use for it.
int SceneEngine::EngineGetOption(int number)
{
    Lock lock(m_mutex);
    onCall("EngineGetOption", {double(number)});
    const auto it = m_options.find(number);
    return it == m_options.end() ? 0 : it->second;
}

// Any mode but 0 or 1 is refused and the old one stays.
int SceneEngine::EngineSetShadingMode(int mode)
{
    Lock lock(m_mutex);
    onCall("EngineSetShadingMode", {double(mode)});
    if (mode != 0 && mode != 1)
        return kBadArgument;
    m_shadingMode = mode;
    return kOk;
}

int SceneEngine::EngineGetShadingMode()
{
    Lock lock(m_mutex);
    return m_shadingMode;
}

int SceneEngine::EngineSetOutlineEdges(bool on)
{
    Lock lock(m_mutex);
    onCall("EngineSetOutlineEdges", {double(on)});
    m_outlineEdges = on;
    return kOk;
}

int SceneEngine::EngineSetBackgroundColor(std::uint32_t rgb)
{
    Lock lock(m_mutex);
    onCall("EngineSetBackgroundColor", {double(rgb)});
    // Drops the top byte, so 0xFF336699 is kept as 0x336699.
    m_background = rgb & 0xFFFFFF;
    return kOk;
}

}  // namespace platform::engine3d
