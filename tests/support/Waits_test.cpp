// The shared waits fail when what they wait for never comes, and a process that does not end is
// not left running.
#include "support/Waits.h"

#include <QDialog>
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

// Answers wait for their own dialog, also when one dialog opens after another; an answer whose
// dialog never came says so.
TEST(Waits, ADialogIsAnsweredByTheAnswerThatTakesItAndAMissingOneIsAFailure)
{
    QDialog first, second;
    first.setWindowTitle(QStringLiteral("first"));
    second.setWindowTitle(QStringLiteral("second"));
    const auto titled = [](const char* title) {
        return [title](QWidget* dialog) { return dialog->windowTitle() == QLatin1String(title); };
    };
    const auto accept = [](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); };
    const testwait::ModalDialogAnswer secondAnswer(accept, titled("second"));
    const testwait::ModalDialogAnswer firstAnswer([&](QWidget* dialog) {
        accept(dialog);
        EXPECT_EQ(second.exec(), QDialog::Accepted);
    }, titled("first"));
    const testwait::ModalDialogAnswer never(accept, titled("third"));
    EXPECT_EQ(first.exec(), QDialog::Accepted);
    EXPECT_TRUE(firstAnswer.Answered());
    EXPECT_TRUE(secondAnswer.Answered());
    EXPECT_FALSE(never.Answered());
}

TEST(Waits, ACallThatOpensAModalDialogIsNoticed)
{
    QDialog unexpected;
    const testwait::NoModalDialog none;
    EXPECT_EQ(unexpected.exec(), QDialog::Rejected);
    EXPECT_FALSE(none.NoneCame());
}
