// The window a conversion and upload run in: it starts the job on a thread of its own, shows
// its status text and progress, offers to cancel, and closes once the job has ended and its
// thread is joined. The owner takes no input meanwhile.
#pragma once

#include "converter/job/Converter.h"
#include "converter/job/JobWindow.h"

#include <QDialog>

#include <functional>
#include <thread>

class QLabel;
class QProgressBar;
class QPushButton;

class ProgressWindow : public QDialog, public JobWindow {
    Q_OBJECT
public:
    // What runs on the job's thread; the conversion job by default.
    using Routine = std::function<void(UploadJob& job, JobWindow& window)>;
    // Keeps the registrant's name after a run that ended well.
    using KeepRegistrant = std::function<void(const QString& name)>;

    ProgressWindow(QWidget* owner, const QString& caption, UploadJob& job, Routine routine, KeepRegistrant keep);
    ~ProgressWindow() override;

    // Runs the window modally over the owner until the job has ended. 0.
    static int ShowProgressWindow(QWidget* owner, const QString& caption, UploadJob& job, Routine routine,
                                  KeepRegistrant keep);

    // The conversion job of the upload, the registrant's name kept after a good run. 0.
    static int RunUploadJob(QWidget* owner, const QString& caption, UploadJob& job);

    // JobWindow, from the job's thread.
    void SetStatusText(const QString& text) override;
    void SetProgress(int position) override;
    void DisableCancel() override;
    bool Message(const QString& text, const QString& caption, Icon icon, Buttons buttons, bool owned) override;
    void End(int code) override;

    QLabel* statusText() const { return m_text; }
    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;  // neither Escape nor the close box ends a running job

private:
    void cancel();
    void finish(int code);
    template <class F>
    void onWindowThread(F&& f, bool wait);

    UploadJob& m_job;
    Routine m_routine;
    KeepRegistrant m_keep;
    std::thread m_worker;
    bool m_started = false;
    QLabel* m_text = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};
