/*
 * Checks what becomes of a downloaded file on its way into the extraction folder. Archives are
 * built in memory with lhatest::Writer, some are then damaged byte by byte, and save() puts them
 * beside the extraction folder, so a file landing in the wrong place shows up in a listing.
 * UnpackArchive is tested for what it writes, counts and reports in Unpacked; StoreDownload takes
 * a single part or an archive and also removes the download. Tests that compare texts from the
 * resource library use a derived fixture, which skips them when the library cannot be loaded.
 */
#include "app/services/DownloadedParts.h"
#include "platform/lha/LhaTestWriter.h"
#include "document/LibraryResourcesScope.h"
#include "support/UsersFileWriting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

using namespace DownloadedParts;

namespace {

// The marker text lets a comparison tell a file that is absent from one that is empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every entry of the folder, hidden ones too, sorted.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Rewrites the first member's header: its method and the length it declares once unpacked.
QByteArray withFirstHeader(QByteArray archive, const char* method, quint32 size)
{
    // The method is five characters from offset 2, such as "-lh5-", so the replacement must be
    // five long too or the later fields would shift.
    archive.replace(2, 5, method);
    // The length is stored from offset 11 with the lowest byte first: 41 becomes 29 00 00 00 in
    // hexadecimal. The packed data stay as they were, so the header no longer agrees with them.
    for (int i = 0; i < 4; ++i)
        archive[11 + i] = char((size >> (8 * i)) & 0xFF);
    return archive;
}

class DownloadedPartsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath("extr"));
        extract = dir.filePath("extr");
    }
    // The check is an EXPECT because the ASSERT macros can only be used in functions returning
    // void.
    QString save(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

    QTemporaryDir dir;
    QString extract;
};

// The program's own texts, from the resource library.
class DownloadedPartsTextsTest : public DownloadedPartsTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run as well, since it creates the extraction folder and fills in
        // its path.
        DownloadedPartsTest::SetUp();
        if (!resources.Load())
            GTEST_SKIP() << "libRes.so is not built in this tree";
    }

    doctest::LibraryResourcesScope resources;
};

TEST_F(DownloadedPartsTest, MembersAreWrittenUnderTheirPlainNamesOnly)
{
    lhatest::Writer w;
    // Only the last part of each path is used, so "../../escape.m3d" becomes escape.m3d. The
    // folder, the link and the character device (mode 020644) are passed over without a problem
    // being reported.
    w.folder("Parts")
        .file("Parts/desk.m3d", "desk")
        .file("../../escape.m3d", "up")
        .file("/etc/rooted.m3d", "root")
        .file("notes.txt", "text")
        .file("Parts/..", "dots")
        .file("bad\x01name.m3d", "control")
        .link("Parts/link.m3d", "/etc/passwd")
        .special("device.m3d", 020644);
    Unpacked unpacked;
    ASSERT_TRUE(UnpackArchive(save("parts.lzh", w.bytes()), extract, unpacked)) << unpacked.problems.join('\n').toStdString();
    EXPECT_EQ(entries(extract), QStringList({"desk.m3d", "escape.m3d", "notes.txt", "rooted.m3d"}));
    // Four files are written but notes.txt is not a part, which leaves three to count.
    EXPECT_EQ(unpacked.partFiles, 3);
    EXPECT_EQ(readFile(extract + "/escape.m3d"), "up");
    EXPECT_EQ(unpacked.problems.size(), 2); // ".." and the control character
    // Nothing landed beside the extraction folder.
    EXPECT_EQ(entries(dir.path()), QStringList({"extr", "parts.lzh"}));
}

TEST_F(DownloadedPartsTest, AMemberFailingItsCrcIsNotKept)
{
    lhatest::Writer w;
    w.file("good.m3d", "good content").file("bad.m3d", "bad content");
    QByteArray bytes = w.bytes();
    // Changing one content byte leaves the recorded CRC and all lengths as they were, so only the
    // CRC check can notice it.
    bytes[bytes.lastIndexOf("bad content")] = 'B';
    Unpacked unpacked;
    // One damaged member does not fail the archive: the result is still true, and the loss is told
    // in the problems.
    ASSERT_TRUE(UnpackArchive(save("a.lzh", bytes), extract, unpacked));
    EXPECT_EQ(entries(extract), QStringList({"good.m3d"}));
    ASSERT_EQ(unpacked.problems.size(), 1);
    EXPECT_TRUE(unpacked.problems.first().startsWith("bad.m3d")) << unpacked.problems.first().toStdString();
}

// Archives refused as a whole leave the extraction folder exactly as it was, a same-named file
// included.
TEST_F(DownloadedPartsTest, RefusedArchivesChangeNothing)
{
    ASSERT_TRUE(writeFile(extract + "/desk.m3d", "kept"));
    lhatest::Writer one;
    // The member has the same name as the file already in the folder, so a refusal that came after
    // writing would show as changed content.
    one.file("desk.m3d", QByteArray(40, 'x'));
    lhatest::Writer many;
    for (int i = 0; i < 5; ++i)
        many.file(QByteArray("p") + QByteArray::number(i) + ".m3d", "p");
    lhatest::Writer noPart;
    noPart.file("readme.txt", "no part here");
    // Five members against a bound of four go just one over it.
    Limits fewMembers;
    fewMembers.maxMembers = 4;
    const QByteArray whole = one.bytes();

    struct Case
    {
        const char* what;
        QByteArray archive;
        Limits limits;
        const char* problem;
    };
    // The 40-byte member is declared as 41 bytes while marked as stored, where both lengths must
    // agree. The declared 70000 bytes exceed the 65536 allowed for one member. Dropping the last
    // 10 bytes cuts into the content itself.
    const Case cases[] = {
        // A compressed member declaring gigabytes from a few packed bytes: refused before any
        // byte is unpacked.
        {"bomb", withFirstHeader(whole, "-lh5-", 0xFFFFFFF0u), {}, "見合いません"},
        {"stored length differs", withFirstHeader(whole, "-lh0-", 41), {}, "見合いません"},
        {"beyond the bound", withFirstHeader(whole, "-lh5-", 70000), Limits{65536, 1 << 30, 10000, 1 << 20}, "大きすぎます"},
        {"too many members", many.bytes(), fewMembers, "多すぎます"},
        {"cut short", whole.left(whole.size() - 10), {}, ""},
        {"no part file", noPart.bytes(), {}, "パーツファイルがありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unpacked unpacked;
        EXPECT_FALSE(UnpackArchive(save("hostile.lzh", c.archive), extract, unpacked, c.limits));
        ASSERT_FALSE(unpacked.problems.isEmpty());
        EXPECT_TRUE(unpacked.problems.join('\n').contains(QString::fromUtf8(c.problem))) << unpacked.problems.join('\n').toStdString();
        EXPECT_EQ(entries(extract), QStringList({"desk.m3d"}));
        EXPECT_EQ(readFile(extract + "/desk.m3d"), "kept");
    }
    // The bomb's archive is tiny.
    EXPECT_LT(whole.size(), 128);
}

TEST_F(DownloadedPartsTest, ASelfExtractingArchiveIsReadPastItsProgram)
{
    lhatest::Writer w;
    w.file("chair.m3d", "chair");
    // The first member header starts only after 3002 bytes, so the reader has to search for it.
    // The upper-case ending .EXE must be recognised too.
    const QByteArray stub = "MZ" + QByteArray(3000, '\x90');
    QString message;
    ASSERT_TRUE(StoreDownload(save("CHAIR.EXE", stub + w.bytes()), extract, message)) << message.toStdString();
    EXPECT_EQ(readFile(extract + "/chair.m3d"), "chair");
    EXPECT_FALSE(QFile::exists(dir.filePath("CHAIR.EXE")));
}

// Compressed members behind a program stub: the sound ones are unpacked, the one whose bytes
// fail their CRC is not kept.
TEST_F(DownloadedPartsTest, CompressedMembersAreUnpackedAndADamagedOneIsNotKept)
{
    QByteArray desk;
    // The bytes repeat every 251 places, so the member compresses but is not one single run, and
    // misplaced output would not compare equal.
    for (int i = 0; i < 20000; ++i)
        desk += char(i % 251);
    const QByteArray bad(3000, 'b');
    QByteArray archive = lhatest::Writer().packed("Parts/desk.m3d", desk).packed("bad.m3d", bad).packed("chair.m3d", "chair").bytes();
    // Encoding the same bytes again gives the same codes, which is how the member's packed data
    // are found within the archive.
    const QByteArray codes = lhatest::Lh5Encoder::encode(bad);
    const qsizetype at = archive.indexOf(codes);
    ASSERT_GT(at, 0);
    // A single flipped bit in the middle of the codes leaves the header and the packed length
    // intact, so chair.m3d behind it can still be found.
    archive[at + codes.size() / 2] = char(archive[at + codes.size() / 2] ^ 0x01);

    Unpacked unpacked;
    ASSERT_TRUE(UnpackArchive(save("setup.exe", "MZ" + QByteArray(3000, '\x90') + archive), extract, unpacked));
    EXPECT_EQ(entries(extract), QStringList({"chair.m3d", "desk.m3d"}));
    EXPECT_EQ(readFile(extract + "/desk.m3d"), desk);
    EXPECT_EQ(readFile(extract + "/chair.m3d"), "chair");
    EXPECT_EQ(unpacked.partFiles, 2);
    ASSERT_EQ(unpacked.problems.size(), 1);
    EXPECT_TRUE(unpacked.problems.first().startsWith("bad.m3d")) << unpacked.problems.first().toStdString();
}

TEST_F(DownloadedPartsTest, StoringADownloadReplacesAndAlwaysRemovesIt)
{
    ASSERT_TRUE(writeFile(extract + "/desk.m3d", "old"));
    QString message;
    const QString part = save("desk.m3d", "new");
    EXPECT_TRUE(StoreDownload(part, extract, message));
    EXPECT_EQ(readFile(extract + "/desk.m3d"), "new");
    EXPECT_FALSE(QFile::exists(part));

    // A download that is neither part nor archive is refused with a message and deleted, and
    // nothing of it reaches the extraction folder.
    const QString page = save("index.html", "<html>");
    EXPECT_FALSE(StoreDownload(page, extract, message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(QFile::exists(page));
    EXPECT_EQ(entries(extract), QStringList({"desk.m3d"}));

    const QString broken = save("parts.lzh", "not an archive at all");
    EXPECT_FALSE(StoreDownload(broken, extract, message));
    // The message has to name the file, since the download itself is gone by then.
    EXPECT_TRUE(message.contains("parts.lzh"));
    EXPECT_FALSE(QFile::exists(broken));
}

// A part arriving by itself or in an archive replaces a same-named file only when complete,
// keeping what the user gave it.
TEST_F(DownloadedPartsTest, StoredPartsReplaceTheirFilesAsEveryUsersFileIs)
{
    const QByteArray archive = lhatest::Writer().file("desk.m3d", "unpacked").bytes();
    // The same part arrives once by itself and once inside an archive, because both ways must
    // replace an existing file in the same manner.
    for (const char* download : {"desk.m3d", "desk.lzh"}) {
        SCOPED_TRACE(download);
        userfile::ExpectWrittenAsAUsersFile(QStringLiteral("desk.m3d"), [&](const QString&, const QString& into) {
            QString message;
            const QString name = QString::fromLatin1(download);
            // The download is saved anew on each call, because StoreDownload removes it.
            return StoreDownload(save(name, name.endsWith(".lzh") ? archive : QByteArray("alone")), into, message);
        });
    }
}

// What the archive reader finds wrong reaches the user in the program's own words.
TEST_F(DownloadedPartsTextsTest, ArchiveDamageIsToldInJapanese)
{
    lhatest::Writer w;
    w.file("good.m3d", "good content").file("bad.m3d", "bad content");
    QByteArray damaged = w.bytes();
    damaged[damaged.lastIndexOf("bad content")] = 'B';
    const QByteArray whole = lhatest::Writer().file("desk.m3d", QByteArray(40, 'x')).bytes();
    struct Case
    {
        const char* what;
        QByteArray archive;
        const char* problem;
    };
    const Case cases[] = {
        {"member fails its CRC", damaged, "bad.m3d が壊れています (CRC エラー)"},
        {"cut short", whole.left(whole.size() - 10), "途中で切れています"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unpacked unpacked;
        // The result is not checked because it differs: the archive with one bad member is still
        // accepted, the cut one is refused. Only the wording matters here.
        UnpackArchive(save("a.lzh", c.archive), extract, unpacked);
        EXPECT_TRUE(unpacked.problems.join('\n').contains(QString::fromUtf8(c.problem)))
            << unpacked.problems.join('\n').toStdString();
    }
}

} // namespace
