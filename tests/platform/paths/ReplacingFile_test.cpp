/*
 * Checks saves that write a temporary file beside the target and put it in the target's place at
 * the commit, so that an abandoned or killed write leaves the old contents. WriteFileReplacing
 * does it all in one call, while ReplacingFile splits it into Open, writing through File and
 * Commit. The tests judge by what is on the disk: the target's bytes and mode, and which entries
 * the folder still has. The journal of folders with pending saves is shared by the whole process,
 * so the test that sets it also resets it.
 */
#include "platform/paths/ReplacingFile.h"

#include "platform/paths/FileErrorReason.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::paths::ReplacingFile;
using platform::paths::WriteFileReplacing;

namespace {

// Gives "<missing>" for a file that cannot be opened, so that a lost target is not taken for an
// empty one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(ReplacingFile, ReplacesTheTargetAndLeavesNoTemporaryFile)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("table.csv"));
    ASSERT_TRUE(WriteFileReplacing(target, "old"));
    // The first save creates the target, this one has to replace it.
    ASSERT_TRUE(WriteFileReplacing(target, "new bytes"));
    EXPECT_EQ(ReadAll(target), "new bytes");
    // Hidden files are listed too, or a leftover whose name starts with a dot would go unnoticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("table.csv")});
}

TEST(ReplacingFile, AnUncommittedWriteLeavesTheTargetAsItWas)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("table.csv"));
    ASSERT_TRUE(WriteFileReplacing(target, "kept"));
    {
        // The block ends this writer without a Commit, so its destructor has to drop the temporary
        // file.
        ReplacingFile file(target);
        ASSERT_TRUE(file.Open());
        file.File().write("half");
        EXPECT_EQ(ReadAll(target), "kept");
    }
    EXPECT_EQ(ReadAll(target), "kept");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The reason is the string table's for the system's error, never the system's English.
TEST(ReplacingFile, AFolderThatCannotBeWrittenIsReportedWithAReason)
{
    // The first case fails when the file is opened. /dev/full can be opened but fails writes with
    // ENOSPC, which stands for a full disk without filling one.
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("/nonexistent-folder/x/table.csv"), ENOENT},
        {QStringLiteral("/dev/full"), ENOSPC}, // the flush fails
    };
    for (const auto& [target, reason] : cases) {
        QString error;
        EXPECT_FALSE(WriteFileReplacing(target, "x", &error)) << target.toStdString();
        EXPECT_EQ(error, platform::paths::FileErrorReason(reason)) << target.toStdString();
    }
}

namespace {

// QDir::System adds links that lead nowhere and special files to the list, and the order by name
// lets a test compare it as a whole.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The permission bits as stored (what Qt calls the user's permissions follow who asks).
unsigned ModeOf(const QString& path)
{
    // A failed stat gives ~0u, which no mode masked with 0777 can equal.
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : ~0u;
}

// A writer in a child process that has begun its temporary file and is killed before it ends.
void KillAWriterMidway(const QString& target)
{
    // The pipe tells the parent when the child's temporary file is there. After that the child
    // sleeps in pause, so the kill comes before its destructor could run.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ReplacingFile file(target);
        if (file.Open()) {
            // 65536 bytes, flushed before the signal, so the killed writer leaves a file with
            // contents and not just a name.
            file.File().write(QByteArray(1 << 16, 'x'));
            file.File().flush();
            (void)!::write(ready[1], "1", 1);
        }
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the child's byte arrives; a kill before that could find no temporary file yet.
    EXPECT_EQ(::read(ready[0], &byte, 1), 1) << "the writer did not begin";
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    // SIGKILL cannot be caught, so no clean-up runs in the child. Waiting for it makes sure that
    // the process is gone before a sweep asks whether the writer still lives.
    int status = 0;
    ::waitpid(child, &status, 0);
}

} // namespace

// A save must go to the file at the end of the links and leave the links themselves alone. A plain
// rename onto the link's name would put a regular file there, and a new file would come with its
// own mode.
TEST(ReplacingFile, TheSavedFileKeepsItsModeAndALinkIsWrittenThrough)
{
    QTemporaryDir folder;
    const QString real = folder.filePath(QStringLiteral("real/plan.q3d"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("real")));
    ASSERT_TRUE(WriteFileReplacing(real, "old"));
    // 0600 is narrower than the mode a new file usually gets, so a mode that was not carried over
    // shows.
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0600), 0);
    // The link texts are relative and count from the folder of the link: chain.q3d leads to
    // link.q3d, and that to real/plan.q3d.
    ASSERT_EQ(::symlink("real/plan.q3d", QFile::encodeName(folder.filePath(QStringLiteral("link.q3d"))).constData()), 0);
    ASSERT_EQ(::symlink("link.q3d", QFile::encodeName(folder.filePath(QStringLiteral("chain.q3d"))).constData()), 0);

    // Each pass writes its own name as the contents, so bytes left from the pass before cannot
    // satisfy the check.
    for (const char* name : {"real/plan.q3d", "link.q3d", "chain.q3d"}) {
        const QString target = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(WriteFileReplacing(target, name)) << name;
        EXPECT_EQ(ReadAll(real), name);
        EXPECT_EQ(ModeOf(real), 0600u) << name;
        // The temporary file belongs in the folder of the real file, so that is where a leftover
        // would be.
        EXPECT_EQ(Entries(folder.filePath(QStringLiteral("real"))), QStringList{QStringLiteral("plan.q3d")}) << name;
    }
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("link.q3d"))).isSymLink());
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("chain.q3d"))).isSymLink());

    // A link that names itself is refused, and nothing is written.
    ASSERT_EQ(::symlink("loop.q3d", QFile::encodeName(folder.filePath(QStringLiteral("loop.q3d"))).constData()), 0);
    // Following the loop would not end, so the save has to give up with a reason.
    QString error;
    EXPECT_FALSE(WriteFileReplacing(folder.filePath(QStringLiteral("loop.q3d")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

// A leftover may be removed when its writer is dead, but not while the writer lives. Both kinds
// lie in one folder here, and two sweeps are tried on them: the one a save makes in its target's
// folder, and the one at the start of the program, which goes through the folders in the journal.
TEST(ReplacingFile, AKilledWritersTemporaryFileGoesAtTheNextSaveOrStartButALivingWritersStays)
{
    QTemporaryDir home;
    QTemporaryDir folder;
    const QString journal = home.filePath(QStringLiteral("state/pending-saves"));
    platform::paths::SetSaveJournal(journal);
    const QString target = folder.filePath(QStringLiteral("table.csv"));
    ASSERT_TRUE(WriteFileReplacing(target, "kept"));

    // Stays open through both passes of the loop, so each sweep has a file that it must spare.
    ReplacingFile living(folder.filePath(QStringLiteral("other.csv")));
    ASSERT_TRUE(living.Open());
    living.File().write("still being written");

    enum Sweep { NextSave, NextStart };
    for (const Sweep sweep : {NextSave, NextStart}) {
        KillAWriterMidway(target);
        // The three are table.csv, the living writer's temporary file and the killed writer's.
        ASSERT_EQ(Entries(folder.path()).size(), 3u) << "the killed writer left no temporary file to find";
        EXPECT_EQ(ReadAll(target), "kept");
        if (sweep == NextSave) {
            ASSERT_TRUE(WriteFileReplacing(target, "kept"));
        } else {
            platform::paths::RemoveStaleTemporariesOfPastSaves();
        }
        // The last part of the temporary path is its file name. The list is sorted, and that name
        // is expected before table.csv.
        EXPECT_EQ(Entries(folder.path()), (QStringList{living.TemporaryPath().section(u'/', -1), QStringLiteral("table.csv")}))
            << (sweep == NextSave ? "next save" : "next start");
    }
    // The folder stays listed while a writer in it lives, and leaves the list once it is clean.
    EXPECT_TRUE(ReadAll(journal).contains(QFile::encodeName(folder.path())));
    // The commit takes away the last temporary file, so the next sweep finds the folder clean and
    // can drop it from the journal.
    ASSERT_TRUE(living.Commit());
    platform::paths::RemoveStaleTemporariesOfPastSaves();
    // Empty and not "<missing>": the journal file stays when its last folder leaves it.
    EXPECT_EQ(ReadAll(journal), "");
    platform::paths::SetSaveJournal({});
}

// HandOver gives up the writer's claim, so its destructor leaves the file to whoever got the path.
// The save that follows sweeps the same folder and must spare the file too, since the process that
// made it still runs.
TEST(ReplacingFile, AHandedOverTemporaryFileOutlivesTheWriterWhileTheProgramRuns)
{
    QTemporaryDir folder;
    QString handed;
    {
        ReplacingFile file(folder.filePath(QStringLiteral("plan.q3d")), QStringLiteral("$CB"));
        ASSERT_TRUE(file.Open());
        file.File().write("for a plug-in");
        // Closing first brings the buffered bytes to the disk, where a reader of the path needs
        // them.
        file.File().close();
        handed = file.TemporaryPath();
        file.HandOver();
    }
    ASSERT_TRUE(WriteFileReplacing(folder.filePath(QStringLiteral("plan.q3d")), "saved"));
    EXPECT_EQ(ReadAll(handed), "for a plug-in");
}

TEST(ReplacingFile, AWriterThatReplacesATemporaryFileByItsPathWritesItInPlace)
{
    // As the part model library does with the copy a block edit gives it, once per block.
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("chair.m3d"));
    ASSERT_TRUE(WriteFileReplacing(target, "old"));
    // A file the user keeps read-only still takes the edit, and stays read-only.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0440), 0);
    ReplacingFile copy(target);
    ASSERT_TRUE(copy.Open());
    // Closed before others write by the path, so no buffered bytes of this handle can land on top
    // of theirs. Commit works without the open handle.
    copy.File().close();
    // The path names a temporary file that a living writer still holds, so the bytes go into that
    // very file and Commit finds them there.
    ASSERT_TRUE(WriteFileReplacing(copy.TemporaryPath(), "first block"));
    ASSERT_TRUE(WriteFileReplacing(copy.TemporaryPath(), "second block"));
    // The target and the copy: the two writes left no temporary file of their own.
    EXPECT_EQ(Entries(folder.path()).size(), 2u);
    ASSERT_TRUE(copy.Commit()) << copy.ErrorString().toStdString();
    EXPECT_EQ(ReadAll(target), "second block");
    // Replacing a file takes write permission on its folder, not on the file, so a read-only
    // target can be saved and keep its mode.
    EXPECT_EQ(ModeOf(target), 0440u);
    EXPECT_EQ(Entries(folder.path()), QStringList{QStringLiteral("chair.m3d")});
}

// The descriptor goes whether it is the last hold on a file no name reaches (closed on a thread of
// its own, which the test waits for by its outcome alone) or not.
TEST(ReplacingFile, CloseReleasingClosesTheDescriptor)
{
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("kept.bin")));
    // O_CREAT makes the file again after a case has unlinked it, so the cases can share one path.
    const auto open = [&] {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
        EXPECT_GE(fd, 0);
        return fd;
    };
    // F_GETFD changes nothing and fails with EBADF on a number that is not open. The answer holds
    // as long as no other thread opens something that gets the same number.
    const auto closed = [](int fd) { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; };

    const int linked = open();
    ASSERT_EQ(::write(linked, "bytes", 5), 5);
    platform::paths::CloseReleasing(linked);
    EXPECT_TRUE(closed(linked));

    // The bytes of the case before are still in the file, so it is cut to nothing first: its last
    // hold then has no contents to release.
    const int emptyUnlinked = open();
    ASSERT_EQ(::ftruncate(emptyUnlinked, 0), 0);
    ASSERT_EQ(::unlink(path.constData()), 0);
    platform::paths::CloseReleasing(emptyUnlinked);
    EXPECT_TRUE(closed(emptyUnlinked));

    // One megabyte with no name left, so closing this descriptor frees the file's space. That is
    // the case handed to another thread.
    const int unlinked = open();
    ASSERT_EQ(::ftruncate(unlinked, 1 << 20), 0);
    ASSERT_EQ(::unlink(path.constData()), 0);
    platform::paths::CloseReleasing(unlinked);
    while (!closed(unlinked))
        std::this_thread::yield();

    // No descriptor at all, as after a failed open, must be accepted.
    platform::paths::CloseReleasing(-1);
}
