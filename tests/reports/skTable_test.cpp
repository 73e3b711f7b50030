/*
 * Checks the report table class from outside: cell, row and column storage, border and alignment
 * bits, CSV and TSV output, joining of tables, and text measuring. Most tests build a table from a
 * grid of strings, change it, then compare it as a grid again or as exact bytes. In those grids
 * the string "<null>" stands for a cell without text, which is distinct from an empty string.
 * Grids are indexed row first, whereas the table's cell methods take the column first.
 */
#include "reports/TableTestSupport.h"
#include "reports/table/TableFont.h"
#include "reports/table/TableText.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>


using tabletest::Cells;
using tabletest::Grid;
using tabletest::MakeTable;

namespace {

QString CellText(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

// Measuring only answers a width and does not store it: the columns measure 20, twice the margin
// of 10, while their set widths and the total stay 0.
TEST(skTable, ANewTableIsEmptyAndMeasuresTwiceItsMargin)
{
    skTable table(3, 2);
    table.SetCellMargin(10);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(table.GetColumnWidth(c), 0);
        EXPECT_EQ(table.GetColumnFlags(c), 0);
        EXPECT_EQ(table.MeasureColumnWidth(c), 20);
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(table.GetCellFlags(c, r), 0);
            EXPECT_EQ(table.GetCellText(c, r), nullptr);
        }
    }
    EXPECT_EQ(table.GetTotalWidth(), 0);
    EXPECT_EQ(table.GetUserData(), nullptr);
    // The margins count only where there is a cell to measure: a column past the last, or a table
    // without rows, gives 0 and not 20.
    EXPECT_EQ(table.MeasureColumnWidth(3), 0);
    EXPECT_EQ(skTable(2, 0).MeasureColumnWidth(0), 0);
}

TEST(skTable, OutOfRangeIndexesAreIgnoredAndAnswerZero)
{
    skTable table(2, 2);
    table.SetCellFlags(2, 0, 5);
    table.SetCellText(0, -1, u"x");
    table.SetColumnWidth(-1, 5);
    table.SetRowHeight(2, 5);
    EXPECT_EQ(table.GetCellFlags(2, 0), 0);
    EXPECT_EQ(table.GetCellText(0, -1), nullptr);
    EXPECT_EQ(table.GetTotalWidth() + table.GetTotalHeight(), 0);
    // The check state answers -1 out of range, the same as for a cell without a check, because 0
    // is a valid state.
    EXPECT_EQ(table.GetCellCheck(5, 5), -1);
    table.SetCellText(0, 0, nullptr);
    EXPECT_EQ(table.GetCellText(0, 0), nullptr);
}

// Borders are single bits that can be read off the corners. The top left cell of a frame has 0x500
// and the bottom right one 0xA00, so 0x100 and 0x400 are the left and top edges.
TEST(skTable, FlagWordsOfBordersAlignmentAndChecks)
{
    skTable grid(2, 2);
    // A line between two cells is stored once, by the left or upper cell. Column 1 therefore lacks
    // the left bit (0xF00 becomes 0xE00), row 1 lacks the top bit (0xB00), and the last cell lacks
    // both (0xA00).
    grid.SetGridLines();
    EXPECT_EQ(grid.GetCellFlags(0, 0), 0xF00);
    EXPECT_EQ(grid.GetCellFlags(1, 0), 0xE00);
    EXPECT_EQ(grid.GetCellFlags(0, 1), 0xB00);
    EXPECT_EQ(grid.GetCellFlags(1, 1), 0xA00);

    skTable frame(3, 3);
    frame.SetOuterFrame();
    EXPECT_EQ(frame.GetCellFlags(0, 0), 0x500);
    EXPECT_EQ(frame.GetCellFlags(1, 1), 0);
    EXPECT_EQ(frame.GetCellFlags(2, 2), 0xA00);
    frame.ClearAllBorders();
    EXPECT_EQ(frame.GetCellFlags(0, 0), 0);

    skTable cell(1, 1);
    cell.SetCellFlags(0, 0, 0x1F01);
    // Setting the alignment replaces the low bits and leaves the rest: 0x1F01 becomes 0x1F04, with
    // its borders kept.
    cell.SetCellAlign(0, 0, 0x4);
    EXPECT_EQ(cell.GetCellFlags(0, 0), 0x1F04);
    EXPECT_EQ(cell.IsCellRight(0, 0), 1);
    EXPECT_EQ(cell.IsCellLeft(0, 0), 0);
    EXPECT_EQ(cell.HasTopBorder(0, 0), 1);
    cell.ClearTopBorder(0, 0);
    EXPECT_EQ(cell.HasTopBorder(0, 0), 0);

    skTable check(1, 1);
    // Text alone does not make a check cell, even when it reads "ON"; the state is -1 until
    // SetCellCheck, which also replaces the text, here with "IND" for state 2.
    check.SetCellText(0, 0, u"ON");
    EXPECT_EQ(check.GetCellCheck(0, 0), -1) << "no check flag";
    check.SetCellCheck(0, 0, 2);
    EXPECT_EQ(check.GetCellCheck(0, 0), 2);
    EXPECT_EQ(check.Text(0, 0), QStringLiteral("IND"));
    check.SetCellCheck(0, 0, 0);
    EXPECT_EQ(check.GetCellCheck(0, 0), 0);
}

TEST(skTable, SeparatedTextByteForByte)
{
    // One table with its expected output in both formats; an excludedColumn of -1 leaves all
    // columns in.
    struct Case
    {
        const char* name;
        Grid rows;
        int excludedColumn;
        QByteArray csv;
        QByteArray tsv;
    };
    // An empty cell is written as two quotes and a null cell as nothing, though its separator
    // stays. A quote inside a cell is doubled, so a lone quote gives four. In code page 932 the
    // character ソ is the bytes 83 5C, whose second byte equals a backslash; it must pass unchanged
    // and the quote after it still be doubled. With no column left, not even line ends are
    // written.
    const Case cases[] = {
        {"two cells", {{CellText("A"), CellText("B")}}, -1, "\"A\",\"B\"\r\n", "\"A\"\t\"B\"\r\n"},
        {"quote alone", {{CellText("\"")}}, -1, "\"\"\"\"\r\n", "\"\"\"\"\r\n"},
        {"empty and null", {{CellText(""), CellText("<null>"), CellText("x")}}, -1, "\"\",,\"x\"\r\n", "\"\"\t\t\"x\"\r\n"},
        {"null last", {{CellText("x"), CellText("<null>")}}, -1, "\"x\",\r\n", "\"x\"\t\r\n"},
        {"comma and line break", {{CellText("a,b"), CellText("c\r\nd")}}, -1, "\"a,b\",\"c\r\nd\"\r\n", "\"a,b\"\t\"c\r\nd\"\r\n"},
        {"excluded column", {{CellText("a"), CellText("b")}, {CellText("c"), CellText("d")}}, 0, "\"b\"\r\n\"d\"\r\n", "\"b\"\r\n\"d\"\r\n"},
        {"only column excluded", {{CellText("a")}}, 0, "", ""},
        {"double-byte copied whole", {{CellText("ソ\"")}}, -1, "\"\x83\x5C\"\"\"\r\n", "\"\x83\x5C\"\"\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = MakeTable(c.rows);
        if (c.excludedColumn >= 0)
            table->SetColumnFlags(c.excludedColumn, kColumnNotExported);
        // A null buffer asks only for the length, so the same call sizes the buffer and then fills
        // it.
        const int length = table->WriteCsv(nullptr);
        ASSERT_EQ(length, c.csv.size());
        QByteArray buffer(length + 1, '\0');
        EXPECT_EQ(table->WriteCsv(buffer.data()), length);
        EXPECT_EQ(QByteArray(buffer.constData(), length), c.csv);
        QByteArray tsv(table->WriteTsv(nullptr) + 1, '\0');
        table->WriteTsv(tsv.data());
        // The buffer was made one byte longer than the reported length; that byte is dropped
        // before comparing.
        EXPECT_EQ(tsv.chopped(1), c.tsv);
    }
}

// Python's csv module serves as an independent reader. It opens the file with newline='' so that
// the line break inside a cell comes back as \r\n. Null and empty cells both return as empty
// strings, so this round trip cannot tell them apart.
TEST(skTable, SpreadsheetReadersGetTheCellsBack)
{
    const Grid rows = {{CellText("名称"), CellText("数量"), CellText("メモ")},
                       {CellText("机 \"W1200\""), CellText("1,200"), CellText("一行目\r\n二行目")},
                       {CellText(""), CellText("<null>"), CellText("表")}};
    auto table = MakeTable(rows);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("t.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SeparatedText(*table, ','));
    // Closing writes out buffered data before the other process opens the file.
    file.close();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import csv,sys,json\n"
                                                       "rows=list(csv.reader(open(sys.argv[1],encoding='cp932',newline='')))\n"
                                                       "sys.stdout.buffer.write(json.dumps(rows,ensure_ascii=False).encode())"),
                  path});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()),
              CellText("[[\"名称\", \"数量\", \"メモ\"], [\"机 \\\"W1200\\\"\", \"1,200\", \"一行目\\r\\n二行目\"], "
                "[\"\", \"\", \"表\"]]"));
}

TEST(skTable, CharactersOutsideTheCodePageAreFoundCellByCell)
{
    auto table = MakeTable({{CellText("机"), CellText("ok")}, {CellText("x"), CellText("😀 chair")}});
    const auto cell = FindFirstCellOutsideAnsi(*table);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->column, 1);
    EXPECT_EQ(cell->row, 1);
    // The search passes over columns that are not exported, so excluding the emoji's column leaves
    // nothing to find.
    table->SetColumnFlags(1, kColumnNotExported);
    EXPECT_FALSE(FindFirstCellOutsideAnsi(*table));
    EXPECT_EQ(SeparatedText(*MakeTable({{CellText("é😀")}}), ',', TableTextCode::Utf8), QByteArray("\"é😀\"\r\n"));
}

// Five rows and five rows give eight, as the first table's totals and the second's heading drop
// out. Row r of the second table lands at r + 3: its row 1 becomes row 4 and its totals row 4
// becomes row 7, taking their flags along. The added third column is null in the first table's
// rows, heading included, so "X3" is not carried over.
TEST(skTable, AppendRowsKeepsTheFirstHeadingAndTheLastTotals)
{
    auto first = MakeTable({{CellText("H1"), CellText("H2")}, {CellText("a"), CellText("1")}, {CellText("b"), CellText("2")}, {CellText("c"), CellText("3")}, {CellText("T"), CellText("6")}}, 1, 1);
    auto second = MakeTable({{CellText("X1"), CellText("X2"), CellText("X3")}, {CellText("d"), CellText("4"), CellText("z")}, {CellText("e"), CellText("5"), CellText("<null>")},
                             {CellText("f"), CellText("6"), CellText("<null>")}, {CellText("U"), CellText("15"), CellText("<null>")}},
                            1, 1);
    first->SetColumnWidth(0, 50);
    second->SetColumnWidth(0, 30);
    second->SetColumnWidth(2, 70);
    second->SetCellFlags(0, 4, 0x804);
    second->SetRowFlags(1, 9);
    ASSERT_EQ(first->AppendRows(*second), 1);
    EXPECT_EQ(first->Rows(), 8);
    EXPECT_EQ(first->Columns(), 3);
    EXPECT_EQ(first->HeaderRows(), 1);
    EXPECT_EQ(first->FooterRows(), 1);
    EXPECT_EQ(Cells(*first), (Grid{{CellText("H1"), CellText("H2"), CellText("<null>")},
                                   {CellText("a"), CellText("1"), CellText("<null>")},
                                   {CellText("b"), CellText("2"), CellText("<null>")},
                                   {CellText("c"), CellText("3"), CellText("<null>")},
                                   {CellText("d"), CellText("4"), CellText("z")},
                                   {CellText("e"), CellText("5"), CellText("<null>")},
                                   {CellText("f"), CellText("6"), CellText("<null>")},
                                   {CellText("U"), CellText("15"), CellText("<null>")}}));
    // A column both tables have stays at 50 against the other's 30; the added one takes its width
    // of 70 from the second table.
    EXPECT_EQ(first->GetColumnWidth(0), 50);
    EXPECT_EQ(first->GetColumnWidth(2), 70);
    EXPECT_EQ(first->GetCellFlags(0, 7), 0x804);
    EXPECT_EQ(first->GetRowFlags(4), 9);
    EXPECT_EQ(Cells(*second)[1][0], CellText("d")) << "the other table stays as it was";
}

// The new column goes in at index 0, so existing cells move right with their flags and widths.
// Heading rows get the title, the others the label, and the new cells start without flags.
TEST(skTable, InsertLabelColumn)
{
    auto labelled = MakeTable({{CellText("H")}, {CellText("a")}, {CellText("b")}}, 1, 0);
    labelled->SetCellFlags(0, 1, 0xF04);
    labelled->InsertLabelColumn(CellText("file1"), CellText("ファイル"));
    EXPECT_EQ(Cells(*labelled), (Grid{{CellText("ファイル"), CellText("H")}, {CellText("file1"), CellText("a")}, {CellText("file1"), CellText("b")}}));
    EXPECT_EQ(labelled->GetCellFlags(1, 1), 0xF04);
    EXPECT_EQ(labelled->GetCellFlags(0, 1), 0);
    EXPECT_GT(labelled->GetColumnWidth(0), 20);

    auto empty = MakeTable({{CellText("H")}, {CellText("a")}}, 1, 0);
    empty->SetColumnWidth(0, 33);
    // Without a label the title is left out too: the whole column is null and only as wide as its
    // margins, 20.
    empty->InsertLabelColumn(QString(), CellText("ファイル"));
    EXPECT_EQ(Cells(*empty), (Grid{{CellText("<null>"), CellText("H")}, {CellText("<null>"), CellText("a")}}));
    EXPECT_EQ(empty->GetColumnWidth(0), 20);
    EXPECT_EQ(empty->GetColumnWidth(1), 33);
}

TEST(skTable, MeasuredWidthsGrowWithTheTextAndTheFont)
{
    tabletest::RegistryScope registry;
    auto table = MakeTable({{CellText("i")}, {CellText("ゾーン名称ゾーン名称")}});
    const int wide = table->MeasureColumnWidth(0);
    // The bound is 20 for the margins plus 10 characters of 40 at eight tenths, 320, so more than
    // 340.
    EXPECT_GT(wide, 20 + 10 * 40 * 8 / 10) << "ten full-width characters are about ten heights wide";
    table->SetFontHeight(80);
    EXPECT_GT(table->MeasureColumnWidth(0), wide + 300);
    EXPECT_EQ(TableFontFace(), CellText("ＭＳ ゴシック"));
    // The face is set without naming a table, so it is shared state. An empty name selects ＭＳ Ｐ明朝,
    // not the face reported before the call.
    SetTableFontFace(QString());
    EXPECT_EQ(TableFontFace(), CellText("ＭＳ Ｐ明朝"));
}
