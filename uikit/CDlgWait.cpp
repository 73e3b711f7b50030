#include "uikit/CDlgWait.h"

#include <QThread>

CDlgWait::CDlgWait(std::function<void(CDlgWait&)> work, QWidget* parent) : CDialog(IDD, parent), m_work(std::move(work))
{
}

CDlgWait::~CDlgWait()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool CDlgWait::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_thread = QThread::create([this] {
        if (m_work)
            m_work(*this);
    });
    // A worker that ends without saying so ends the box all the same.
    connect(m_thread, &QThread::finished, this, [this] { EndDialog(0); });
    m_thread->start();
    return true;
}

void CDlgWait::Finish()
{
    QMetaObject::invokeMethod(this, [this] { EndDialog(0); }, Qt::QueuedConnection);
}
