// The 3D window as the main frame and the document see it: created on demand (command 32897
// toggles it), and the document's 3D pass (build one object, re-apply its display state,
// hide it) on its view. The program keeps one beside the main frame.
#pragma once

#include "view3d/View3DHost.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class skPrimitive;
class skViewFrame;
class QWidget;
class QWindow;

class View3DWindow : public QObject, public IFrame3DWindow
{
    Q_OBJECT
public:
    // The walker mark of the plan view (draw at a model point, erase).
    struct WalkerMark
    {
        std::function<void(double, double)> draw;
        std::function<void()> erase;
    };

    // The taskbar window that stands for the minimised 3D window (the 3D window, owned by the
    // main frame, has no taskbar entry of its own): made with what restores the 3D window
    // (maximised or not) and what closes it. The window shows itself; the 3D window deletes it.
    using StandInMaker = std::function<QWidget*(std::function<void(bool maximized)> restore, std::function<void()> close)>;

    View3DWindow(IView3DHost* app, QWidget* owner, WalkerMark walker = {});
    ~View3DWindow() override;
    void SetStandInMaker(StandInMaker maker) { m_standInMaker = std::move(maker); }
    QWidget* StandIn() const { return m_standIn; }

    // IFrame3DWindow
    void Create3DWindow() override;
    bool IsWindow() const override;
    bool IsMinimized() const override;
    QRect GetWindowRect() const override;

    // Opens the window when it is closed, brings it forward when another window covers it, and
    // closes it when it is open in view.
    void Toggle();
    // Whether a window of the program that a window manager raised after the 3D window stands
    // over part of it.
    bool IsCovered() const;
    void Close();
    skViewFrame* Frame() const { return m_frame.get(); }

    // IDocument3DWindow: the document's 3D pass (nothing without the window).
    bool Has3DWindow() const override { return IsWindow(); }
    bool RefreshAllObjects3D() override;
    void Begin3DPass() override;
    void MakeObject3D(skPrimitive& object) override;
    void ApplyObjectState(skPrimitive& object) override;
    void HideObject3D(skPrimitive& object, bool keep) override;
    void End3DPass() override;
    void Close3DWindow() override { Close(); }
    void SaveSceneFile() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes and shows the frame, at the rectangle when one is given.
    void OpenFrame(const QRect* rect);
    // A minimised 3D window hides behind its stand-in; restoring the stand-in brings it back.
    void Minimize();
    void Restore(bool maximized);
    void DropStandIn();
    // Notes the window the keyboard went to: one above the 3D window from then on, unless it is
    // the 3D window or one of its own.
    void NoteActiveWindow(QWindow* window);

    IView3DHost* m_app;
    QPointer<QWidget> m_owner;
    WalkerMark m_walker;
    std::unique_ptr<skViewFrame> m_frame;
    StandInMaker m_standInMaker;
    QPointer<QWidget> m_standIn;
    QPointer<QWindow> m_activeAbove;
};
