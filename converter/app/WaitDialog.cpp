#include "converter/app/WaitDialog.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimerEvent>

namespace {
constexpr unsigned kWaitTemplate = 147;
constexpr unsigned kWaitText = 1101;
constexpr int kPollMs = 1000;
}  // namespace

CDlgWait::CDlgWait(std::function<void()> work, QWidget* parent) : CDialog(kWaitTemplate, parent), m_work(std::move(work))
{
}

CDlgWait::~CDlgWait()
{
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
        m_work();
        m_done.store(true);
        QMetaObject::invokeMethod(this, [this] { endWhenDone(); }, Qt::QueuedConnection);
    });
    return true;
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
