// The shortcut list: the table's reading of ShortCutKey.dat (runs of tabs, empty lines, UTF-16),
// layer placeholders and their bounded reading, NoWallPick leaving out F6 to F9, and the
// header sorting on the raw texts.
#include "app/mainframe/CShortCutKeyTable.h"
#include "app/mainframe/skShortCutDialog.h"

#include "MainFrameFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Stands in for the layer table: rows 0 to 5 have names, and any other row gives an empty string.
QString layerName(int row)
{
    static const QStringList names = {"図枠", "床", "部屋", "柱", "建具", "家具"};
    return row >= 0 && row < names.size() ? names[row] : QString();
}

TEST(CShortCutKeyTable, ReadsRowsOfUpToThreeTabSeparatedFields)
{
    CShortCutKeyTable table({});
    for (const char* line : {"F1\t\tHelp", "", "F2\tRename\tA name\textra", "Ctrl+S"})
        table.ParseLine(QString::fromUtf8(line));
    using Row = CShortCutKeyTable::Row;
    // A run of tabs separates only once, so Help becomes the second field of F1. An empty line
    // still makes a row, and the fourth field of F2 is dropped.
    const std::vector<Row> expected = {
        {"F1", "Help", ""}, {"", "", ""}, {"F2", "Rename", "A name"}, {"Ctrl+S", "", ""}};
    EXPECT_EQ(table.Rows(), expected);
}

TEST(CShortCutKeyTable, LoadsUtf16AndStaysUnloadedWithoutAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ShortCutKey.dat");
    CShortCutKeyTable table(path);
    EXPECT_FALSE(table.Load());
    EXPECT_FALSE(table.IsLoaded());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString text = QStringLiteral("\uFEFFF5\t再表示\t画面を描き直す\r\nF6\t壁選択\t壁を選ぶ\r\n");
    // utf16() gives two bytes per unit in the machine's byte order, and the leading mark tells the
    // reader which order that is.
    file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    file.close();
    ASSERT_TRUE(table.Load());
    // The line end after the second row does not add an empty third one.
    ASSERT_EQ(table.Rows().size(), 2u);
    EXPECT_EQ(table.Rows()[0][1], QStringLiteral("再表示"));
    EXPECT_EQ(table.Rows()[1][2], QStringLiteral("壁を選ぶ"));
}

TEST(CShortCutKeyTable, LayerPlaceholdersAreReplacedAndReadWithinTheField)
{
    // The number is read from the first placeholder, and then its exact one-digit form is replaced
    // wherever it occurs. With "%$LAYER1x$% %$LAYER1$%" the first gives 1, but only the second
    // matches and becomes row 1. The cut-off endings check that reading stops at the end of the
    // field.
    const std::pair<const char*, const char*> cases[] = {
        {"%$LAYER2$%に切り替え", "部屋に切り替え"},
        {"%$LAYER5$%と%$LAYER5$%", "家具と家具"},
        {"%$LAYER12$%", ""},                       // no row 12: empty
        {"%$LAYER1x$% %$LAYER1$%", "%$LAYER1x$% 床"}, // the one-digit form is looked for
        {"%$LAYER1x$%", "%$LAYER1x$%"},
        {"%$LAYER3$% %$LAYER4$%", "柱 %$LAYER4$%"},  // only the first placeholder's kind
        {"ends in %$LAYER", "ends in %$LAYER"},
        {"ends in %$LAYER4", "ends in %$LAYER4"},
        {"ends in %$LAYER4$", "ends in %$LAYER4$"},
        {"no layer", "no layer"},
    };
    for (const auto& [field, shown] : cases)
        EXPECT_EQ(CShortCutKeyTable::ReplaceLayerPlaceholder(QString::fromUtf8(field), layerName), QString::fromUtf8(shown))
            << field;
}

class ShortCutDialogTest : public elementtest::ResourceDialogTest
{
protected:
    void SetUp() override
    {
        elementtest::ResourceDialogTest::SetUp();
        // The rows are deliberately out of key order, so that sorting has a visible effect, and
        // the first one carries a placeholder for row 4.
        for (const char* line : {"F9\t高さ\t%$LAYER4$%を選ぶ", "F6\t壁\t壁を選ぶ", "Ctrl+A\tすべて選択\t全部", "F7\t柱\t柱"})
            table.ParseLine(QString::fromUtf8(line));
    }
    // Reads the texts from top to bottom as the list currently shows them, so the result reflects
    // the sorting.
    static QStringList Column(QTreeWidget& list, int column)
    {
        QStringList texts;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            texts << list.topLevelItem(i)->text(column);
        return texts;
    }
    CShortCutKeyTable table{QStringLiteral("/nonexistent/ShortCutKey.dat")};
};

TEST_F(ShortCutDialogTest, ShowsEveryRowWithLayerNamesAndSortsByAColumn)
{
    skShortCutDialog dialog(table, layerName, false);
    ASSERT_TRUE(dialog.Create());
    QTreeWidget* list = dialog.List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("キー"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("説明"));
    // Until a header is clicked, the rows keep the order of the table.
    EXPECT_EQ(Column(*list, 0), QStringList({"F9", "F6", "Ctrl+A", "F7"}));
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("建具を選ぶ"));
    dialog.OnColumnClick(0);
    // The first click sorts upwards by text, which puts Ctrl+A before the F keys.
    EXPECT_EQ(Column(*list, 0), QStringList({"Ctrl+A", "F6", "F7", "F9"}));
}

TEST_F(ShortCutDialogTest, NoWallPickLeavesOutTheWallPickKeys)
{
    // A lower-case key is added to check that the comparison ignores case. Of the five rows, F9,
    // F6, F7 and f8 are left out.
    table.ParseLine(QStringLiteral("f8\t小文字\t大小を問わない"));
    skShortCutDialog dialog(table, layerName, true);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(Column(*dialog.List(), 0), QStringList({"Ctrl+A"}));
}

} // namespace
