/*
 * Runs one play from start to end on its own thread. Play opens the AVI when recording, prepares
 * the play object and loops over clock, time and drawing; Finish then releases what was set up,
 * however early Play returned. RequestStop sets a flag that the loop tests once per pass. The
 * outcome is complete before playEnded is emitted.
 */
#include "view3d/skViewThread.h"

#include "view3d/EngineText.h"
#include "view3d/skViewChild.h"

#include <atomic>

using namespace platform::engine3d;

namespace {

std::atomic<bool> g_clockSet{false};

} // namespace

skViewThread::skViewThread(skViewChild& view, const Request& request, QObject* parent)
    : QThread(parent), m_view(view), m_request(request), m_kind(request.kind)
{
    m_play = skWalkPlay::Create(request.kind, view, *this, request.framesPerSecond, request.recording, request.start,
                                request.end);
}

skViewThread::~skViewThread()
{
    // Only a finished worker is deleted (the frame waits for it); its play object goes here.
    m_play.reset();
}

void skViewThread::run()
{
    m_outcome.recording = m_request.recording;
    Play();
    Finish();
    emit playEnded();
}

void skViewThread::Play()
{
    if (!m_play)
        return;
    IEngine3D& engine = m_view.Engine();
    if (m_request.kind != skWalkPlay::SingleFrame) {
        if (m_request.recording) {
            int handle = 0;
            m_outcome.aviResult = BeginEngineAvi(engine, m_request.aviCaption, m_request.aviPath, m_request.aviWidth,
                                                 m_request.aviHeight, m_request.framesPerSecond, handle, nullptr);
            if (m_outcome.aviResult == kAviCancelled)
                m_aborted = true;
            if (m_outcome.aviResult != kOk)
                return;
            // Set once the AVI has begun, so a cancelled or failed start leaves Finish nothing to
            // close.
            m_aviOpen = true;
            m_play->m_aviHandle = handle;
            m_view.AviHandle() = handle;
            m_view.MmiInitDraw(3);
        } else {
            m_view.MmiInitDraw(0);
        }
    }
    if (!g_clockSet.exchange(true))
        SetFrameClock(60);
    m_play->m_total = 0;
    // Prepare works out m_total, which SetupRange needs to turn the slider into a time and to
    // bound the end.
    if (!m_play->Prepare(m_view.WalkSpeed(), 0) || !m_play->SetupRange())
        return;
    // Restarts the clock after preparing, so that the preparation time is not counted as frames.
    SetFrameClock(std::uint32_t(m_play->m_framesPerSecond));
    if (!m_play->DrawFrame())
        return;
    while (!m_stop) {
        // Recording steps one frame per pass however long drawing takes; live play takes the
        // periods that have elapsed, so slow drawing skips frames instead of slowing the walk.
        const std::uint32_t n = m_request.recording ? 1 : ViewFrameTick();
        m_play->m_frameCounter += n;
        if (m_play->m_end < m_play->m_current) {
            emit sliderMoved(0);
            emit walkerErased();
            return;
        }
        // Computed from the total frame count, so rounding does not add up: at 60 frames per
        // second, start 2000 and counter 90 give 90 * 1000 / 60 + 2000 = 3500.
        m_play->SetTime(std::uint32_t(std::uint64_t(m_play->m_frameCounter) * 1000 /
                                      std::uint32_t(std::max(1, m_play->m_framesPerSecond))) + m_play->m_start);
        if (m_request.kind == skWalkPlay::SingleFrame)
            return;
        if (n == 0) {
            // Nothing to draw before the next frame period: give the processor back.
            QThread::msleep(1);
            continue;
        }
        if (!m_play->DrawFrame())
            return;
    }
}

void skViewThread::Finish()
{
    if (!m_play)
        return;
    m_play->Release();
    if (m_aviOpen) {
        m_view.Engine().EngineEndAvi(m_play->m_aviHandle);
        m_aviOpen = false;
    }
    m_outcome.aborted = m_aborted;
    // The drawing goes back with the worker; the frame binds it to its own thread again.
    if (m_request.kind != skWalkPlay::SingleFrame)
        m_view.Engine().EngineUnbind();
}
