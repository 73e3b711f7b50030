/*
 * Checks how ini-style files are read, edited and saved, using stored fixtures and small files
 * written into a temporary directory. Edits are made on a ProfileFile and reach the disk through
 * save(), so the tests compare bytes only after it; the writePrivateProfileString calls do both in
 * one step. Expected files are spelled out byte by byte, because order, comments, line ends and
 * encoding have to survive a rewrite.
 */
#include "platform/ini/ProfileFile.h"

#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::ini::ProfileFile;
using platform::text::TextEncoding;

namespace {

// TESSARO_TEST_DATA has to be defined by the build as a string literal, since it is joined to the
// literal beside it.
QString fixture(const char *name)
{
    return QStringLiteral(TESSARO_TEST_DATA "/ini/") + QString::fromLatin1(name);
}

// A file that cannot be opened gives the same empty array as an empty file, so compare the result
// with bytes that are not empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens without the Text flag, so line ends go out exactly as given, and an older file at the path
// is truncated.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// GoogleTest builds a new object for each test, so each starts with an empty directory, which goes
// away with the object.
class ProfileFileTest : public ::testing::Test
{
protected:
    QString tempPath(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ProfileFileTest, ReadsUtf16WithMark)
{
    const ProfileFile f(fixture("cbsymbol.dat"));
    ASSERT_EQ(f.status(), ProfileFile::Status::Ok);
    EXPECT_EQ(f.encoding(), TextEncoding::Utf16LE);
    EXPECT_EQ(f.readString(u"Symbol", u"Version"), u"1.00"_qs);
    EXPECT_EQ(f.readInt(u"SYMBOL", u"number", 0), 2);               // names in any case, blanks trimmed
    EXPECT_EQ(f.readString(u"Symbol1", u"NAME"), u"片開き"_qs);      // the first of two spellings
    EXPECT_EQ(f.readString(u"Symbol2", u"Name"), u"  引違い  "_qs);   // enclosing quotes removed
    EXPECT_EQ(f.readString(u"Symbol1", u"BoundRect1"), u"0.0,-1.0,0.5,0.0"_qs);
    // Lookups ignore case, but the lists keep the file's spelling: symbol2 stays in lower case.
    EXPECT_EQ(f.sectionNames(), QStringList({u"Symbol"_qs, u"Symbol1"_qs, u"symbol2"_qs}));
    EXPECT_EQ(f.keyNames(u"symbol1"), QStringList({u"Name"_qs, u"Type"_qs, u"BoundRect1"_qs}));
    EXPECT_TRUE(f.keyNames(u"nothing").isEmpty());
}

TEST_F(ProfileFileTest, ReadsAnsiAndSkipsMalformedLines)
{
    const ProfileFile f(fixture("ps.ini"));
    EXPECT_EQ(f.encoding(), TextEncoding::Ansi);
    EXPECT_EQ(f.readString(u"AppInfo", u"Name"), u"配置プラン"_qs);
    EXPECT_EQ(f.readString(u"AppInfo", u"RegKeyIn"), u"Software\\Korvath\\Tessaro"_qs);
    EXPECT_EQ(f.keyNames(u"AppInfo"), QStringList({u"Name"_qs, u"RegKeyIn"_qs, u"AppType"_qs}));
}

TEST_F(ProfileFileTest, DefaultsAndLimits)
{
    // A missing file still gives a usable object whose reads fall back to the caller's default.
    const ProfileFile missing(tempPath("none.ini"));
    EXPECT_EQ(missing.status(), ProfileFile::Status::Missing);
    EXPECT_EQ(missing.readString(u"Symbol", u"Version", u"0.00  "), u"0.00"_qs); // default loses trailing blanks
    EXPECT_EQ(missing.readInt(u"Symbol", u"Number", 7), 7);

    const QString path = tempPath("long.ini");
    ASSERT_TRUE(writeAll(path, "[A]\nlong=" + QByteArray(600, 'x') + "\nnum=12abc\nneg=-3\nword=abc\n"));
    const ProfileFile f(path);
    // Without a limit a value is cut at 511 characters; the fourth argument sets another. The 600
    // written here come back as 511, then as 255.
    EXPECT_EQ(f.readString(u"A", u"long").size(), 511);
    EXPECT_EQ(f.readString(u"A", u"long", {}, 255).size(), 255);
    // Leading digits count and the rest is dropped: 12abc gives 12, not the default 5.
    EXPECT_EQ(f.readInt(u"A", u"num", 5), 12);
    EXPECT_EQ(f.readInt(u"A", u"neg", 5), -3);
    EXPECT_EQ(f.readInt(u"A", u"word", 5), 0); // present but not a number
}

TEST_F(ProfileFileTest, WriteKeepsOrderAndRewritesInPlace)
{
    const QString path = tempPath("FLDSET.INI");
    // The blank line and the comment behind Name0 show where additions go: a new key before them,
    // a new section after them.
    ASSERT_TRUE(writeAll(path, "; field sets\r\n[Version]\r\nNumber=1\r\n\r\n[Table0]\r\nNumber=1\r\nName0=a\r\n\r\n; tail\r\n"));
    ProfileFile f(path);
    ASSERT_TRUE(f.writeString(u"version", u"NUMBER", u"2"));      // in place, spelling kept
    ASSERT_TRUE(f.writeString(u"Table0", u"Label0", u"Table0FieldSet0")); // after the last key
    ASSERT_TRUE(f.writeString(u"Table0FieldSet0", u"ID0", u"3"));  // new section at the end
    ASSERT_TRUE(f.save());
    EXPECT_EQ(readAll(path), QByteArray("; field sets\r\n[Version]\r\nNumber=2\r\n\r\n[Table0]\r\nNumber=1\r\n"
                                        "Name0=a\r\nLabel0=Table0FieldSet0\r\n\r\n; tail\r\n"
                                        "[Table0FieldSet0]\r\nID0=3\r\n"));
    EXPECT_EQ(ProfileFile(path).readString(u"TABLE0FIELDSET0", u"id0"), u"3"_qs);
}

TEST_F(ProfileFileTest, WriteKeepsEncodingAndMakesNewFilesAnsi)
{
    const QString utf16 = tempPath("cbsymbol.dat");
    ASSERT_TRUE(QFile::copy(fixture("cbsymbol.dat"), utf16));
    ASSERT_TRUE(platform::ini::writePrivateProfileString(u"Symbol1", u"Name", u"両開き", utf16));
    const QByteArray bytes = readAll(utf16);
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(platform::ini::getPrivateProfileString(u"Symbol1", u"Name", {}, utf16), u"両開き"_qs);
    EXPECT_EQ(platform::ini::getPrivateProfileInt(u"Symbol", u"Number", 0, utf16), 2);

    const QString fresh = tempPath("Menu.ini");
    ASSERT_TRUE(platform::ini::writePrivateProfileString(u"Menu", u"Title", u"新規", fresh));
    // The four bytes are the two characters of the title in CP932; a new file gets no mark and has
    // CRLF line ends.
    EXPECT_EQ(readAll(fresh), QByteArray("[Menu]\r\nTitle=\x90\x56\x8B\x4B\r\n"));
}

TEST_F(ProfileFileTest, DeleteAndRefuse)
{
    const QString path = tempPath("d.ini");
    ASSERT_TRUE(writeAll(path, "[A]\nx=1\ny=2\n; about B\n[B]\nz=3\n"));
    ProfileFile f(path);
    EXPECT_TRUE(f.deleteKey(u"a", u"X"));
    EXPECT_FALSE(f.deleteKey(u"a", u"X"));
    // The section reaches to the next header, so y=2 and the comment about B go with it.
    EXPECT_TRUE(f.deleteSection(u"A"));
    // These names and values would not read back as written: a line break splits the value, an
    // equals sign ends the key early, a semicolon starts a comment and a bracket ends the header.
    // An empty section name is refused here too, though a file's own [] header can be read.
    EXPECT_FALSE(f.writeString(u"B", u"k", u"two\nlines"));
    EXPECT_FALSE(f.writeString(u"B", u"a=b", u"v"));
    EXPECT_FALSE(f.writeString(u"B", u";k", u"v"));
    EXPECT_FALSE(f.writeString(u"B]", u"k", u"v"));
    EXPECT_FALSE(f.writeString(u"", u"k", u"v"));
    EXPECT_FALSE(f.writeString(u"B", u" ", u"v"));
    ASSERT_TRUE(f.save());
    EXPECT_EQ(readAll(path), QByteArray("[B]\nz=3\n")); // LF-only files stay LF-only
}

TEST_F(ProfileFileTest, HostileFiles)
{
    // Odd byte count and an unpaired surrogate in UTF-16: read what is there.
    const QString odd = tempPath("odd.ini");
    // The length is given because the literal holds zero bytes. After the two-byte mark come eight
    // whole units and the lone byte 19; the unit D800 has no partner and is read as U+FFFD.
    ASSERT_TRUE(writeAll(odd, QByteArray("\xFF\xFE[\0A\0]\0\n\0k\0=\0\x00\xD8v\0\n", 19)));
    const ProfileFile f(odd);
    EXPECT_EQ(f.readString(u"A", u"k"), u"\uFFFDv"_qs);

    // Binary noise gives no sections and no crash.
    QByteArray noise;
    // 7919 is odd, so each 256 steps give every byte value once, line ends and brackets included,
    // and the noise is the same in every run.
    for (int i = 0; i < 4096; ++i)
        noise.append(char((i * 7919) & 0xFF));
    const QString noisy = tempPath("noise.ini");
    ASSERT_TRUE(writeAll(noisy, noise));
    EXPECT_EQ(ProfileFile(noisy).readString(u"A", u"k", u"d"), u"d"_qs);

    // A header without its bracket and the keys before the first header are ignored.
    const QString bad = tempPath("bad.ini");
    ASSERT_TRUE(writeAll(bad, "k=0\n[A\nk=1\n[]\nk=2\n"));
    const ProfileFile b(bad);
    // The [] header opens a section with an empty name, so the list holds one empty string and is
    // not itself empty. k=1 belongs to no section and does not hide k=2.
    EXPECT_EQ(b.sectionNames(), QStringList({QString()}));
    EXPECT_EQ(b.readString(u"", u"k"), u"2"_qs);

    // An oversized file is not read and never overwritten.
    const QString huge = tempPath("huge.ini");
    {
        QFile h(huge);
        ASSERT_TRUE(h.open(QIODevice::WriteOnly));
        // Growing the file by resize gives it the size without writing that many bytes from the
        // test.
        ASSERT_TRUE(h.resize(ProfileFile::kMaxFileSize + 1));
    }
    ProfileFile h(huge);
    EXPECT_EQ(h.status(), ProfileFile::Status::TooLarge);
    EXPECT_EQ(h.readString(u"A", u"k", u"d"), u"d"_qs);
    // The edit itself is accepted; save() is the step that refuses, so its result must be checked.
    EXPECT_TRUE(h.writeString(u"A", u"k", u"v"));
    EXPECT_FALSE(h.save());
    EXPECT_EQ(QFileInfo(huge).size(), ProfileFile::kMaxFileSize + 1);
}
