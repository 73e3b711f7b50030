// The parts folder tree over a temporary category folder.
#include "parts/folders/skFolder.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test lays out folders and files in a temporary directory, builds the tree under the member
// root and compares names, captions, order or counts with what lies on disk. The nodes below root
// are allocated by the build and have to be released with FreeFolderTree, while root itself
// belongs to the fixture.
class PartsFolderTreeTest : public ::testing::Test
{
protected:
    // The captions of the two fixed folders come from the resource library.
    void SetUp() override
    {
        // A fatal failure or a skip in SetUp keeps the test body from running, but GoogleTest
        // still calls TearDown, so the reset there also runs when no resources were set.
        ASSERT_TRUE(dir.isValid());
        if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
            GTEST_SKIP() << "libRes.so is not built in this tree";
        platform::resource::setCurrentResources(
            platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)));
    }
    void TearDown() override { platform::resource::resetCurrentResources(); }
    // Runs before the members are destroyed, so root is still valid here. It also releases the
    // nodes when an ASSERT has ended a test early.
    ~PartsFolderTreeTest() override { FreeFolderTree(&root); }

    // ASSERT_TRUE returns only from this helper: the failure is recorded, but the calling test
    // goes on. mkpath also creates missing parents.
    void Folder(const QString& path) { ASSERT_TRUE(QDir(dir.path()).mkpath(path)); }
    // The folder has to exist already, since opening a file does not create it. The bytes are
    // flushed when f goes out of scope, before the tree is built.
    void File(const QString& path, const QByteArray& bytes = {})
    {
        QFile f(dir.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Lists the direct children in sibling order as name=caption, so one comparison checks both
    // sorting and captions.
    QStringList Captions(const skFolder& parent) const
    {
        QStringList out;
        for (const skFolder* c = parent.firstChild; c; c = c->next)
            out << c->name + QLatin1Char('=') + c->caption;
        return out;
    }
    skFolder* Child(const skFolder& parent, const QString& name) const
    {
        for (skFolder* c = parent.firstChild; c; c = c->next)
            if (c->name == name)
                return c;
        return nullptr;
    }

    QTemporaryDir dir;
    skFolder root;
};

TEST_F(PartsFolderTreeTest, TabsAreSortedWithFavouritesAndSearchResultsLastAndCaptionedFromTheirFiles)
{
    for (const char* tab : {"b", "FAVORITE", "A", "SEARCH"})
        Folder(QString::fromLatin1(tab));
    // UTF-8 with a byte order mark: the mark is dropped and only the text before the line break
    // becomes the caption. The spelling of the file name varies in this test because the lookup
    // ignores case.
    File(QStringLiteral("A/tabname.txt"), QByteArray("\xEF\xBB\xBF") + QStringLiteral("机\r\nsecond").toUtf8());
    File(QStringLiteral("FAVORITE/TABNAME.TXT"), "ignored");
    File(QStringLiteral("SEARCH/Tabname.txt"), "ignored");
    Folder(QStringLiteral("A/low/deeper"));
    // UTF-16 with the low byte first: U+6905 is written as 05 69 after the mark FF FE.
    QByteArray utf16("\xFF\xFE");
    for (QChar c : QStringLiteral("椅子"))
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    File(QStringLiteral("A/low/TabName.TXT"), utf16);
    // Without a byte order mark the bytes are read in the ANSI code page.
    File(QStringLiteral("A/low/deeper/TABNAME.TXT"), platform::text::toAnsi(QStringLiteral("収納")));
    // An empty first line gives no caption, so the folder name is used: "b=b".
    File(QStringLiteral("b/TABNAME.TXT"), "\r\nnot the first line");

    EXPECT_EQ(BuildPartsFolderTree(&root, dir.path(), QStringLiteral("家具")), &root);
    EXPECT_EQ(root.caption, QStringLiteral("家具"));
    EXPECT_EQ(Captions(root), (QStringList{QStringLiteral("A=机"), QStringLiteral("b=b"),
                                           QStringLiteral("FAVORITE=お気に入り"), QStringLiteral("SEARCH=検索結果")}));
    skFolder* low = Child(*Child(root, QStringLiteral("A")), QStringLiteral("low"));
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->caption, QStringLiteral("椅子"));
    EXPECT_EQ(low->firstChild->caption, QStringLiteral("収納"));
    EXPECT_EQ(low->firstChild->GetPath(), dir.path() + QStringLiteral("\\A\\low\\deeper"));
    EXPECT_EQ(low->parent->name, QStringLiteral("A"));
    // The four children are A, b, FAVORITE and SEARCH; the user folders leave out the last two.
    EXPECT_EQ(root.CountChildren(), 4);
    EXPECT_EQ(root.CountUserFolders(), 2);

    std::vector<skFolder*> nodes;
    // Collected parent first, each branch down to its end before the next sibling, starting with
    // the root itself.
    root.CollectTree(nodes);
    QStringList order;
    for (const skFolder* n : nodes)
        order << (n == &root ? QStringLiteral("root") : n->name);
    EXPECT_EQ(order, (QStringList{"root", "A", "low", "deeper", "b", "FAVORITE", "SEARCH"}));

    // Only the descendants are freed; the root keeps its caption and can be destroyed normally.
    FreeFolderTree(&root);
    EXPECT_EQ(root.firstChild, nullptr);
    EXPECT_EQ(root.caption, QStringLiteral("家具"));
}

TEST_F(PartsFolderTreeTest, NamesContainingTheWordsCountAsFavouritesOnlyForTheListing)
{
    Folder(QStringLiteral("MYFAVORITE"));
    Folder(QStringLiteral("desks"));
    Folder(QStringLiteral("SEARCH"));
    // The extension matches in either case, so b.M3D counts. d.old.m3d with its second dot, e
    // without an extension and f.m3dx do not.
    for (const char* file : {"MYFAVORITE/a.m3d", "desks/b.M3D", "desks/c.m3d", "desks/d.old.m3d", "desks/e",
                             "desks/f.m3dx", "SEARCH/g.m3d", "h.m3d"})
        File(QString::fromLatin1(file));
    BuildPartsFolderTree(&root, dir.path(), QStringLiteral("root"));
    EXPECT_EQ(Captions(root), (QStringList{QStringLiteral("desks=desks"), QStringLiteral("MYFAVORITE=お気に入り"),
                                           QStringLiteral("SEARCH=検索結果")}));
    // MYFAVORITE is captioned and sorted like the favourites, yet counts as a user folder beside
    // desks, because it only contains the word.
    EXPECT_EQ(root.CountUserFolders(), 2);
    EXPECT_EQ(root.CountPartFiles(), 4); // a, b, c and h; never the search results

    // The nodes outlive their folders on disk. The count drops from 4 to 0 because files are
    // counted at each call, not when the tree is built.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());
    EXPECT_EQ(root.CountPartFiles(), 0); // a folder that cannot be listed
}

TEST_F(PartsFolderTreeTest, MissingOrEmptyCategoryAndLinksBackUpTheTree)
{
    BuildPartsFolderTree(&root, dir.filePath(QStringLiteral("missing")), QStringLiteral("x"));
    EXPECT_EQ(root.firstChild, nullptr);
    std::vector<skFolder*> nodes;
    root.CollectTree(nodes);
    EXPECT_EQ(nodes.size(), 1u);
    EXPECT_EQ(BuildPartsFolderTree(nullptr, dir.path(), QString()), nullptr);

    // A link to an ancestor would make the tree endless: it is passed over.
    Folder(QStringLiteral("tab/class"));
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath(QStringLiteral("tab/class/loop"))));
    skFolder other;
    BuildPartsFolderTree(&other, dir.path(), QStringLiteral("y"));
    nodes.clear();
    other.CollectTree(nodes);
    // The root, tab and class; loop adds no node.
    EXPECT_EQ(nodes.size(), 3u);
    // The fixture frees only its own root, so this local tree has to be released here.
    FreeFolderTree(&other);
}

TEST_F(PartsFolderTreeTest, FavouritesFolderIsMadeOnceWithItsCaption)
{
    QString path = dir.path() + QLatin1Char('\\');
    // The argument is changed in place: the folder name and a closing backslash are appended to
    // the path passed in.
    EnsureFavoriteFolder(path);
    EXPECT_EQ(path, dir.path() + QStringLiteral("\\FAVORITE\\"));
    QFile caption(dir.filePath(QStringLiteral("FAVORITE/Tabname.txt")));
    ASSERT_TRUE(caption.open(QIODevice::ReadOnly));
    const QByteArray bytes = caption.readAll();
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Two bytes of byte order mark and five UTF-16 characters of two bytes, 12 in all, with no
    // line end.
    EXPECT_EQ(bytes.size(), 2 + 2 * 5);
    EXPECT_EQ(ReadFolderTabName(dir.filePath(QStringLiteral("FAVORITE")), QString()), QStringLiteral("お気に入り"));

    caption.close();
    // Removing only the caption file shows that the existing folder decides: the second call does
    // not write the file again.
    ASSERT_TRUE(caption.remove());
    QString again = dir.path() + QLatin1Char('\\');
    EnsureFavoriteFolder(again); // the folder exists: nothing is made
    EXPECT_FALSE(caption.exists());
}

} // namespace
