// The shared waits fail when what they wait for never comes, and a process that does not end is
// not left running.
#include "support/Waits.h"

#include <QProcess>

TEST(Waits, AWaitThatNeverEndsIsAFailure)
{
    EXPECT_FALSE(testwait::WaitUntil([] { return false; }, 0));
    int polls = 0;
    EXPECT_TRUE(testwait::WaitUntil([&polls] { return ++polls == 3; }));
}

TEST(Waits, AProcessThatDoesNotEndIsAFailureAndIsKilled)
{
    QProcess sleeper;
    sleeper.start(QStringLiteral("/bin/sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(sleeper.waitForStarted(kWindowWaitMs));
    EXPECT_FALSE(testwait::Ends(sleeper, 0));
    EXPECT_EQ(sleeper.state(), QProcess::NotRunning);

    QProcess quick;
    quick.start(QStringLiteral("/bin/true"), {});
    EXPECT_TRUE(testwait::Ends(quick));
    EXPECT_EQ(quick.exitCode(), 0);
}
