// The text file: lines in the three encodings from a file or a block, the marks written once and
// recognised again, CR dropped wherever it stands.
#include "platform/classlib/TextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using Encoding = platform::text::TextEncoding;

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing only empties an existing file, so a name can be used again for the next
// case.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Reads from the current position until ReadString returns false; a last line without a line end
// is still included.
QStringList readLines(CTextFile& file)
{
    QStringList lines;
    for (QString line; file.ReadString(line);)
        lines << line;
    return lines;
}

// Each test gets a folder of its own, which is removed with its files when the fixture goes.
class TextFileTest : public ::testing::Test
{
protected:
    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }
    QTemporaryDir folder;
};

TEST_F(TextFileTest, EachEncodingIsWrittenWithItsMarkOnceAndOpensAgainInIt)
{
    struct Case { Encoding encoding; QByteArray expected; };
    const QString text = QStringLiteral("会議室\\A\r\n");
    const Case cases[] = {
        {Encoding::Ansi, QByteArray("\x89\xEF\x8B\x63\x8E\xBA\\A\r\n\x89\xEF\x8B\x63\x8E\xBA\\A\r\n")},
        {Encoding::Utf8, QByteArray("\xEF\xBB\xBF") + (text + text).toUtf8()},
        {Encoding::Utf16LE, QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>((text + text).utf16()),
                                                                (text + text).size() * 2)},
    };
    for (const Case& c : cases) {
        const QString name = path("out.txt");
        {
            // The inner scope closes the file before its bytes are read back.
            CTextFile file;
            file.m_encoding = c.encoding;
            ASSERT_TRUE(file.Open(name, CFile::modeCreate | CFile::modeWrite));
            file.WriteString(text);
            // The second write goes to the same open file and must not add another mark between
            // the two texts.
            file.WriteString(text);
        }
        EXPECT_EQ(fileBytes(name), c.expected) << int(c.encoding);
        CTextFile file;
        // Set to one fixed encoding first, so that for the Ansi and UTF-8 files the value after
        // Open must come from the contents. The Ansi file has no mark and is recognised by its
        // bytes alone.
        file.m_encoding = Encoding::Utf16LE;
        ASSERT_TRUE(file.Open(name, CFile::modeRead));
        EXPECT_EQ(file.m_encoding, c.encoding);
        EXPECT_EQ(readLines(file), QStringList({QStringLiteral("会議室\\A"), QStringLiteral("会議室\\A")}));
        QString all;
        // All lines have been read by now, yet ReadAll gives the whole text from the start, with
        // the CRs that ReadString drops.
        file.ReadAll(all);
        EXPECT_EQ(all, text + text);
    }
}

TEST_F(TextFileTest, LinesEndAtLfWithEveryCrDropped)
{
    // A CR inside a line vanishes, so "a\rb\n" is the line ab. Text after the last LF is a line
    // too, a lone LF is one empty line, and an empty file has none.
    struct Case { QByteArray bytes; QStringList lines; };
    const Case cases[] = {
        {"abc\r\n", {"abc"}},
        {"a\rb\n", {"ab"}},
        {"one\ntwo", {"one", "two"}},
        {"\n", {""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const QString name = path("lines.txt");
        writeBytes(name, c.bytes);
        CTextFile file;
        ASSERT_TRUE(file.Open(name, CFile::modeRead));
        EXPECT_EQ(readLines(file), c.lines) << c.bytes.toStdString();
        // At the end ReadString must also empty the string, so the old text cannot pass for a
        // line.
        QString line = QStringLiteral("left");
        EXPECT_FALSE(file.ReadString(line));
        EXPECT_TRUE(line.isEmpty());
    }
}

TEST_F(TextFileTest, UnmarkedUtf8OpensAsUtf8AndAnEmptyFileKeepsTheEncodingSet)
{
    // The bytes carry no mark, so UTF-8 has to be recognised from the text itself.
    writeBytes(path("plain.txt"), QStringLiteral("机\r\n椅子\r\n").toUtf8());
    CTextFile utf8;
    ASSERT_TRUE(utf8.Open(path("plain.txt"), CFile::modeRead));
    EXPECT_EQ(utf8.m_encoding, Encoding::Utf8);
    EXPECT_EQ(readLines(utf8), QStringList({QStringLiteral("机"), QStringLiteral("椅子")}));

    writeBytes(path("empty.txt"), {});
    CTextFile empty;
    EXPECT_EQ(empty.m_encoding, Encoding::Utf16LE);
    // Differs from the default just checked; otherwise the last expectation could not tell a kept
    // value from a reset one.
    empty.m_encoding = Encoding::Ansi;
    ASSERT_TRUE(empty.Open(path("empty.txt"), CFile::modeRead));
    EXPECT_EQ(empty.m_encoding, Encoding::Ansi);
}

TEST_F(TextFileTest, AReadOnlyFileAskedForWritingOpensForReading)
{
    writeBytes(path("ro.txt"), "kept\n");
    QFile::setPermissions(path("ro.txt"), QFileDevice::ReadOwner);
    CTextFile file;
    // Open succeeds although writing is not possible, so its result does not tell a caller that
    // the file can be written; the line read below shows that it was opened for reading.
    ASSERT_TRUE(file.Open(path("ro.txt"), CFile::modeWrite));
    QString line;
    EXPECT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "kept");
    QFile::setPermissions(path("ro.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(TextFileTest, MemoryBlocksAreDetectedAndReadToTheirEnd)
{
    // Copies the code units as they lie in memory, two bytes each, which is UTF-16LE on a
    // little-endian machine.
    const auto utf16 = [](const QString& text, bool mark) {
        QByteArray bytes = mark ? QByteArray("\xFF\xFE") : QByteArray();
        return bytes + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    struct Case { QByteArray block; Encoding encoding; QStringList lines; };
    // The first block has a U+FEFF inside the text, which is dropped: cd. The second has no mark
    // and 13 bytes, so the odd last byte is left out. The fourth is Shift-JIS without a mark and
    // is taken as Ansi.
    const Case cases[] = {
        {utf16(QStringLiteral("ab\r\nc\uFEFFd"), true), Encoding::Utf16LE, {"ab", "cd"}},
        {utf16(QStringLiteral("ab\r\ncd"), false) + "x", Encoding::Utf16LE, {"ab", "cd"}},
        {QByteArray("\xEF\xBB\xBF") + QStringLiteral("受付\n").toUtf8(), Encoding::Utf8, {QStringLiteral("受付")}},
        {QByteArray("\x8E\xF3\x95\x74\r\nB"), Encoding::Ansi, {QStringLiteral("受付"), "B"}},
    };
    for (const Case& c : cases) {
        CTextFile file;
        // The block belongs to the table of cases, which outlives the file object reading it.
        file.AttachBuffer(c.block.constData(), c.block.size());
        EXPECT_EQ(file.m_encoding, c.encoding);
        EXPECT_EQ(readLines(file), c.lines);
    }
    CTextFile empty;
    empty.m_encoding = Encoding::Ansi;
    // A block of no bytes gives nothing to detect, so the encoding set before stays, as with an
    // empty file.
    empty.AttachBuffer("", 0);
    EXPECT_EQ(empty.m_encoding, Encoding::Ansi);
    QString line;
    EXPECT_FALSE(empty.ReadString(line));
}

} // namespace
