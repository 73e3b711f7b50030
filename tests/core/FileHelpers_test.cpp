// Paths taken apart, bitmap header sizes and error texts.

#include "core/util/FileHelpers.h"

#include "platform/classlib/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Feeds literal paths, small files written to a temporary folder and error numbers to the file
// helpers and checks their results. The path helpers answer through reference parameters, so those
// cases run from tables with fresh strings for each row. Rejected input shows as an untouched
// output, zero, an empty text or, for a bitmap that is missing, an exception.
TEST(FileHelpers, FolderIsCutAtTheFileOffset)
{
    struct Case { const char16_t* path; int offset; const char16_t* folder; };
    // The offset is the index where the file name starts: in C:\dir\a.txt that is 7, and the
    // folder is the six characters before the separator.
    const Case cases[] = {
        {u"C:\\a.txt", 3, u"C:\\"},          // a drive's root keeps its separator
        {u"C:\\dir\\a.txt", 7, u"C:\\dir"},
        {u"/home/u/a.txt", 8, u"/home/u"},
        {u"/a.txt", 1, u"/"},                // the file system's root too
        {u"C:\\a.txt", 1, u"unchanged"},
        {u"C:\\a.txt", 0, u"unchanged"},
        {u"C:\\a.txt", 9, u"unchanged"},     // past the end
        {u"ab", 2, u"unchanged"},            // too short
    };
    for (const Case& c : cases) {
        // A preset text tells an output left alone from one that was emptied.
        QString folder = QStringLiteral("unchanged");
        GetFolderFromFileOffset(QStringView(c.path), folder, c.offset);
        EXPECT_EQ(folder, QStringView(c.folder)) << QStringView(c.path).toString().toStdString() << " " << c.offset;
    }
    QString folder = QStringLiteral("unchanged");
    GetFolderFromFileOffset(QStringView(), folder, 3);
    EXPECT_EQ(folder, QStringLiteral("unchanged"));
}

TEST(FileHelpers, SplitsAPathIntoFolderTitleExtensionAndName)
{
    struct Case { const char16_t* path; const char16_t* parts[4]; };
    // Only the last dot splits, and the extension comes back in upper case without it, while the
    // name keeps its case.
    const Case cases[] = {
        {u"C:\\parts\\chair.m3d", {u"C:\\parts", u"chair", u"M3D", u"chair.m3d"}},
        {u"/data/parts/desk.v2.m3d", {u"/data/parts", u"desk.v2", u"M3D", u"desk.v2.m3d"}},
        {u"readme", {u"", u"readme", u"", u"readme"}},
    };
    for (const Case& c : cases) {
        QString folder, title, extension, name;
        SplitFilePath(QStringView(c.path), folder, title, extension, name);
        EXPECT_EQ(folder, QStringView(c.parts[0]));
        EXPECT_EQ(title, QStringView(c.parts[1]));
        EXPECT_EQ(extension, QStringView(c.parts[2]));
        EXPECT_EQ(name, QStringView(c.parts[3]));
    }
}

TEST(FileHelpers, ReadsTheBitmapHeadersSizeField)
{
    QTemporaryDir dir;
    // The file closes when the lambda returns, so the bytes are on disk before a helper opens the
    // path.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // Bytes 36 04 01 00 read low byte first give 0x010436, though the file holds just 14 bytes.
    // The explicit length keeps the zero byte.
    EXPECT_EQ(GetBmpFileSize(write("a.bmp", QByteArray("BM\x36\x04\x01\x00", 6) + QByteArray(8, '\0'))), 0x010436);
    // With 13 bytes the size field is complete, but the 14-byte header is not.
    EXPECT_EQ(GetBmpFileSize(write("short.bmp", QByteArray("BM\x36\x04\x01\x00", 6) + QByteArray(7, '\0'))), 0);
    EXPECT_EQ(GetBmpFileSize(write("a.png", QByteArray("\x89PNG", 4) + QByteArray(20, '\0'))), 0);
    EXPECT_THROW(GetBmpFileSize(dir.filePath("missing.bmp")), CFileException);

    EXPECT_TRUE(PathExists(dir.filePath("a.png")));
    EXPECT_TRUE(PathExists(dir.path())); // folders count
    EXPECT_FALSE(PathExists(dir.filePath("missing.bmp")));
    EXPECT_FALSE(PathExists(QString()));
}

TEST(FileHelpers, ErrorTextsComeFromTheSystemTable)
{
    EXPECT_EQ(GetSystemErrorText(ENOENT), QStringLiteral("No such file or directory"));
    // Numbers without an entry give an empty text, not a made-up one.
    EXPECT_TRUE(GetSystemErrorText(0x7FFF).isEmpty());
    EXPECT_TRUE(GetSystemErrorText(-1).isEmpty());
}

} // namespace
