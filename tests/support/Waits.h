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

// Answers the modal dialog that the next call opens: act runs on it once it is up. A dialog that
// does not come within the bound is left alone, and Answered() says so after the call.
class ModalDialogAnswer
{
public:
    explicit ModalDialogAnswer(std::function<void(QWidget*)> act, int boundMs = kWindowWaitMs)
    {
        // The context ends the wait's timer with this object, should the call open no event loop.
        QTimer::singleShot(0, &m_context, [this, act = std::move(act), boundMs] {
            QWidget* dialog = nullptr;
            if (!WaitUntil([&dialog] { return (dialog = QApplication::activeModalWidget()) != nullptr; }, boundMs))
                return;
            m_answered = true;
            act(dialog);
        });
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
    QObject m_context;
    bool m_answered = false;
};

} // namespace testwait
