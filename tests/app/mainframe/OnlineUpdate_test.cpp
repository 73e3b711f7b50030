// The online update's workers: which updater programs run with which arguments, the combined
// result of the automatic check, and updaters that are not installed; results arrive on the
// user-interface thread through the frame's worker link.
#include "app/mainframe/OnlineUpdate.h"
#include "app/mainframe/WorkerLink.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace {

// A program folder with the updaters that a case installs, and a runner that answers each
// program's exit code from a table (nothing for a program that cannot start).
struct Updaters {
    QTemporaryDir folder;
    std::map<QString, std::optional<int>> exitCodes;
    std::mutex lock;
    QStringList runs;

    void Install(const char* name)
    {
        QFile file(QDir(folder.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    OnlineUpdate::Runner Runner()
    {
        return [this](const QString& program, const QStringList& arguments, const QString& workingFolder) {
            std::lock_guard guard(lock);
            EXPECT_EQ(workingFolder, folder.path());
            const QString name = QFileInfo(program).fileName();
            runs << name + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
            const auto it = exitCodes.find(name);
            return it == exitCodes.end() ? std::optional<int>() : it->second;
        };
    }
};

} // namespace

TEST(OnlineUpdate, CheckRunsBothUpdatersAndReportsTheirExitCodesCombined)
{
    struct Case {
        std::optional<int> updaterUpdate, check;
        int result;
    };
    // Bit by bit OR; a check whose exit code cannot be read counts as still active (259).
    for (const Case& c : {Case{0, 1, 1}, Case{2, 1, 3}, Case{0, std::nullopt, 259}}) {
        Updaters u;
        u.Install(OnlineUpdate::kUpdaterUpdater);
        u.exitCodes = {{QStringLiteral("KvUDUD"), c.updaterUpdate}, {QStringLiteral("KvAutoUD"), c.check}};
        FrameWorkerLink link;
        QSignalSpy finished(&link, &FrameWorkerLink::updateCheckFinished);
        {
            OnlineUpdate update(link, u.folder.path(), u.Runner());
            update.StartCheck();
        } // the workers have ended
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished[0][0].toInt(), c.result);
        EXPECT_EQ(u.runs, QStringList({QStringLiteral("KvUDUD -U UPDATERUPDATE"), QStringLiteral("KvAutoUD -M CHECKONLY")}));
    }
}

TEST(OnlineUpdate, CheckWithoutTheUpdaterUpdaterEndsQuietly)
{
    Updaters u;
    FrameWorkerLink link;
    QSignalSpy finished(&link, &FrameWorkerLink::updateCheckFinished);
    {
        OnlineUpdate update(link, u.folder.path(), u.Runner());
        update.StartCheck();
    }
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(u.runs.isEmpty());
}

TEST(OnlineUpdate, UserCommandsRunTheUpdaterOrSayItIsNotInstalled)
{
    Updaters u;
    FrameWorkerLink link;
    QSignalSpy missing(&link, &FrameWorkerLink::updaterMissing);
    QSignalSpy finished(&link, &FrameWorkerLink::updaterFinished);
    {
        OnlineUpdate update(link, u.folder.path(), u.Runner());
        update.RunUpdater(QStringLiteral("-M MANUAL"), true);
    }
    ASSERT_EQ(missing.size(), 1);
    EXPECT_TRUE(missing[0][0].toString().endsWith(QStringLiteral("/KvAutoUD")));
    EXPECT_TRUE(u.runs.isEmpty());

    u.Install(OnlineUpdate::kUpdater);
    u.exitCodes[QStringLiteral("KvAutoUD")] = 0;
    {
        OnlineUpdate update(link, u.folder.path(), u.Runner());
        update.RunUpdater(QStringLiteral("-M SETTING"), true);
    }
    EXPECT_EQ(missing.size(), 1);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].toInt(), 0);
    EXPECT_EQ(u.runs, QStringList{QStringLiteral("KvAutoUD -M SETTING")});
}

TEST(OnlineUpdate, TheRealRunnerReportsAProgramThatCannotStart)
{
    QTemporaryDir folder;
    EXPECT_FALSE(OnlineUpdate::RunAndWait(QDir(folder.path()).filePath(QStringLiteral("KvAutoUD")), {}, folder.path()));
    EXPECT_EQ(OnlineUpdate::RunAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")},
                                       folder.path()),
              3);
}
