// Waits whose bound is a verdict: each answers whether what it waited for came, and a test
// asserts the answer (ASSERT_TRUE(WaitUntil(...))). QTest's QTRY_ macros do not do this inside a
// GoogleTest test: on a timeout they return from the test silently and it passes. The bounds
// guard against a hang on a busy machine; they never judge speed.
#pragma once

#include "WindowWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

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

} // namespace testwait
