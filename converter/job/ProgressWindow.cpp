/*
 * Runs a job on a worker thread behind a modal dialog. Showing the dialog starts the thread, and
 * the job's reports pass through onWindowThread to reach the widgets on the dialog's own thread.
 * Cancelling only sets the job's stop flag; the dialog stays open until the job calls End, which
 * leads to finish, where the thread is joined and the dialog closed. A routine must therefore call
 * End on each of its paths, or the modal loop does not return.
 */
#include "converter/job/ProgressWindow.h"

#include "converter/job/JobUpload.h"

#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace {

// The turning mark in place of the clip that plays while the job works.
class BusyMark : public QWidget {
public:
    explicit BusyMark(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(16, 16);
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            // 30 degrees every 100 ms make a full turn in 1.2 seconds.
            m_angle = (m_angle + 30) % 360;
            update();
        });
        timer->start(100);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Highlight), 3));
        // QPainter counts angles in sixteenths of a degree, so this is a three-quarter arc.
        p.drawArc(rect().adjusted(2, 2, -2, -2), m_angle * 16, 270 * 16);
    }

private:
    int m_angle = 0;
};

QMessageBox::Icon boxIcon(JobWindow::Icon icon)
{
    switch (icon) {
    case JobWindow::Information:
        return QMessageBox::Information;
    case JobWindow::Warning:
        return QMessageBox::Warning;
    case JobWindow::Error:
        return QMessageBox::Critical;
    default:
        return QMessageBox::NoIcon;
    }
}

}  // namespace

// The job is held by reference and used by the worker, so it must outlive the window.
ProgressWindow::ProgressWindow(QWidget* owner, const QString& caption, UploadJob& job, Routine routine,
                               KeepRegistrant keep)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_job(job),
      m_routine(std::move(routine)),
      m_keep(std::move(keep))
{
    setWindowTitle(caption);
    setFixedSize(331, 110);
    QFont font(QStringLiteral("メイリオ"));
    font.setPixelSize(17);
    font.setWeight(QFont::Normal);
    new BusyMark(this);
    findChild<BusyMark*>()->move(15, 10);
    m_text = new QLabel(this);
    m_text->setGeometry(35, 10, 296, 30);
    m_bar = new QProgressBar(this);
    m_bar->setGeometry(14, 40, 303, 17);
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancel->setGeometry(110, 73, 106, 23);
    for (QWidget* w : {static_cast<QWidget*>(m_text), static_cast<QWidget*>(m_bar), static_cast<QWidget*>(m_cancel)})
        w->setFont(font);
    m_cancel->setFocus();
    connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::cancel);
    if (owner) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre.x() - width() / 2, centre.y() - height() / 2);
    }
}

ProgressWindow::~ProgressWindow()
{
    // A window taken down early still waits for its job's thread.
    m_job.stop.Set();
    // Destroying a std::thread that is still joinable ends the process. After finish it is already
    // joined and this is skipped.
    if (m_worker.joinable())
        m_worker.join();
}

int ProgressWindow::ShowProgressWindow(QWidget* owner, const QString& caption, UploadJob& job, Routine routine,
                                       KeepRegistrant keep)
{
    if (owner)
        owner->setEnabled(false);
    {
        // The inner block destroys the window, and so waits for the thread, before the owner takes
        // input again.
        ProgressWindow window(owner, caption, job, std::move(routine), std::move(keep));
        window.exec();
    }
    if (owner)
        owner->setEnabled(true);
    return 0;
}

int ProgressWindow::RunUploadJob(QWidget* owner, const QString& caption, UploadJob& job)
{
    return ShowProgressWindow(
        owner, caption, job,
        [](UploadJob& j, JobWindow& window) { ConversionThreadProc(j, window, UploadJobFiles); },
        [](const QString& name) { theApp().WriteNickname(name); });
}

// A dialog can be shown more than once, but the job must start only once: assigning to a running
// std::thread would end the process.
void ProgressWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_worker = std::thread([this] { m_routine(m_job, *this); });
}

void ProgressWindow::reject() {}

// Only asks the job to stop. The button is disabled against further clicks, and the window closes
// when the job answers with End.
void ProgressWindow::cancel()
{
    m_cancel->setEnabled(false);
    m_text->setText(QStringLiteral("キャンセルしています..."));
    m_job.stop.Set();
}

// Runs on the window's thread, since a thread cannot join itself. The join comes before the
// registrant is read, so the worker no longer touches the job by then.
void ProgressWindow::finish(int code)
{
    if (m_worker.joinable())
        m_worker.join();
    if (code == 0 && m_keep)
        m_keep(m_job.registrant);
    // Closes through done because reject is overridden to do nothing.
    done(0);
}

// Calls f directly when already on the window's thread, where a blocking queued call would
// deadlock. From another thread f is queued, and with `wait` the caller is held until it has run.
template <class F>
void ProgressWindow::onWindowThread(F&& f, bool wait)
{
    if (QThread::currentThread() == thread())
        f();
    else
        QMetaObject::invokeMethod(this, std::forward<F>(f), wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

void ProgressWindow::SetStatusText(const QString& text)
{
    // The text is captured by value because the queued call may run after this method has
    // returned.
    onWindowThread([this, text] { m_text->setText(text); }, false);
}

void ProgressWindow::SetProgress(int position)
{
    onWindowThread([this, position] { m_bar->setValue(position); }, false);
}

void ProgressWindow::DisableCancel()
{
    onWindowThread([this] { m_cancel->setEnabled(false); }, false);
}

bool ProgressWindow::Message(const QString& text, const QString& caption, Icon icon, Buttons buttons, bool owned)
{
    bool ok = true;
    // Capturing by reference works only because the call waits: the locals live on the job's
    // stack, and `ok` must be set before it is returned.
    onWindowThread(
        [&] {
            QMessageBox box(boxIcon(icon), caption, text,
                            buttons == OkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                            owned ? this : nullptr);
            ok = box.exec() == QMessageBox::Ok;
        },
        true);
    return ok;
}

void ProgressWindow::End(int code)
{
    onWindowThread([this, code] { finish(code); }, false);
}
