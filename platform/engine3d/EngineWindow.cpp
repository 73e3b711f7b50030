#include "platform/engine3d/EngineWindow.h"

#include <QResizeEvent>

namespace platform::engine3d {

EngineWindow::EngineWindow(QWindow* parent) : QWindow(parent)
{
    setSurfaceType(QSurface::OpenGLSurface);
    // The engine draws into its own framebuffers and copies the frame here: colour is enough.
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    setFormat(format);
}

void EngineWindow::exposeEvent(QExposeEvent*)
{
    if (isExposed())
        emit frameNeeded();
}

void EngineWindow::resizeEvent(QResizeEvent* event)
{
    emit resized(event->size().width(), event->size().height());
    if (isExposed())
        emit frameNeeded();
}

}  // namespace platform::engine3d
