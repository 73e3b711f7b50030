// Waits whose bound is a verdict: each answers whether what it waited for came, and a test
// asserts the answer (ASSERT_TRUE(WaitUntil(...))). QTest's QTRY_ macros do not do this inside a
// GoogleTest test: on a timeout they return from the test silently and it passes. The bounds
// guard against a hang on a busy machine; they never judge speed.
#pragma once

#include "WindowWait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace testwait {

// Lets the event loop run until done() holds; fails when the bound passes first.
template <class Done>
[[nodiscard]] ::testing::AssertionResult WaitUntil(Done&& done, int boundMs = kWindowWaitMs)
{
    const QDeadlineTimer deadline(boundMs);
    while (!done()) {
        if (deadline.hasExpired())
            return ::testing::AssertionFailure() << "what the test waited for did not come within " << boundMs << " ms";
        QTest::qWait(10);
    }
    return ::testing::AssertionSuccess();
}

// Whether the process ended within the bound; one that did not is killed, so no test leaves it
// behind, and the failure says what it wrote.
[[nodiscard]] inline ::testing::AssertionResult Ends(QProcess& process, int boundMs = kWindowWaitMs)
{
    if (process.state() == QProcess::NotRunning || process.waitForFinished(boundMs))
        return ::testing::AssertionSuccess();
    process.kill();
    process.waitForFinished(kWindowWaitMs);
    return ::testing::AssertionFailure() << process.program().toStdString() << " did not end within " << boundMs
                                         << " ms: " << process.readAllStandardError().toStdString();
}

// Answers the modal dialog that the next call opens (the first that `which` takes, when given):
// act runs on it once, from within the dialog's own loop. It looks for the dialog without a loop
// of its own, so that answers of dialogs that open one after another do not wait on each other;
// Answered() says, after the call, whether the dialog came.
class ModalDialogAnswer
{
public:
    explicit ModalDialogAnswer(std::function<void(QWidget*)> act, std::function<bool(QWidget*)> which = {})
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, act = std::move(act), which = std::move(which)] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || (which && !which(dialog)))
                return;
            m_poll.stop();
            m_answered = true;
            act(dialog);
        });
        m_poll.start(10);
    }
    ModalDialogAnswer(const ModalDialogAnswer&) = delete;
    ModalDialogAnswer& operator=(const ModalDialogAnswer&) = delete;

    [[nodiscard]] ::testing::AssertionResult Answered() const
    {
        if (m_answered)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no modal dialog came to be answered";
    }

private:
    QTimer m_poll;
    bool m_answered = false;
};

// Closes every modal dialog that comes up while it lives, so that a call expected to open none
// cannot wait for a person; NoneCame() is the verdict.
class NoModalDialog
{
public:
    NoModalDialog()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                m_titles << dialog->windowTitle();
                dialog->close();
            }
        });
        m_timer.start(10);
    }
    NoModalDialog(const NoModalDialog&) = delete;
    NoModalDialog& operator=(const NoModalDialog&) = delete;

    [[nodiscard]] ::testing::AssertionResult NoneCame() const
    {
        if (m_titles.isEmpty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "a modal dialog came: " << m_titles.join(u", ").toStdString();
    }

private:
    QTimer m_timer;
    QStringList m_titles;
};

} // namespace testwait
