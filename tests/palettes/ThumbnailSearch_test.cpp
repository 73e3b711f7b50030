// The parts palette's keyword search: the keyword's normal form (full-width, hiragana, upper
// case), the word test, and searches over a copy of the shipped catalogue that fill the grid,
// the first folder list's search entry and "SEARCH.TXT".
#include "CatalogueFixture.h"

#include "palettes/skPartPalette.h"
#include "palettes/skWindowPro2Palette.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/text/CodePage.h"
#include "platform/ui/Strings.h"

#include <QComboBox>
#include <QElapsedTimer>

using namespace palettetest;

namespace {

TEST(SearchText, NormalFormIsFullWidthHiraganaUpperCaseTrimmed)
{
    // QString members let the rows be written as plain UTF-8 literals, and the expected column may
    // show full-width spaces, which the loop below turns into ordinary ones.
    const struct
    {
        QString typed, normal;
    } cases[] = {
        {"desk", "ＤＥＳＫ"},
        {"Desk-1400", "ＤＥＳＫ－１４００"},
        {"ﾃﾞｽｸ", "ですく"},             // half-width with a voiced mark joins into one letter
        {"デスク", "ですく"},
        {"ﾊﾟｲﾌﾟ ｳﾞｫ", "ぱいぷ ゔぉ"},    // semi-voiced, ヴ and a small letter
        {"ｰ｡ﾞ", "ー。゛"},              // a voiced mark with no letter before it stays a mark
        {"ﾏﾞ", "ま゛"},                 // and after a letter that takes none
        {"　回転椅子　 肘付 ", "回転椅子　 肘付"}, // only the ends are trimmed
        {"  ", ""},
        {"ａｂｃ", "ＡＢＣ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(skThumbnailPalette::NormalizeSearchText(c.typed),
                  QString(c.normal).replace(QChar(0x3000), QLatin1Char(' ')))
            << c.typed.toStdString();
}

TEST(SearchText, WordsAreSplitAtSpacesAndTabsAndMatchInAnyOrder)
{
    // The split works on normalized text, so both steps run here in the order a typed keyword
    // needs them.
    const auto words = [](const QString& typed) {
        return skThumbnailPalette::SplitSearchWords(skThumbnailPalette::NormalizeSearchText(typed));
    };
    EXPECT_EQ(words("kc  200"), (QStringList{"ＫＣ", "２００"}));
    EXPECT_EQ(words("a\t　b"), (QStringList{"Ａ", "Ｂ"}));
    // Blanks alone must give an empty list, not a list holding one empty word.
    EXPECT_TRUE(words(" 　\t").isEmpty());

    // The text column goes in raw while the typed column is normalized first, so the matcher has
    // to normalize the text itself: half-width "ｽﾀｯｷﾝｸﾞﾁｪｱ" matches "すたっきんぐ". All words must
    // occur, hence "回転  肘付" fails on "回転椅子", and an empty word list matches nothing.
    const struct
    {
        QString text, typed;
        bool match;
    } cases[] = {
        {"回転椅子 肘付", "肘付  回転", true},
        {"回転椅子", "回転  肘付", false},
        {"スタッキングチェア", "ｽﾀｯｷﾝｸﾞ", true},
        {"ｽﾀｯｷﾝｸﾞﾁｪｱ", "すたっきんぐ", true},
        {"KC-200", "kc-200", true},
        {"ChairArm.m3d", "CHAIR arm", true},
        {"", "chair", false},
        {"Chair", " ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(skThumbnailPalette::MatchSearchWords(c.text, words(c.typed)), c.match)
            << c.text.toStdString() << " / " << c.typed.toStdString();
}

class SearchTest : public CatalogueTest
{
protected:
    // Builds a new palette and points the member at it. A second call in the same test therefore
    // shows what a fresh palette reads back from disk.
    skPartPalette* Open()
    {
        palette = Make<skPartPalette>(151, 5);
        Settle();
        return palette;
    }
    QString Parts(const QString& relative) const { return QDir(data.filePath("parts")).filePath(relative); }
    // Bare file names in result order, duplicates kept; tests that don't care about the order sort
    // them. Open must have run first, as the palette pointer is null until then.
    QStringList Found() const
    {
        QStringList names;
        for (const QString& path : palette->GetSearchResults())
            names << QFileInfo(path).fileName();
        return names;
    }
    // The lines of the search file, as stored.
    QStringList SearchFile() const
    {
        QFile file(Parts("SEARCH/SEARCH.TXT"));
        // A file that can't be opened gives the same empty list as an empty one, so tests that
        // need its absence ask the file system instead.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Skipping empty parts drops the piece after the final line break, so the list size equals
        // the number of filled lines.
        return platform::text::fromAnsi(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    skPartPalette* palette = nullptr;
};

} // namespace

TEST_F(SearchTest, KeywordsFindPartsByNameNumberPriceAndFileName)
{
    Open();
    const struct
    {
        const char* keyword;
        QStringList found;
    } cases[] = {
        {"ｽﾀｯｷﾝｸﾞ", {"ChairStacking.m3d"}},                  // half-width against the full-width name
        {"kc-200", {"ChairStacking.m3d"}},                      // lower case against the number
        {"12000", {"ChairStacking.m3d"}},                       // one word: the price
        {"回転椅子  肘付", {"ChairArm.m3d"}},                   // two words, two spaces
        {"chair", {"ChairArm.m3d", "Chair.m3d", "ChairStacking.m3d"}}, // the file names
        {"korvath 12000", {}},                                  // the price only for one word
    };
    for (const auto& c : cases) {
        // Cleared before each search so that the box check below sees only this keyword's
        // messages.
        boxes.clear();
        palette->SearchParts(QString::fromUtf8(c.keyword));
        QStringList found = Found();
        found.sort();
        QStringList expected = c.found;
        expected.sort();
        EXPECT_EQ(found, expected) << c.keyword;
        EXPECT_EQ(palette->GetItemPaths(), palette->GetSearchResults()) << c.keyword;
        // A box must appear exactly when no part is expected: "chair" expects three files and no
        // box, "korvath 12000" expects no files and a box.
        EXPECT_EQ(boxes.isEmpty(), !c.found.isEmpty()) << "nothing found is said: " << c.keyword;
        EXPECT_TRUE(services.enabled);
    }
    // Relies on the last row being the one that finds nothing; a row with hits added after it
    // would leave the list empty here.
    EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(38359)});
}

TEST_F(SearchTest, ResultsFillTheGridTheSearchEntryAndTheSearchFile)
{
    Open();
    palette->SearchParts(QStringLiteral("Chair"));
    ASSERT_EQ(palette->GetSearchResults().size(), 3);
    CTitledPicsWnd& grid = *palette->GetGrid();
    ASSERT_EQ(grid.GetCount(), 3);
    // The titles are the parts' names.
    const qsizetype stacking = palette->GetSearchResults().indexOf(Parts("チェア/会議用/スタッキング/ChairStacking.m3d"));
    // The index from the result list can be used on the grid because both hold the parts in the
    // same order when all files can be read.
    EXPECT_EQ(grid.GetItemTitle(int(stacking)), QStringLiteral("スタッキングチェア"));
    QComboBox* first = palette->GetFolderList(0);
    EXPECT_EQ(first->currentText(), QStringLiteral("検索結果：Chair"));
    EXPECT_TRUE(palette->IsSearchListShown());
    ASSERT_EQ(services.progress.made, 1);
    EXPECT_EQ(services.progress.caption, QStringLiteral("パーツ検索"));
    EXPECT_EQ(services.progress.positions.back(), 100);
    EXPECT_TRUE(services.progress.status.endsWith(QStringLiteral("個のパーツがみつかりました")))
        << services.progress.status.toStdString();

    // Layout of the file: keyword as typed (not its normal form), number of results, then one
    // stored path per line, so three hits make five lines.
    QStringList expected{"Chair", "3"};
    for (const QString& path : palette->GetSearchResults())
        expected << platform::paths::toStoredPath(path);
    EXPECT_EQ(SearchFile(), expected);

    // A second search replaces the entry; a palette made afterwards reads the results back.
    palette->SearchParts(QStringLiteral("ﾜｺﾞﾝ"));
    // Counts the entries with the result prefix; a total of one proves that the entry for "Chair"
    // went away when the one for "ﾜｺﾞﾝ" came.
    int entries = 0;
    for (int i = 0; i < first->count(); ++i)
        entries += first->itemText(i).startsWith(QStringLiteral("検索結果：")) ? 1 : 0;
    EXPECT_EQ(entries, 1);
    // Copied before Open replaces the palette, to compare with what the new one reads.
    const QStringList results = palette->GetSearchResults();
    EXPECT_EQ(Found(), QStringList{"Wagon3.m3d"});
    Open();
    EXPECT_EQ(palette->GetLastKeyword(), QStringLiteral("ﾜｺﾞﾝ"));
    EXPECT_EQ(palette->GetSearchResults(), results);
    EXPECT_EQ(palette->GetFolderList(0)->itemText(palette->GetFolderList(0)->count() - 1),
              QStringLiteral("検索結果：ﾜｺﾞﾝ"));
}

TEST_F(SearchTest, AnEmptyKeywordChangesNothingAndNoProgressWindowStopsTheSearch)
{
    Open();
    palette->SearchParts(QStringLiteral(" 　 "));
    EXPECT_EQ(services.progress.made, 0);
    EXPECT_FALSE(palette->IsSearchListShown());
    // Must be asked before the next search, so that a missing file can be put down to the blank
    // keyword alone.
    EXPECT_FALSE(QFileInfo::exists(Parts("SEARCH/SEARCH.TXT")));

    services.progressAvailable = false;
    palette->SearchParts(QStringLiteral("chair"));
    // The boxes were not cleared in between, so the single message also proves that the blank
    // keyword raised none.
    EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(38484)});
    EXPECT_EQ(palette->GetGrid()->GetCount(), 0);
    EXPECT_TRUE(services.enabled);
}

// Files the search cannot read, links out of the tree and back up it, and hidden entries.
TEST_F(SearchTest, UnreadableFilesAreListedWithoutPictureAndLinksStayInsideTheTree)
{
    const QString swivel = Parts("チェア/事務用/回転椅子");
    QTemporaryDir outside;
    // The files and links added here carry "chair" in their names wherever a name match could find
    // them, so one missing from the results was left out for its place or kind, not for its name.
    ASSERT_TRUE(QFile::copy(swivel + "/Chair.m3d", outside.filePath("ChairOutside.m3d")));
    ASSERT_TRUE(QFile::link(outside.filePath("ChairOutside.m3d"), swivel + "/ChairLinkOut.m3d"));
    ASSERT_TRUE(QFile::link(outside.path(), swivel + "/OutsideFolder"));
    ASSERT_TRUE(QFile::link(Parts("Chair"), swivel + "/Loop"));               // back up the tree
    ASSERT_TRUE(QFile::link(swivel + "/Missing.m3d", swivel + "/ChairGone.m3d")); // cannot be opened
    ASSERT_TRUE(QFile::copy(swivel + "/Chair.m3d", swivel + "/.ChairHidden.m3d"));
    Open();
    palette->SearchParts(QStringLiteral("chair"));
    QStringList found = Found();
    found.sort();
    // ChairGone.m3d has no readable contents and is found by its file name alone.
    EXPECT_EQ(found, (QStringList{"Chair.m3d", "ChairArm.m3d", "ChairGone.m3d", "ChairStacking.m3d"}));
    // Four results but three pictures: with an unreadable file among the results, grid indexes and
    // result indexes no longer line up.
    EXPECT_EQ(palette->GetGrid()->GetCount(), 3) << "the file that cannot be opened gets no picture";
    EXPECT_FALSE(palette->GetItemPaths().contains(swivel + "/ChairGone.m3d"));
}

TEST_F(SearchTest, ResultsOutsideTheTreeInTheSearchFileAreDropped)
{
    // The file has to be complete before Open, since a palette reads it when it is made.
    ASSERT_TRUE(QDir().mkpath(Parts("SEARCH")));
    QFile file(Parts("SEARCH/SEARCH.TXT"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString inside = platform::paths::toStoredPath(Parts("チェア/事務用/回転椅子/Chair.m3d"));
    const QString outside = platform::paths::toStoredPath(QDir::tempPath() + "/Elsewhere.m3d");
    // Begins with the tree's own folder but climbs out: parts/Chair/../../Escaped.m3d lies beside
    // parts, so a plain prefix comparison would let it in.
    const QString upAndOut = platform::paths::toStoredPath(Parts("Chair")) + "\\..\\..\\Escaped.m3d";
    file.write(platform::text::toAnsi(QStringList{"chair", "3", inside, outside, upAndOut}.join("\r\n") + "\r\n"));
    // Closing flushes the buffered text to disk before the palette reads it.
    file.close();
    Open();
    EXPECT_EQ(palette->GetSearchResults(), QStringList{Parts("チェア/事務用/回転椅子/Chair.m3d")});
}

TEST_F(SearchTest, ASearchStopsAfterAThousandResultsOrWhenCancelled)
{
    const QString folder = Parts("チェア/会議用/スタッキング");
    // Copy0000 to Copy1009 plus the original make 1011 matches, just past the limit of 1000. The
    // copies' file names lack the keyword, so they are not found by file name.
    for (int i = 0; i < 1010; ++i)
        ASSERT_TRUE(QFile::copy(folder + "/ChairStacking.m3d",
                                folder + QStringLiteral("/Copy%1.m3d").arg(i, 4, 10, QChar('0'))));
    Open();
    QElapsedTimer timer;
    timer.start();
    palette->SearchParts(QStringLiteral("スタッキング"));
    // The time is only printed; no limit is tested, so a slow machine can't fail the test.
    std::printf("[ bench ] search finding 1000 of 1032 part files: %lld ms\n", timer.elapsed());
    EXPECT_EQ(palette->GetSearchResults().size(), 1000);
    EXPECT_EQ(palette->GetGrid()->GetCount(), 1000);
    // 1000 paths plus the keyword line and the count line.
    EXPECT_EQ(SearchFile().size(), 1002);

    services.progress.cancelAfter = 5;
    palette->SearchParts(QStringLiteral("スタッキング"));
    // An upper bound, not an exact count. It also shows that the cancelled search replaced the
    // 1000 earlier results.
    EXPECT_LT(palette->GetSearchResults().size(), 10);
    EXPECT_TRUE(services.enabled);
}

// The door and window palette shows a found pair once, under its pair path.
TEST_F(SearchTest, TheDoorPaletteFindsAPairOnce)
{
    auto* doors = Make<skWindowPro2Palette>(204, 4);
    Settle();
    doors->SearchParts(QStringLiteral("doorsingle"));
    // The "?" stands where the pair's file names differ, so this path names no single file; the
    // picture below comes from the L file.
    EXPECT_EQ(doors->GetSearchResults(), QStringList{QDir(data.filePath("fit")).filePath("ドア/開き戸/片開き/DoorSingle?.M3D")});
    ASSERT_EQ(doors->GetGrid()->GetCount(), 1);
    EXPECT_EQ(doors->GetGrid()->GetPicturePath(0), QDir(data.filePath("fit")).filePath("ドア/開き戸/片開き/DoorSingleL.M3D"));
}
