/*
 * Asks the OpenGL driver for its renderer name through a short-lived context on an offscreen
 * surface, then makes the caller's context current again.
 */
#include "platform/engine3d/RendererName.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace platform::engine3d {

QString openGlRendererName()
{
    // A context of its own, so that no engine's current context is disturbed for long.
    QOpenGLContext* previous = QOpenGLContext::currentContext();
    // The surface is noted along with the context, because making that context current again needs
    // both.
    QSurface* previousSurface = previous ? previous->surface() : nullptr;
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return {};
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    // A null name from the driver ends as an empty text.
    const QString text = name ? QString::fromUtf8(name).trimmed() : QString();
    context.doneCurrent();
    if (previous && previousSurface)
        previous->makeCurrent(previousSurface);
    return text;
}

}  // namespace platform::engine3d
