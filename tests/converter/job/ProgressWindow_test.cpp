// The progress window: it runs the job on a thread of its own, shows what the job tells it,
// cancels by the job's stop flag, and closes only once the job has ended.
#include "converter/job/ProgressWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

TEST(ProgressWindow, ShowsTheJobsTextAndProgressAndKeepsTheNameAfterASuccess)
{
    QWidget owner;
    owner.show();
    UploadJob job;
    job.registrant = QStringLiteral("nick");
    QStringList kept;
    bool ownerEnabledDuring = true;
    QString textSeen;
    int progressSeen = -1;
    ProgressWindow::ShowProgressWindow(
        &owner, QStringLiteral("Quillet"), job,
        [&](UploadJob&, JobWindow& window) {
            window.SetStatusText(QStringLiteral("圧縮しています..."));
            window.SetProgress(42);
            // Looked at from the window's thread, after what the job sent was shown.
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    ownerEnabledDuring = owner.isEnabled();
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* p = qobject_cast<ProgressWindow*>(w)) {
                            textSeen = p->statusText()->text();
                            progressSeen = p->progressBar()->value();
                        }
                },
                Qt::BlockingQueuedConnection);
            window.End(0);
        },
        [&](const QString& name) { kept << name; });
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(textSeen, QStringLiteral("圧縮しています..."));
    EXPECT_EQ(progressSeen, 42);
    EXPECT_EQ(kept, QStringList{"nick"});
}

TEST(ProgressWindow, CancelGreysTheButtonAndWaitsForTheJobsEnd)
{
    UploadJob job;
    QStringList kept;
    std::atomic<bool> cancelled{false};
    QString textAfterCancel;
    bool buttonEnabled = true;
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<ProgressWindow*>(w)) {
                p->cancelButton()->click();
                textAfterCancel = p->statusText()->text();
                buttonEnabled = p->cancelButton()->isEnabled();
            }
    });
    ProgressWindow::ShowProgressWindow(
        nullptr, QStringLiteral("Quillet"), job,
        [&](UploadJob& j, JobWindow& window) {
            while (!j.stop.IsSet())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            cancelled = true;
            // Still up after the cancel: the window closes on the end the job reports.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            window.End(1);
        },
        [&](const QString& name) { kept << name; });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(textAfterCancel, QStringLiteral("キャンセルしています..."));
    EXPECT_FALSE(buttonEnabled);
    EXPECT_TRUE(kept.isEmpty());  // an end with 1 keeps no name
}
