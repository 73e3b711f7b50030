// The kept file and the safe save: a save goes through a flushed "$CB"
// temporary file renamed over the target; a failure anywhere keeps the target.
#include "DocumentFixture.h"
#include "LibraryResourcesScope.h"

#include "elements/polyline/skPolyline.h"
#include "platform/classlib/Exceptions.h"
#include "platform/paths/FileErrorReason.h"
#include "platform/paths/ReplacingFile.h"

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace doctest;

namespace {

// A document whose replace step fails, as a full disk or a vanished folder would.
class FailingReplaceDoc : public CCorbelDoc
{
protected:
    bool MoveFileOver(platform::paths::ReplacingFile& file) override
    {
        // The temporary file is complete at this point.
        writtenSize = QFileInfo(file.TemporaryPath()).size();
        return false;
    }

public:
    qint64 writtenSize = -1;
};

skPolyline* line(double x)
{
    return new skPolyline(5, 0, 1, 0x0000FF, std::vector<skPoint>{{x, 0.0}, {x + 1000.0, 500.0}});
}

class SharedFileTest : public DocumentTest
{
};

TEST_F(SharedFileTest, SaveRenamesTheFlushedTemporaryFileOverTheTargetAndKeepsItBound)
{
    add(line(0.0));
    const QString target = path(QStringLiteral("plan.q3d"));
    ASSERT_TRUE(document->DoSave(target, true));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("plan.q3d")});
    EXPECT_TRUE(document->HasKeptFile());
    EXPECT_EQ(document->GetPathName(), target);
    EXPECT_FALSE(document->IsModified());

    // A second save to the bound file replaces it the same way.
    add(line(5000.0));
    ASSERT_TRUE(document->DoFileSave());
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("plan.q3d")});

    CCorbelDoc reader;
    application.document = &reader;
    ASSERT_TRUE(reader.OnOpenDocument(target));
    EXPECT_EQ(reader.GetPrimitiveList()->CountAlive(), 2);
    // The other document holds the file: this one has it read-only, and says so.
    EXPECT_TRUE(reader.IsReadOnly());
    EXPECT_TRUE(reader.GetTitle().endsWith(DocumentMessages::Text(DocumentMessages::ReadOnlySuffix)));
    EXPECT_EQ(host.messages.last(), DocumentMessages::Text(DocumentMessages::FileInUseReadOnly, target));
    application.document = document.get();
}

TEST_F(SharedFileTest, AFailureBetweenWritingAndReplacingKeepsTheTargetAndRemovesTheTemporaryFile)
{
    const QString target = path(QStringLiteral("plan.q3d"));
    add(line(0.0));
    ASSERT_TRUE(document->DoSave(target, true));
    const QByteArray original = fileBytes(target);
    document.reset();

    FailingReplaceDoc failing;
    application.document = &failing;
    ASSERT_TRUE(failing.OnOpenDocument(target));
    failing.GetPrimitiveList()->AddTail(line(9000.0));
    failing.SetModifiedFlag(true);
    host.messages.clear();

    EXPECT_FALSE(failing.DoFileSave());
    EXPECT_GT(failing.writtenSize, 0);
    EXPECT_EQ(fileBytes(target), original);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("plan.q3d")});
    EXPECT_EQ(host.messages, QStringList{DocumentMessages::Text(DocumentMessages::SaveFailed)});
    EXPECT_TRUE(failing.IsModified());
    // Still bound to the original, which still reads.
    EXPECT_TRUE(failing.HasKeptFile());
    ASSERT_TRUE(failing.OnOpenDocument(target));
    EXPECT_EQ(failing.GetPrimitiveList()->CountAlive(), 1);
}

// The file size limit stands in for a disk that fills up while the layout is being written.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

TEST_F(SharedFileTest, ADiskThatFillsWhileTheLayoutIsWrittenKeepsTheTargetAndRemovesTheTemporaryFile)
{
    const QString target = path(QStringLiteral("plan.q3d"));
    add(line(0.0));
    ASSERT_TRUE(document->DoSave(target, true));
    const QByteArray original = fileBytes(target);
    // Enough objects that either format passes the limit: the current one in the middle of its image.
    for (int i = 1; i < 400; ++i)
        add(line(i * 2000.0));
    for (std::int32_t selector : {SaveFormatCurrent, SaveFormatVersion18}) {
        document->SetSaveFormatSelector(selector);
        document->SetModifiedFlag(true);
        host.messages.clear();
        {
            const FileSizeLimit limit(4096);
            EXPECT_FALSE(document->DoFileSave()) << selector;
        }
        ASSERT_EQ(host.messages.size(), 1) << selector;
        EXPECT_TRUE(host.messages[0].startsWith(DocumentMessages::Text(DocumentMessages::SaveFailed))) << selector;
        EXPECT_TRUE(document->IsModified()) << selector;
        EXPECT_EQ(fileBytes(target), original) << selector;
        EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("plan.q3d")}) << selector;
    }
    // Without the limit the same layout saves and reads back whole.
    document->SetSaveFormatSelector(SaveFormatCurrent);
    ASSERT_TRUE(document->DoFileSave());
    CCorbelDoc reader;
    application.document = &reader;
    ASSERT_TRUE(reader.OnOpenDocument(target));
    EXPECT_EQ(reader.GetPrimitiveList()->CountAlive(), 400);
    application.document = document.get();
}

// A drawing object that cannot be written, as a door whose catalogue entry is gone.
class UnwritableLine : public skPolyline
{
public:
    UnwritableLine() : skPolyline(5, 0, 1, 0, std::vector<skPoint>{{0.0, 0.0}, {1000.0, 0.0}}) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            throw CInvalidArgException();
        skPolyline::Serialize(ar);
    }
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override
    {
        if (save)
            throw CInvalidArgException();
        return skPolyline::LoadSaveOle(storage, save, index);
    }
};

TEST_F(SharedFileTest, ASaveWhoseWritingThrowsSaysWhyAndKeepsTheLayoutModifiedAndTheTarget)
{
    const QString target = path(QStringLiteral("plan.q3d"));
    add(line(0.0));
    ASSERT_TRUE(document->DoSave(target, true));
    const QByteArray original = fileBytes(target);
    add(new UnwritableLine);
    // The version-18 save writes copies of the objects, which this stand-in does not make throw.
    for (std::int32_t selector : {SaveFormatCurrent}) {
        document->SetSaveFormatSelector(selector);
        document->SetModifiedFlag(true);
        host.messages.clear();
        EXPECT_FALSE(document->DoFileSave()) << selector;
        ASSERT_EQ(host.messages.size(), 1) << selector;
        EXPECT_TRUE(host.messages[0].startsWith(DocumentMessages::Text(DocumentMessages::SaveFailed))) << selector;
        // The message goes on to say why.
        EXPECT_GT(host.messages[0].size(), DocumentMessages::Text(DocumentMessages::SaveFailed).size())
            << host.messages[0].toStdString();
        EXPECT_TRUE(document->IsModified()) << selector;
        EXPECT_EQ(fileBytes(target), original) << selector;
        EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("plan.q3d")}) << selector;
    }
    document->SetSaveFormatSelector(SaveFormatCurrent);
}

TEST_F(SharedFileTest, APluginTakingTheTemporaryFileOverLeavesTheTargetUntouched)
{
    const QString target = path(QStringLiteral("plan.q3d"));
    host.takeOverTempFile = true;
    ASSERT_TRUE(document->DoSave(target, false));
    const QStringList entries = folderEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries[0].startsWith(QStringLiteral("$CB")) && entries[0].endsWith(QStringLiteral(".tmp")));
    EXPECT_FALSE(QFileInfo::exists(target));
    // While the program runs, a later save beside it leaves the plug-in's file alone.
    host.takeOverTempFile = false;
    ASSERT_TRUE(document->DoSave(path(QStringLiteral("other.q3d")), false));
    EXPECT_TRUE(folderEntries().contains(entries[0]));
}

TEST_F(SharedFileTest, ASaveKeepsTheFilesModeWritesThroughItsLinkAndClearsWhatAKilledSaveLeft)
{
    QDir(path(QString())).mkdir(QStringLiteral("real"));
    const QString real = path(QStringLiteral("real/plan.q3d"));
    const QString link = path(QStringLiteral("link.q3d"));
    add(line(0.0));
    ASSERT_TRUE(document->DoSave(real, false));
    document->CloseKeptFile();
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("real/plan.q3d"), link));
    // What a save killed midway leaves: its temporary file, which no living program holds.
    const QString killed = path(QStringLiteral("real/$CB0DEAD00.tmp"));
    WriteFile(killed, QByteArray(4096, 'x'));

    ASSERT_TRUE(document->OnOpenDocument(link));
    add(line(5000.0));
    ASSERT_TRUE(document->DoFileSave()) << host.messages.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link was replaced by a copy";
    struct stat saved{};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &saved), 0);
    EXPECT_EQ(saved.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(path(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.q3d")});
    CCorbelDoc reader;
    application.document = &reader;
    ASSERT_TRUE(reader.OnOpenDocument(real));
    EXPECT_EQ(reader.GetPrimitiveList()->CountAlive(), 2);
    application.document = document.get();
}

// A target the system refuses is reported with its reason under the file's name: a missing folder,
// a file where a folder should be, a full disk. A full disk reads the same however it is met.
TEST_F(SharedFileTest, ATargetThatCannotBeWrittenIsReportedWithTheReason)
{
    add(line(0.0));
    WriteFile(path(QStringLiteral("file")), "x");
    const std::pair<QString, int> cases[] = {
        {path(QStringLiteral("missing/plan.q3d")), ENOENT},
        {path(QStringLiteral("file/plan.q3d")), ENOTDIR},
    };
    for (const auto& [target, error] : cases) {
        EXPECT_FALSE(document->DoSave(target, true));
        EXPECT_EQ(host.messages.last(), DocumentMessages::Text(DocumentMessages::CannotCreateFile, target) + u'\n'
                                            + platform::paths::FileErrorReason(error));
        EXPECT_TRUE(document->GetPathName().isEmpty());
    }
    // The texts of the resource library, where a full disk's reason is one of them.
    LibraryResourcesScope texts;
    if (!texts.Load())
        GTEST_SKIP() << "no resource library in this tree";
    host.messages.clear();
    EXPECT_FALSE(document->DoSave(QStringLiteral("/dev/full"), true));
    ASSERT_FALSE(host.messages.isEmpty());
    EXPECT_TRUE(host.messages.last().contains(platform::paths::FileErrorReason(ENOSPC))) << host.messages.last().toStdString();
    // What the archive throws is worded by the same reasons as the system's errors.
    const std::pair<CFileException::Cause, const char16_t*> thrown[] = {
        {CFileException::diskFull, u"ディスクの空き容量が足りません"},
        {CFileException::accessDenied, u"書き込む権限がありません"},
        {CFileException::fileNotFound, u"フォルダまたはファイルが見つかりません"},
        {CFileException::hardIO, u"ディスクの読み書きに失敗しました"},
    };
    for (const auto& [cause, reason] : thrown)
        EXPECT_EQ(DocumentMessages::FailureReason(CFileException(cause)), QString::fromUtf16(reason)) << int(cause);
}

TEST_F(SharedFileTest, SavingOverAFileAnotherDocumentHoldsIsRefused)
{
    const QString target = path(QStringLiteral("plan.q3d"));
    ASSERT_TRUE(document->DoSave(target, true));
    CCorbelDoc other;
    application.document = &other;
    EXPECT_FALSE(other.DoSave(target, true));
    EXPECT_EQ(host.messages.last(), DocumentMessages::Text(DocumentMessages::FileOpenOrReadOnly, target));
    application.document = document.get();
}

} // namespace
