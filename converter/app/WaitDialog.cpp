/*
 * Runs the work on its own thread while the dialog stays responsive, with two atomic flags between
 * them: m_stop towards the work, m_done back from it. The window closes only through endWhenDone,
 * on its own thread and after the join.
 */
#include "converter/app/WaitDialog.h"

#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QTimerEvent>

#include <chrono>

namespace {
constexpr unsigned kWaitTemplate = 147;
constexpr unsigned kWaitText = 1101;
constexpr int kPollMs = 1000;
constexpr unsigned kCancelButton = 2;
constexpr int kStopCheckMs = 100;
}  // namespace

bool PauseUnlessStopped(int ms, const std::atomic<bool>* stop)
{
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + std::chrono::milliseconds(ms);
    // Sleeps in slices of at most 100 ms, so a pause of 3000 ms notices a stop after about 100 ms.
    while (!(stop && stop->load()) && clock::now() < end)
        std::this_thread::sleep_for(std::min<clock::duration>(end - clock::now(), std::chrono::milliseconds(kStopCheckMs)));
    return stop && stop->load();
}

CDlgWait::CDlgWait(std::function<void(const std::atomic<bool>&)> work, QWidget* parent)
    : CDialog(kWaitTemplate, parent), m_work(std::move(work))
{
}

CDlgWait::~CDlgWait()
{
    // Destroying a thread that is still joinable would end the program.
    if (m_thread.joinable())
        m_thread.join();
}

bool CDlgWait::OnInitDialog()
{
    CDialog::OnInitDialog();
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    SetDlgItemText(kWaitText, m_text);
    m_timer = startTimer(kPollMs);
    m_thread = std::thread([this] {
        m_work(m_stop);
        m_done.store(true);
        // Queued, because the dialog may only be touched from its own thread; m_done is set first
        // so that the call finds it true.
        QMetaObject::invokeMethod(this, [this] { endWhenDone(); }, Qt::QueuedConnection);
    });
    return true;
}

void CDlgWait::OnCancel()
{
    // The work ends at its next check; the window closes then.
    m_stop.store(true);
    if (QWidget* cancel = GetDlgItem(kCancelButton))
        cancel->setEnabled(false);
}

void CDlgWait::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer)
        endWhenDone();
    else
        CDialog::timerEvent(event);
}

void CDlgWait::endWhenDone()
{
    if (!m_done.load())
        return;
    killTimer(m_timer);
    if (m_thread.joinable())
        m_thread.join();
    EndDialog(0);
}
