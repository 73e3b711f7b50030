/*
 * Draws scenes through an OpenGL context, as frames in a bound window or as pictures put together
 * from tiles. Binding makes the context first, then the renderer and the target that work in it,
 * and all three stay until release. Both ways of drawing make the context current, let it go when
 * done, and answer kNotBound when it cannot be had. Release takes the renderer and target down
 * before the context, since they hold its GL objects.
 */
#include "platform/engine3d/GlEngine.h"

#include "platform/engine3d/GlContext.h"
#include "platform/engine3d/GlRenderer.h"
#include "platform/engine3d/RenderTarget.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QThread>
#include <QWindow>

#include <algorithm>

namespace platform::engine3d {

namespace {

// Frames are drawn into the engine's own framebuffers, so the surface needs colour only.
QSurfaceFormat engineFormat(QSurfaceFormat format = {})
{
    // Sets only version, profile and API; the rest of a window's requested format passes through.
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setRenderableType(QSurfaceFormat::OpenGL);
    return format;
}

bool onGuiThread()
{
    // False without an application object; the engine then gets no offscreen surface.
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Pictures larger than this on a side are drawn in tiles, so that a multisampled target stays
// within a sensible size.
constexpr int kMaxTile = 2048;

}  // namespace

GlEngine::GlEngine()
{
    // Offscreen surfaces can only be made on the GUI thread; drawing may later move to any.
    if (onGuiThread()) {
        m_offscreen = std::make_unique<QOffscreenSurface>();
        m_offscreen->setFormat(engineFormat());
        m_offscreen->create();
    }
}

GlEngine::~GlEngine()
{
    releaseSurface();
}

int GlEngine::uploadedMeshCount() const
{
    return m_renderer ? m_renderer->uploadedMeshCount() : 0;
}

void GlEngine::setBatching(bool on)
{
    // Kept here too, because each binding makes a new renderer that must be given the setting.
    m_batching = on;
    if (m_renderer)
        m_renderer->setBatching(on);
}

void GlEngine::setKeptShadows(bool on)
{
    m_keptShadows = on;
    if (m_renderer)
        m_renderer->setKeptShadows(on);
}

int GlEngine::lastDrawCalls() const
{
    return m_renderer ? m_renderer->lastDrawCalls() : 0;
}

int GlEngine::lastOutlineEdges() const
{
    return m_renderer ? m_renderer->lastOutlineEdges() : 0;
}

bool GlEngine::makeCurrent()
{
    // The window pointer turns null when the window is deleted; the offscreen surface, if there is
    // one, then stands in, so that release can still free the GL objects.
    QSurface* surface = m_window ? static_cast<QSurface*>(m_window.data()) : m_offscreen.get();
    return m_context && m_context->isOwnThread() && surface && m_context->context()->makeCurrent(surface);
}

int GlEngine::bindSurface(QWindow* window, int, int)
{
    m_error.clear();
    if (window && window->surfaceType() != QSurface::OpenGLSurface) {
        m_error = QStringLiteral("the window has no OpenGL surface");
        return kNoGroup;
    }
    if (!window && (!m_offscreen || !m_offscreen->isValid())) {
        m_error = QStringLiteral("no offscreen surface (the engine was made outside the GUI thread)");
        return kNoGroup;
    }
    m_window = window;
    m_context = GlContext::create(engineFormat(window ? window->requestedFormat() : QSurfaceFormat()));
    // makeCurrent reads m_window and m_context, so both are set before it; on failure
    // releaseSurface clears them again.
    if (!m_context || !makeCurrent()) {
        m_error = QStringLiteral("no OpenGL context");
        releaseSurface();
        return kNoGroup;
    }
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(m_context->context());
    if (!gl || !gl->initializeOpenGLFunctions()) {
        m_error = QStringLiteral("OpenGL 3.3 core is not available");
        releaseSurface();
        return kNoGroup;
    }
    m_renderer = std::make_unique<GlRenderer>(gl);
    m_renderer->setBatching(m_batching);
    m_renderer->setKeptShadows(m_keptShadows);
    m_target = std::make_unique<RenderTarget>(gl);
    if (!m_renderer->ready()) {
        m_error = QStringLiteral("the shaders do not build");
        releaseSurface();
        return kNoGroup;
    }
    return kOk;
}

void GlEngine::releaseSurface()
{
    if (!m_context)
        return;
    if (makeCurrent()) {
        m_target.reset();
        m_renderer.reset();
        m_context->context()->doneCurrent();
    } else {
        // Drawn on another thread: the GL objects go with the context.
        if (m_renderer)
            m_renderer->abandon();
        if (m_target)
            m_target->abandon();
        // Once abandoned, the renderer makes no GL calls in its destructor, so it can go without a
        // current context.
        m_renderer.reset();
        m_target.reset();
    }
    GlContext::release(m_context);
    m_context.reset();
    m_window.clear();
}

int GlEngine::drawFrame(const RenderState& state)
{
    if (!m_window)
        return kOk;  // offscreen: frames are drawn by drawImage
    // A window that is not exposed is no error: its frame is skipped.
    if (!m_window->isExposed())
        return kOk;
    if (!makeCurrent())
        return kNotBound;
    QOpenGLContext* context = m_context->context();
    const qreal ratio = m_window->devicePixelRatio();
    // The target is sized in device pixels: a window 800 wide at a ratio of 1.5 gets 1200.
    const int width = int(m_window->width() * ratio), height = int(m_window->height() * ratio);
    const bool drawn = m_target->bind(width, height, state.samples);
    if (drawn) {
        m_renderer->draw(state, {width, height});
        m_target->show(context->defaultFramebufferObject());
        context->swapBuffers(m_window);
    }
    context->doneCurrent();
    return drawn ? kOk : kNotBound;
}

int GlEngine::drawImage(const RenderState& state, int width, int height, QImage& image)
{
    if (!makeCurrent())
        return kNotBound;
    // Larger than the driver draws, or than memory holds: refused.
    QImage pixels;
    if (width <= m_renderer->maxViewport() && height <= m_renderer->maxViewport())
        pixels = QImage(width, height, QImage::Format_RGB32);  // the frame is drawn opaque
    // A width or height of zero or less also ends here, since QImage is then null.
    if (pixels.isNull()) {
        m_context->context()->doneCurrent();
        return kBadArgument;
    }
    // The picture's own size decides the aspect; the camera's viewport is left as it was.
    Camera camera = state.camera;
    camera.setViewport(width, height);
    const RenderState pictureState = state.withCamera(camera);
    const int tile = std::min(kMaxTile, m_target->maxSide());
    bool drawn = true;
    for (int y = 0; drawn && y < height; y += tile)
        for (int x = 0; drawn && x < width; x += tile) {
            // With tiles of 2048, a picture of 5000 by 3000 takes three columns and two rows; the
            // last column is 904 wide and the last row 952 high. The target is bound at 2048 by
            // 2048 for all six, and only the w by h part is read.
            const int w = std::min(tile, width - x), h = std::min(tile, height - y);
            drawn = m_target->bind(std::min(tile, width), std::min(tile, height), state.samples);
            if (drawn) {
                // The frame carries the whole picture's size and the tile's corner: the renderer
                // shifts its viewport back by x and y, so the tiles share one projection and meet
                // without seams.
                m_renderer->draw(pictureState, {width, height, x, y});
                m_target->read(pixels, x, y, w, h);
            }
        }
    m_context->context()->doneCurrent();
    if (!drawn)
        return kNotBound;
    // Set only when every tile was drawn, so a failure leaves the caller's image untouched.
    image = pixels;
    return kOk;
}

}  // namespace platform::engine3d
