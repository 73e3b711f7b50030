// The office edition's adapters of three host windows: the main frame, the 3D window's frame and
// its 3D view. Each is an event filter on the host's widget, found by the handle the host passes;
// it takes the few events it handles and passes every other one on unchanged. An adapter lets go
// of its window when the window is destroyed.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class QMenu;

// Removes leading separators, runs of separators and a trailing separator from the menu.
void CleanSeparators(QWidget* menu);

class FennelAdapter : public QObject
{
public:
    // False when there is no such window.
    bool Attach(std::uint64_t handle);
    void Detach();
    QWidget* Window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
};

class CTSMainFrame : public FennelAdapter
{
public:
    // Removes the pop-ups of the menu bar that are left empty and superfluous separators.
    static void CleanMenu(QWidget* menu);
    // The manual of that file name in the program's Manual folder, through the host.
    static void OpenManual(const char16_t* fileName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class CTS3DFrame : public FennelAdapter
{
public:
    // Takes the walk-through start and end out of the menu bar's pop-ups.
    static void CleanMenu(QWidget* menuBar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class CTS3DView : public FennelAdapter
{
public:
    // The view's context menu, built from the plug-in's menu with its checks and greys.
    QMenu* BuildContextMenu(QWidget* parent);
    // The commands of that menu.
    void OnCommand(unsigned id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The menu bar of a host window (null when it has none).
QWidget* FennelMenuBar(QWidget* window);
