/*
 * Checks the reading of LHA archives, mainly ones composed by lhatest::Writer. A test takes
 * members in turn with next() and fetches a member's content with readContent() before asking for
 * the following one. next() gives nothing both at the end of the archive and on a broken one, so
 * error() has to be looked at afterwards: it is empty only when the end was reached properly. Two
 * of the archives also go through the lha command, so that a mistake shared by writer and reader
 * would be noticed.
 */
#include "platform/lha/LhaReader.h"
#include "platform/lha/LhaTestWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using platform::lha::Member;
using platform::lha::Reader;

namespace {

// A member as the reader described it, with its unpacked bytes; content stays empty for folders,
// links and devices.
struct Read {
    Member member;
    QByteArray content;
};

// Every member with its content; `error` holds the reader's complaint.
std::vector<Read> readAll(Reader &reader, QString &error)
{
    std::vector<Read> out;
    while (auto m = reader.next()) {
        Read r{*m, {}};
        // Only files have their content read. On a failure the loop ends before push_back, so the
        // result holds just the members ahead of the damaged one.
        if (m->kind == Member::Kind::File
            && !reader.readContent([&](QByteArrayView piece) { r.content += piece; return true; }))
            break;
        out.push_back(std::move(r));
    }
    error = reader.error();
    return out;
}

// lhasa's lha tests the archive (every member's CRC) and extracts it into `dir`.
QString runLha(const QString &command, const QString &archive)
{
    // Gives an empty string on success and a message otherwise, so that comparing with QString()
    // prints lha's own words in a failure.
    QProcess lha;
    lha.start(QStringLiteral("lha"), {command, archive});
    // Also false when the program cannot be started, so these tests need lha on the search path.
    if (!lha.waitForFinished(30000))
        return QStringLiteral("lha did not finish");
    return lha.exitCode() == 0 ? QString() : QString::fromLocal8Bit(lha.readAllStandardError() + lha.readAllStandardOutput());
}

// 表 and ソ end in the byte of a backslash in CP932.
const QByteArray kTable = QByteArray("\x95\x5C", 2);
// Taking each 5C byte for a folder separator would break both names apart, as it is their second
// byte.
const QByteArray kSo = QByteArray("\x83\x5C", 2);

// The order matters to the tests: one checks members by index, another counts on the folder being
// the only member ahead of desk.m3d.
lhatest::Writer sample()
{
    lhatest::Writer w;
    w.folder("Partition")
        .file("Partition/desk.m3d", QByteArray(5000, 'd'))
        .file("Partition/" + kTable + "/" + kSo + ".txt", "chair\r\n")
        .file("top.txt", "")
        .file("Partition/deep/a/b/c.bin", QByteArray("\0\1\2\3", 4));
    return w;
}

} // namespace

TEST(LhaReader, ReadsWhatTheWriterWroteAndLhaAgrees)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("CBADD.LZH"));
    ASSERT_TRUE(sample().save(archive));
    EXPECT_EQ(runLha(QStringLiteral("t"), archive), QString());

    Reader reader(archive);
    ASSERT_TRUE(reader.isOpen());
    QString error;
    const auto members = readAll(reader, error);
    EXPECT_EQ(error, QString());
    // Stops here on a wrong count, because the lines below index the list.
    ASSERT_EQ(members.size(), 5u);
    const std::vector<std::pair<QByteArray, Member::Kind>> expected = {
        {"Partition", Member::Kind::Folder},
        {"Partition/desk.m3d", Member::Kind::File},
        {"Partition/" + kTable + "/" + kSo + ".txt", Member::Kind::File},
        {"top.txt", Member::Kind::File},
        {"Partition/deep/a/b/c.bin", Member::Kind::File},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        // The writer stores the folder with a closing separator; the reader gives its path without
        // one.
        EXPECT_EQ(members[i].member.path, expected[i].first) << i;
        EXPECT_EQ(members[i].member.kind, expected[i].second) << i;
    }
    EXPECT_EQ(members[1].content, QByteArray(5000, 'd'));
    EXPECT_EQ(members[2].content, QByteArray("chair\r\n"));
    EXPECT_EQ(members[3].content, QByteArray());
    EXPECT_EQ(members[4].content, QByteArray("\0\1\2\3", 4));
    EXPECT_EQ(members[1].member.method, QByteArray("-lh0-"));
}

TEST(LhaReader, TellsLinksAndDevicesFromFiles)
{
    lhatest::Writer w;
    // The link is a folder entry named with its target behind a bar. The device is an empty stored
    // member like an empty file, so only its mode, 020644, tells it apart.
    w.link("Parts/escape", "/etc").special("Parts/tty", 020644).file("Parts/ok", "x");
    QString error;
    // An archive that cannot be opened gives no list, as opposed to an empty one, and the message
    // names the file.
    const auto members = platform::lha::listMembers(QStringLiteral("/nonexistent/none.lzh"), &error);
    EXPECT_FALSE(members.has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("none.lzh")));

    Reader reader(w.bytes());
    const auto read = readAll(reader, error);
    EXPECT_EQ(error, QString());
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].member.kind, Member::Kind::SymbolicLink);
    EXPECT_EQ(read[0].member.path, QByteArray("Parts/escape"));
    // The writer closes the joined name and target with a separator, so only the middle of the
    // target is compared.
    EXPECT_TRUE(read[0].member.linkTarget.contains("etc"));
    EXPECT_EQ(read[1].member.kind, Member::Kind::Other);
    EXPECT_EQ(read[2].member.kind, Member::Kind::File);
}

TEST(LhaReader, NamesWithParentStepsAndRootsComeAsStored)
{
    lhatest::Writer w;
    // The reader reports such names unchanged and without an error; whether to accept them is left
    // to its caller.
    w.file("../x", "1").file("/tmp/abs", "2");
    Reader reader(w.bytes());
    QString error;
    const auto read = readAll(reader, error);
    ASSERT_EQ(read.size(), 2u) << error.toStdString();
    EXPECT_EQ(read[0].member.path, QByteArray("../x"));
    EXPECT_EQ(read[1].member.path, QByteArray("/tmp/abs"));
}

// An archive cut anywhere, or with any content byte changed, never reads as whole.
TEST(LhaReader, EveryCutAndEveryChangedContentByteIsAnError)
{
    const QByteArray whole = sample().bytes();
    // Runs from no bytes at all to all but the last one. That final cut removes only the zero end
    // mark, so every member is complete and the missing mark alone must give the error.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        Reader reader(whole.left(n));
        QString error;
        readAll(reader, error);
        EXPECT_NE(error, QString()) << "cut at " << n;
    }
    // The content of desk.m3d: 5000 'd' bytes; a change of any of them breaks the CRC.
    const qsizetype start = whole.indexOf(QByteArray(5000, 'd'));
    ASSERT_GT(start, 0);
    // The first, a middle and the last content byte: the CRC has to cover the content from end to
    // end.
    for (qsizetype at : {start, start + 2500, start + 4999}) {
        QByteArray damaged = whole;
        damaged[at] = 'e';
        Reader reader(damaged);
        QString error;
        const auto read = readAll(reader, error);
        EXPECT_TRUE(error.contains(QStringLiteral("CRC"))) << error.toStdString();
        // Only the folder ahead of desk.m3d was collected, since readAll stops at the first bad
        // content.
        EXPECT_EQ(read.size(), 1u);
    }
}

TEST(LhaReader, AnEmptyArchiveHasNoMembers)
{
    QString error;
    // One zero byte is the end mark that Writer::bytes() appends, so this is a whole archive with
    // nothing in it; no bytes at all would be an error.
    Reader reader(QByteArray(1, '\0'));
    EXPECT_EQ(readAll(reader, error).size(), 0u);
    EXPECT_EQ(error, QString());
}

// A member whose content fails its checks is that member's error: the members after it are read.
TEST(LhaReader, TheMembersAfterADamagedOneAreRead)
{
    QByteArray bytes = lhatest::Writer().file("bad.m3d", "bad content").file("good.m3d", "good content").bytes();
    // The text searched for is longer than the word it shares with the name bad.m3d, so the change
    // hits the content and leaves the header alone.
    bytes[bytes.indexOf("bad content")] = 'B';
    Reader reader(bytes);
    ASSERT_TRUE(reader.next());
    // The callback accepts every piece, so the false result comes from the CRC and not from a stop
    // asked for by the caller.
    EXPECT_FALSE(reader.readContent([](QByteArrayView) { return true; }));
    EXPECT_TRUE(reader.error().contains(QStringLiteral("CRC")));
    const auto good = reader.next();
    ASSERT_TRUE(good);
    EXPECT_EQ(good->path, "good.m3d");
    QByteArray content;
    EXPECT_TRUE(reader.readContent([&](QByteArrayView piece) { content += piece; return true; }));
    EXPECT_EQ(content, "good content");
    EXPECT_FALSE(reader.next());
    // The error of the damaged member does not stay: after good reads and a proper end it is empty
    // again.
    EXPECT_EQ(reader.error(), QString());
}

// A self-extracting archive: its members follow the program, which is only skipped.
TEST(LhaReader, FindsTheArchiveBehindASelfExtractingProgram)
{
    QTemporaryDir dir;
    const QByteArray archive = lhatest::Writer().file("chair.m3d", "chair").bytes();
    // The file closes when the lambda returns, so its bytes are on disk before a reader opens the
    // path.
    const auto save = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return f.fileName();
    };
    const QString plain = save("plain.lzh", archive);
    const QString program = save("setup.exe", "MZ" + QByteArray(5000, '\x90') + archive);
    const QString noArchive = save("other.exe", "MZ" + QByteArray(5000, '\x90'));
    // 0 is a valid start, so a missing archive is told by -1 and the result must not be tested as
    // true or false.
    EXPECT_EQ(platform::lha::findArchiveStart(plain), 0);
    EXPECT_EQ(platform::lha::findArchiveStart(noArchive), -1);
    const qint64 start = platform::lha::findArchiveStart(program);
    // Two bytes of MZ and 5000 of filling stand ahead of the archive: 2 + 5000 = 5002.
    EXPECT_EQ(start, 5002);
    Reader reader(program, start);
    QString error;
    const auto read = readAll(reader, error);
    EXPECT_EQ(error, QString());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].content, "chair");
}

// Compressed members: lhasa's lha tests the archive; the reader unpacks every member (one of them
// longer than a block) and refuses a member whose unpacked bytes fail its CRC, reading the next.
TEST(LhaReader, ReadsCompressedMembersAndRefusesADamagedOne)
{
    QByteArray big;
    // 70000 bytes take two blocks of the encoder, 65535 and 4465. The largest product, about 554
    // million, still fits an int.
    for (int i = 0; i < 70000; ++i)
        big += char((i * 7919) >> 3 ^ i);
    const QByteArray small = "chair\r\n";
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("PACKED.LZH"));
    ASSERT_TRUE(lhatest::Writer().packed("Parts/big.m3d", big).packed("small.txt", small).save(archive));
    EXPECT_EQ(runLha(QStringLiteral("t"), archive), QString());

    Reader reader(archive);
    QString error;
    const auto read = readAll(reader, error);
    EXPECT_EQ(error, QString());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].member.method, QByteArray("-lh5-"));
    EXPECT_EQ(read[0].member.size, big.size());
    // Literals cost 8 bits each, so nothing shrinks. Each block adds 43 bits of counts and tables;
    // two make 86 bits, or 11 bytes after rounding up.
    EXPECT_LT(read[0].member.compressedSize, big.size() + 100);
    EXPECT_EQ(read[0].content, big);
    EXPECT_EQ(read[1].content, small);

    // One bit changed in the middle of the first member's codes changes one unpacked byte.
    QByteArray damaged = lhatest::Writer().packed("bad.m3d", big).packed("good.m3d", small).bytes();
    // Encoding the same content again gives the same bytes, which is how the packed member is
    // found in the archive.
    const QByteArray codes = lhatest::Lh5Encoder::encode(big);
    const qsizetype at = damaged.indexOf(codes);
    ASSERT_GT(at, 0);
    // All literal codes are 8 bits long, so the changed bits form another valid code and the
    // decoder keeps in step; only the CRC can tell.
    damaged[at + codes.size() / 2] = char(damaged[at + codes.size() / 2] ^ 0x10);
    Reader second(damaged);
    ASSERT_TRUE(second.next());
    EXPECT_FALSE(second.readContent([](QByteArrayView) { return true; }));
    EXPECT_TRUE(second.error().contains(QStringLiteral("CRC"))) << second.error().toStdString();
    const auto good = second.next();
    ASSERT_TRUE(good);
    QByteArray content;
    EXPECT_TRUE(second.readContent([&](QByteArrayView piece) { content += piece; return true; }));
    EXPECT_EQ(content, small);
}
