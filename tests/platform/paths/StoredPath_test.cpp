/*
 * Checks the functions that take stored paths apart and join them, purely as text: no file is
 * touched. Both kinds of slash separate parts, and a path splits into four pieces that give the
 * path again when put together.
 */
#include "platform/paths/StoredPath.h"

#include <gtest/gtest.h>

using namespace platform::paths;

TEST(StoredPath, SplitsLikeSplitpath)
{
    struct Case {
        const char16_t *path, *drive, *dir, *name, *ext;
    };
    const Case cases[] = {
        {u"C:\\data\\parts\\desk.m3d", u"C:", u"\\data\\parts\\", u"desk", u".m3d"},
        {u"\\Back\\DefaultBack.bmp", u"", u"\\Back\\", u"DefaultBack", u".bmp"},
        {u"parts/chair.tar.gz", u"", u"parts/", u"chair.tar", u".gz"},
        {u"C:cbfit.dat", u"C:", u"", u"cbfit", u".dat"},
        {u"dir.d\\noext", u"", u"dir.d\\", u"noext", u""},
        {u".profile", u"", u"", u"", u".profile"},
        {u"folder\\", u"", u"folder\\", u"", u""},
        {u"1:\\x", u"", u"1:\\", u"x", u""}, // only a letter makes a drive
        {u"", u"", u"", u"", u""},
    };
    // The trace puts the path into the failure message, since the expectations alone do not tell
    // which row failed.
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.path).toStdString());
        const SplitPath p = splitPath(QStringView(c.path));
        EXPECT_EQ(p.drive, QString::fromUtf16(c.drive));
        EXPECT_EQ(p.dir, QString::fromUtf16(c.dir));
        EXPECT_EQ(p.name, QString::fromUtf16(c.name));
        EXPECT_EQ(p.ext, QString::fromUtf16(c.ext));
    }
}

TEST(StoredPath, FolderNameAndExtension)
{
    EXPECT_EQ(folderOf(u"C:\\data\\parts\\desk.m3d"), u"C:\\data\\parts"_qs);
    // The separator before the name goes even at the root of a drive, so this gives "C:" and not
    // "C:\".
    EXPECT_EQ(folderOf(u"C:\\desk.m3d"), u"C:"_qs);
    EXPECT_EQ(folderOf(u"desk.m3d"), QString());
    EXPECT_EQ(fileNameOf(u"C:\\data\\部品\\机.m3d"), u"机.m3d"_qs);
    EXPECT_EQ(baseNameOf(u"a\\b.c.d"), u"b.c"_qs);
    EXPECT_EQ(extensionOf(u"x\\Desk.M3d"), u"M3d"_qs);
    // The dot belongs to the folder, so the name has no extension.
    EXPECT_EQ(extensionOf(u"x.y\\desk"), QString());

    EXPECT_EQ(joinPath(u"C:\\data", u"cbfit.dat"), u"C:\\data\\cbfit.dat"_qs);
    // One separator stands between the parts, however many sides bring their own.
    EXPECT_EQ(joinPath(u"C:\\data\\", u"\\cbfit.dat"), u"C:\\data\\cbfit.dat"_qs);
    EXPECT_EQ(joinPath(u"", u"cbfit.dat"), u"cbfit.dat"_qs);

    EXPECT_TRUE(isAbsolute(u"C:\\x"));
    EXPECT_TRUE(isAbsolute(u"\\x"));
    // A drive without a slash after it counts from that drive's current folder, so it is relative.
    EXPECT_FALSE(isAbsolute(u"C:x"));
    EXPECT_FALSE(isAbsolute(u"x\\y"));
}
