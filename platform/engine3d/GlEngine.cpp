#include "platform/engine3d/GlEngine.h"

#include "platform/engine3d/GlRenderer.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QThread>
#include <QWindow>

namespace platform::engine3d {

namespace {

QSurfaceFormat engineFormat()
{
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setRenderableType(QSurfaceFormat::OpenGL);
    return format;
}

bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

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

bool GlEngine::makeCurrent()
{
    QSurface* surface = m_window ? static_cast<QSurface*>(m_window.data()) : m_offscreen.get();
    return m_context && surface && m_context->makeCurrent(surface);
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
    m_context = new QOpenGLContext;
    m_context->setFormat(engineFormat());
    if (!m_context->create() || !makeCurrent()) {
        m_error = QStringLiteral("no OpenGL context");
        releaseSurface();
        return kNoGroup;
    }
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(m_context);
    if (!gl || !gl->initializeOpenGLFunctions()) {
        m_error = QStringLiteral("OpenGL 3.3 core is not available");
        releaseSurface();
        return kNoGroup;
    }
    m_renderer = std::make_unique<GlRenderer>(gl);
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
    if (m_context->thread() == QThread::currentThread() && makeCurrent()) {
        freeTarget();
        m_renderer.reset();
        m_context->doneCurrent();
        delete m_context;
    } else {
        // Bound on another thread: its GL objects go with the context. The context is left
        // current nowhere (every draw ends with doneCurrent), so a context whose thread has
        // ended can be deleted here; one whose thread still runs is deleted there.
        if (m_renderer)
            m_renderer->abandon();
        m_renderer.reset();
        m_framebuffer = m_colorBuffer = m_depthBuffer = 0;
        QThread* owner = m_context->thread();
        if (!owner || owner->isFinished())
            delete m_context;
        else
            m_context->deleteLater();
    }
    m_context = nullptr;
    m_targetWidth = m_targetHeight = 0;
    m_window.clear();
}

int GlEngine::drawFrame(const RenderState& state)
{
    if (!m_window)
        return kOk;  // offscreen: frames are drawn by drawImage
    if (!m_window->isExposed())
        return kOk;
    if (!makeCurrent())
        return kNotBound;
    const qreal ratio = m_window->devicePixelRatio();
    m_renderer->draw(state, int(m_window->width() * ratio), int(m_window->height() * ratio));
    m_context->swapBuffers(m_window);
    m_context->doneCurrent();
    return kOk;
}

bool GlEngine::ensureTarget(int width, int height)
{
    if (m_framebuffer && width == m_targetWidth && height == m_targetHeight)
        return true;
    freeTarget();
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(m_context);
    gl->glGenFramebuffers(1, &m_framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl->glGenRenderbuffers(1, &m_colorBuffer);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
    gl->glGenRenderbuffers(1, &m_depthBuffer);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
    const bool complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    m_targetWidth = width;
    m_targetHeight = height;
    if (!complete)
        freeTarget();
    return complete;
}

void GlEngine::freeTarget()
{
    if (!m_framebuffer)
        return;
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(m_context);
    gl->glDeleteFramebuffers(1, &m_framebuffer);
    gl->glDeleteRenderbuffers(1, &m_colorBuffer);
    gl->glDeleteRenderbuffers(1, &m_depthBuffer);
    m_framebuffer = m_colorBuffer = m_depthBuffer = 0;
    m_targetWidth = m_targetHeight = 0;
}

int GlEngine::drawImage(const RenderState& state, int width, int height, QImage& image)
{
    if (!makeCurrent() || !ensureTarget(width, height))
        return kNotBound;
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(m_context);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // The picture's own size decides the aspect; the camera's viewport is left as it was.
    Camera camera = state.camera;
    camera.setViewport(width, height);
    m_renderer->draw(state.withCamera(camera), width, height);
    QImage pixels(width, height, QImage::Format_RGBA8888);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.bits());
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_context->defaultFramebufferObject());
    m_context->doneCurrent();
    image = pixels.mirrored().convertToFormat(QImage::Format_RGB32);
    return kOk;
}

}  // namespace platform::engine3d
