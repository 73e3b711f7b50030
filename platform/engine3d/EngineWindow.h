// A window the engine draws into on screen. The 3D view hosts it (through
// QWidget::createWindowContainer) and binds the engine to it; the window tells when it
// needs a frame.
#pragma once

#include <QWindow>

namespace platform::engine3d {

class EngineWindow : public QWindow {
    Q_OBJECT
public:
    explicit EngineWindow(QWindow* parent = nullptr);

signals:
    // The window was shown, uncovered or resized: the scene should be drawn again.
    void frameNeeded();
    void resized(int width, int height);

protected:
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace platform::engine3d
