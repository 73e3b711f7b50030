// Starting, stopping and reporting the walk-play worker.
#include "view3d/skViewFrame.h"

#include "view3d/View3DHost.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "view3d/CDlg3DColor.h"
#include "view3d/CDlgWalkThroughBar.h"
#include "view3d/skToolBar3D.h"

#include <QGuiApplication>
#include <QMenu>

namespace {

// Runs one play worker at a time on its own thread while this frame keeps the widgets. StartThread
// builds the worker's request and starts it; the worker's signals come back queued to the frame's
// thread, and KillThread stops it, waits for it and takes the drawing back. A non-null
// m_playThread means that a play is on, and m_savedNavigationMode holds the mode to return to, or
// -1 for none. StopPlay merely asks for the end, and the cleaning up follows when playEnded
// arrives. StartMovieOutput is the same path with recording switched on.
constexpr int kVideoCaption = 38184;   // "ビデオの圧縮"
constexpr int kPlayHint = 39660;       // "再生中は使えません。停止してからお使いください。"
constexpr int kWalking = 38214;        // "ウォークスルー中"
constexpr int kRecording = 36331;      // "ムービー出力中 [%s]"
constexpr int kPlaying = 36355, kPlayed = 36356, kRecordingAt = 36357, kRecorded = 36358;
constexpr int kMovieDone = 38352, kMovieAborted = 38353, kMovieFailed = 38479;

// The wait cursor for as long as it lives (with a GUI).
class BusyCursor
{
public:
    BusyCursor()
    {
        // Without a GUI application there is no cursor to set. m_set keeps the destructor from
        // taking away an override that this object did not add, since Qt keeps these cursors on a
        // stack.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor), m_set = true;
    }
    ~BusyCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_set = false;
};

} // namespace

// A request made while a worker exists is dropped without notice, so a caller that must be served
// calls KillThread first, as StartMovieOutput does.
void skViewFrame::StartThread(const skPlayRequest& request)
{
    std::lock_guard lock(m_lock);
    if (m_playThread)
        return;
    platform::engine3d::IEngine3D& engine = m_view->Engine();
    if (request.recording) {
        // The compression is chosen here, on the window's thread, before the worker begins
        // the file; the worker's begin takes the choice without asking.
        int codec = 0, quality = 0;
        const bool chosen = !m_codecChoice || m_codecChoice(codec, quality);
        // The answer is captured by value because the engine calls this later, after these locals
        // are gone. A refused choice is passed on as false. With no m_codecChoice set, codec and
        // quality stay 0 and count as chosen.
        engine.EngineSetAviCodecChooser([chosen, codec, quality](const QString&, QWindow*, int& c, int& q) {
            c = codec, q = quality;
            return chosen;
        });
    }
    skViewThread::Request worker;
    worker.kind = request.kind;
    worker.framesPerSecond = request.framesPerSecond;
    worker.recording = request.recording != 0;
    worker.aviPath = request.aviPath;
    worker.aviWidth = request.outputWidth;
    worker.aviHeight = request.outputHeight;
    // Times lose their fraction, so 12.7 becomes 12. A negative start becomes 0, and a negative
    // end stands for playing to the end.
    worker.start = std::uint32_t(std::max(0.0, request.startTime));
    worker.end = request.endTime < 0 ? skWalkPlay::kToTheEnd : std::uint32_t(request.endTime);
    // Without a walk bar the position is -1. The last position the slider reported goes along
    // separately.
    worker.sliderPosition = m_walkBar ? m_walkBar->GetPlayPosition() : -1;
    worker.lastSliderPosition = m_playPosition;
    worker.aviCaption = platform::ui::LoadString(kVideoCaption);
    m_recording = request.recording != 0;
    m_aviPath = request.aviPath;
    m_playThread = std::make_unique<skViewThread>(*m_view, worker);
    skViewThread* thread = m_playThread.get();
    // Queued delivery moves each call from the worker's thread to the frame's thread, where
    // widgets may be touched.
    connect(thread, &skViewThread::progress, this, [this](quint32 e, quint32 t) { ShowProgress(e, t); },
            Qt::QueuedConnection);
    connect(thread, &skViewThread::sliderMoved, this,
            [this](int value) {
                m_playPosition = value;
                if (m_walkBar)
                    m_walkBar->SetPlayPosition(value);
            },
            Qt::QueuedConnection);
    connect(thread, &skViewThread::walkerMoved, this, &skViewFrame::walkerMoved, Qt::QueuedConnection);
    connect(thread, &skViewThread::walkerErased, this, &skViewFrame::walkerErased, Qt::QueuedConnection);
    connect(thread, &skViewThread::playEnded, this,
            [this, thread] {
                // A queued playEnded can arrive after KillThread has removed its worker and a new
                // one has started. The captured pointer is only compared, never followed, so a
                // late signal does not stop the new play.
                if (m_playThread.get() == thread)
                    KillThread();
            },
            Qt::QueuedConnection);
    // Idle priority leaves the processor to the window first; KillThread raises it when the worker
    // has to finish.
    thread->start(QThread::IdlePriority);
    setFocus();
}

// Blocks until the worker has ended, then restores mode, status, drawing and, after a recording,
// the window size. With no worker it just unlocks the palette, so callers can use it without
// checking first.
void skViewFrame::KillThread()
{
    // The colour palette is locked while a play runs.
    if (m_colorPalette)
        m_colorPalette->EnableControls(true);
    if (!m_playThread)
        return;
    std::unique_lock lock(m_lock);
    m_playThread->RequestStop();
    m_playThread->SetKind(skWalkPlay::Stopped);
    // An idle worker on a busy machine might take long to reach its next frame, so it is raised
    // while this thread waits.
    if (m_playThread->isRunning())
        m_playThread->setPriority(QThread::HighPriority);
    {
        // The worker stops at its next frame; it is never cut off, so the file it writes is
        // always closed.
        BusyCursor busy;
        // The wait is repeated until the thread has ended. No events are handled meanwhile, so the
        // worker's queued signals are delivered later.
        while (!m_playThread->wait(100)) {
        }
    }
    // The outcome lives in the worker and has to be copied out before the reset destroys it.
    const skViewThread::Outcome outcome = m_playThread->GetOutcome();
    m_playThread.reset();
    // Nothing below needs the lock, and the report at the end can stay open as a message box for a
    // long time.
    lock.unlock();
    if (m_savedNavigationMode >= 0) {
        SetNavigationMode(m_savedNavigationMode);
        m_savedNavigationMode = -1;
    }
    // The walk bar's text is cleared just when no play kind is remembered, which is the state
    // StopPlay leaves behind.
    if (m_rememberedPlayKind == 0 && m_walkBar)
        m_walkBar->ShowStatusText(QString());
    m_statusText.clear();
    // The drawing comes back to this thread with the camera the play left.
    platform::engine3d::CameraView camera;
    m_view->Engine().EngineGetCamera(camera);
    m_view->MmiInitDraw(0);
    m_view->Engine().EngineSetCamera(camera);
    m_view->ResizeViewport();
    if (outcome.recording) {
        m_recording = false;
        // The size is valid once StartMovieOutput has stored one; otherwise the window stays as it
        // is.
        if (m_sizeBeforeRecording.isValid())
            resize(m_sizeBeforeRecording);
        ReportRecordingEnd(outcome);
    }
}

// The order of the tests matters: a real engine error outranks an aborted play, while a cancelled
// begin is not an error and falls through to the aborted or done message.
void skViewFrame::ReportRecordingEnd(const skViewThread::Outcome& outcome)
{
    // A file that could not be begun is a failure, whatever the engine's reason.
    if (outcome.aviResult != 0 && outcome.aviResult != platform::engine3d::kAviCancelled)
        AfxMessageBox(platform::ui::LoadString(kMovieFailed), platform::ui::MB_ICONSTOP);
    else if (outcome.aborted)
        AfxMessageBox(platform::ui::LoadString(kMovieAborted));
    else
        AfxMessageBox(platform::ui::LoadString(kMovieDone));
}

void skViewFrame::StopPlay()
{
    // Read before the next line overwrites it with NavStopped.
    const int mode = m_view->NavigationMode();
    m_view->SetNavMode(skViewChild::NavStopped);
    UpdateModeChecks();
    if (m_playThread) {
        m_playThread->SetKind(skWalkPlay::Stopped);
        m_playThread->RequestStop();
        // A mode that is already saved is kept. During a movie StartMovieOutput has stored the
        // user's mode, and the mode read here would be the track play it set.
        if (m_savedNavigationMode < 0)
            m_savedNavigationMode = mode;
    } else {
        SetNavigationMode(mode);
    }
    m_rememberedPlayKind = 0;
}

// Two zeros announce the start without times, e below t is a play under way, and anything else is
// its end. With e = 4999 and t = 12345 the text shows 4 and 12.3, since both divisions drop the
// remaining digits.
void skViewFrame::ShowProgress(std::uint32_t e, std::uint32_t t)
{
    const double total = double(t / 100) / 10.0;
    const int elapsed = int(e / 1000);
    using platform::ui::LoadString;
    QString text;
    if (e == 0 && t == 0)
        text = m_recording ? platform::text::format(LoadString(kRecording), m_aviPath) : LoadString(kWalking);
    else if (e < t)
        text = m_recording ? platform::text::format(LoadString(kRecordingAt), m_aviPath, elapsed, total)
                           : platform::text::format(LoadString(kPlaying), elapsed, total);
    else
        text = m_recording ? platform::text::format(LoadString(kRecorded), m_aviPath, total, total)
                           : platform::text::format(LoadString(kPlayed), total, total);
    m_statusText = text;
    if (m_walkBar)
        m_walkBar->ShowStatusText(text);
}

void skViewFrame::StartMovieOutput(const QString& path, int framesPerSecond, int width, int height, double startTime,
                                   double endTime)
{
    // This has to come before the two saves below, because KillThread restores and clears the
    // saved navigation mode and may resize the window.
    if (m_playThread)
        KillThread();
    m_sizeBeforeRecording = size();
    m_savedNavigationMode = m_view->NavigationMode();
    m_view->SetNavMode(skViewChild::NavTrackPlay);
    // The flag and the path are set before ShowProgress, which reads both to build the recording
    // text. StartThread sets them again from the request.
    m_recording = true;
    m_aviPath = path;
    ShowProgress(0, 0);
    skPlayRequest request;
    request.kind = skWalkPlay::TrackPlay;
    request.framesPerSecond = framesPerSecond;
    request.recording = 1;
    request.aviPath = path;
    request.frameWidth = width;
    request.frameHeight = height;
    request.outputWidth = width;
    request.outputHeight = height;
    request.startTime = startTime;
    request.endTime = endTime;
    StartThread(request);
}

// Adds a disabled line of explanation at the top of the menu whenever it opens during a play. It
// has to be connected once per menu, or the line would appear twice.
void skViewFrame::ExplainPlayInMenu(QMenu& menu)
{
    connect(&menu, &QMenu::aboutToShow, this, [this, &menu] {
        if (!m_playThread && !IsWalkThroughActive())
            return;
        // An empty menu gives null here, and inserting before null appends.
        QAction* first = menu.actions().value(0);
        QAction* hint = new QAction(platform::ui::LoadString(kPlayHint), &menu);
        hint->setEnabled(false);
        menu.insertAction(first, hint);
        QAction* separator = menu.insertSeparator(first);
        // The two extra entries go when the menu hides, so the next opening starts from the plain
        // menu. Deletion waits for the event loop instead of happening inside the menu's own
        // signal.
        connect(&menu, &QMenu::aboutToHide, hint, [hint, separator] {
            hint->deleteLater();
            separator->deleteLater();
        }, Qt::SingleShotConnection);
    });
}
