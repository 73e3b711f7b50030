// The engine drawing through OpenGL 3.3 core: on screen into a bound window (EngineWindow),
// offscreen into a framebuffer for pictures. The context is made on the thread that binds
// and lives there; binding from another thread moves the drawing to a new context.
#pragma once

#include "platform/engine3d/SceneEngine.h"

#include <QPointer>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QSurface;

namespace platform::engine3d {

class GlRenderer;

class GlEngine : public SceneEngine {
public:
    GlEngine();
    ~GlEngine() override;

    // What the last binding failed on, for the caller's message.
    QString lastError() const { return m_error; }
    // Meshes whose buffers are on the GPU (instances of one model share them).
    int uploadedMeshCount() const;

protected:
    int bindSurface(QWindow* window, int width, int height) override;
    void releaseSurface() override;
    int drawFrame(const RenderState& state) override;
    int drawImage(const RenderState& state, int width, int height, QImage& image) override;

private:
    bool makeCurrent();
    bool ensureTarget(int width, int height);
    void freeTarget();

    std::unique_ptr<QOffscreenSurface> m_offscreen;
    QPointer<QWindow> m_window;
    QOpenGLContext* m_context = nullptr;
    std::unique_ptr<GlRenderer> m_renderer;
    unsigned m_framebuffer = 0, m_colorBuffer = 0, m_depthBuffer = 0;
    int m_targetWidth = 0, m_targetHeight = 0;
    QString m_error;
};

}  // namespace platform::engine3d
