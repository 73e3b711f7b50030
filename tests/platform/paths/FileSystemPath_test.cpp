/*
 * Checks the mapping between stored paths with backslashes and real paths of the file system, in
 * both directions, on a small tree with mixed-case names that is built afresh for each test. A
 * path goes in relative, drive or rooted form, and the parts that exist come back as the disk
 * spells them. Drive folders are state shared by the whole process, so a test sets those it needs
 * and the fixture clears them afterwards.
 */
#include "platform/paths/FileSystemPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::paths;

namespace {

class FileSystemPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The temporary folder may itself lie behind a link, and the expected paths are compared
        // letter by letter.
        m_root = QDir(m_dir.path()).canonicalPath();
        ASSERT_TRUE(QDir(m_root).mkpath(QStringLiteral("Data/Parts/机")));
        QFile desk(m_root + QStringLiteral("/Data/Parts/机/Desk.M3D"));
        ASSERT_TRUE(desk.open(QIODevice::WriteOnly));
    }
    void TearDown() override { clearDriveFolders(); }

    QTemporaryDir m_dir;
    QString m_root;
};

} // namespace

TEST_F(FileSystemPathTest, FindsEachPartWithoutRegardToCase)
{
    const QString expected = m_root + QStringLiteral("/Data/Parts/机/Desk.M3D");
    // Relative form from a base folder.
    EXPECT_EQ(toFileSystemPath(u"data\\PARTS\\机\\desk.m3d", m_root), expected);
    // The "." drops out and "机/.." cancels itself, so this walks the same parts as the line above.
    EXPECT_EQ(toFileSystemPath(u"DATA/parts/./机/../机/desk.m3d", m_root), expected);
    // Drive form through the drive's folder.
    setDriveFolder(u'c', m_root);
    EXPECT_EQ(toFileSystemPath(u"C:\\DATA\\Parts\\机\\DESK.m3d"), expected);
    EXPECT_EQ(toFileSystemPath(u"c:\\..\\..\\data"), m_root + QStringLiteral("/Data")); // not above the drive
    // Rooted form from the root of the file system.
    QString rooted = m_root;
    // The root starts with a slash, so this gives a path with a leading backslash and no drive,
    // which needs no base folder.
    rooted.replace(u'/', u'\\');
    EXPECT_EQ(toFileSystemPath(rooted + u"\\data\\parts"_qs), m_root + QStringLiteral("/Data/Parts"));
}

TEST_F(FileSystemPathTest, MissingPartsStayAsWritten)
{
    // The first "data" finds "Data", but nothing matches "New Folder", so that part and those
    // after it are kept as given.
    EXPECT_EQ(toFileSystemPath(u"data\\New Folder\\Data\\x.q3d", m_root),
              m_root + QStringLiteral("/Data/New Folder/Data/x.q3d"));
    EXPECT_EQ(toFileSystemPath(u"D:\\x"), QString());                 // no such drive
    EXPECT_EQ(toFileSystemPath(u"\\\\server\\share\\x"), QString());  // network share
    EXPECT_EQ(toFileSystemPath(u"", m_root), m_root);
}

TEST_F(FileSystemPathTest, ExactSpellingWinsOverOthers)
{
    // Differs from Desk.M3D in case alone, so a search that ignores case has two candidates.
    QFile other(m_root + QStringLiteral("/Data/Parts/机/desk.m3d"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    EXPECT_EQ(findEntryIgnoringCase(m_root + QStringLiteral("/Data/Parts/机"), u"desk.m3d"), u"desk.m3d"_qs);
    EXPECT_EQ(findEntryIgnoringCase(m_root + QStringLiteral("/Data/Parts/机"), u"Desk.M3D"), u"Desk.M3D"_qs);
    EXPECT_EQ(findEntryIgnoringCase(m_root, u"nothing"), QString());
    EXPECT_EQ(findEntryIgnoringCase(m_root + QStringLiteral("/missing"), u"x"), QString());
}

TEST_F(FileSystemPathTest, StoredFormBack)
{
    EXPECT_EQ(toStoredPath(QStringLiteral("parts/desk.m3d")), u"parts\\desk.m3d"_qs);
    EXPECT_EQ(toStoredPath(QStringLiteral("/opt/x")), u"\\opt\\x"_qs);
    setDriveFolder(u'C', m_root);
    setDriveFolder(u'D', m_root + QStringLiteral("/Data"));
    // D's folder lies inside C's, so both drives could name this path.
    EXPECT_EQ(toStoredPath(m_root + QStringLiteral("/Data/Parts/机")), u"D:\\Parts\\机"_qs); // the longest folder
    EXPECT_EQ(toStoredPath(m_root + QStringLiteral("/other")), u"C:\\other"_qs);
    EXPECT_EQ(toStoredPath(m_root), u"C:\\"_qs);
    // This shares the root's text but is a sibling of it: a drive folder must match up to a whole
    // part, so just the slashes turn.
    EXPECT_EQ(toStoredPath(m_root + QStringLiteral("x")), QString(m_root + u"x"_qs).replace(u'/', u'\\'));
    // An empty folder takes the drive away. D stays, so the round trip below goes through
    // "D:\Parts\机\Desk.M3D".
    setDriveFolder(u'C', {});
    EXPECT_EQ(driveFolder(u'c'), QString());
    // The stored form maps back to the same place.
    const QString path = m_root + QStringLiteral("/Data/Parts/机/Desk.M3D");
    EXPECT_EQ(toFileSystemPath(toStoredPath(path)), path);
}
