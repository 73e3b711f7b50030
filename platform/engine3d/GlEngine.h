// The engine drawing through OpenGL 3.3 core: on screen into a bound window (EngineWindow),
// offscreen into a framebuffer for pictures, both multisampled. The context is made on the
// thread that binds and lives there; binding from another thread moves the drawing to a new
// context, and the old one is deleted on its own thread (see GlContext).
#pragma once

#include "platform/engine3d/SceneEngine.h"

#include <QPointer>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QSurface;

namespace platform::engine3d {

class GlContext;
class GlRenderer;
class RenderTarget;

class GlEngine : public SceneEngine {
public:
    GlEngine();
    ~GlEngine() override;

    // What the last binding failed on, for the caller's message.
    QString lastError() const { return m_error; }
    // Meshes whose buffers are on the GPU (instances of one model share them).
    int uploadedMeshCount() const;
    // Drawing with one call per batch of instances and passing over what the view cannot
    // show (on, as it starts), or one call per instance, everything drawn (off): for measuring.
    void setBatching(bool on);
    // Floor shadows of a still scene drawn once into a mask and kept (on, as it starts), or
    // flattened over the floor every frame (off): for measuring and comparing the two.
    void setKeptShadows(bool on);
    // Draw calls of the last frame, or the last tile of a picture.
    int lastDrawCalls() const;
    // Outline edges of the last frame, or the last tile of a picture.
    int lastOutlineEdges() const;

protected:
    int bindSurface(QWindow* window, int width, int height) override;
    void releaseSurface() override;
    int drawFrame(const RenderState& state) override;
    int drawImage(const RenderState& state, int width, int height, QImage& image) override;

private:
    bool makeCurrent();

    std::unique_ptr<QOffscreenSurface> m_offscreen;
    QPointer<QWindow> m_window;
    std::shared_ptr<GlContext> m_context;
    std::unique_ptr<GlRenderer> m_renderer;
    std::unique_ptr<RenderTarget> m_target;
    QString m_error;
    bool m_batching = true;
    bool m_keptShadows = true;
};

}  // namespace platform::engine3d
