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

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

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
    EXPECT_EQ(table.GetCellCheck(5, 5), -1);
    table.SetCellText(0, 0, nullptr);
    EXPECT_EQ(table.GetCellText(0, 0), nullptr);
}

TEST(skTable, FlagWordsOfBordersAlignmentAndChecks)
{
    skTable grid(2, 2);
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
    cell.SetCellAlign(0, 0, 0x4);
    EXPECT_EQ(cell.GetCellFlags(0, 0), 0x1F04);
    EXPECT_EQ(cell.IsCellRight(0, 0), 1);
    EXPECT_EQ(cell.IsCellLeft(0, 0), 0);
    EXPECT_EQ(cell.HasTopBorder(0, 0), 1);
    cell.ClearTopBorder(0, 0);
    EXPECT_EQ(cell.HasTopBorder(0, 0), 0);

    skTable check(1, 1);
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
    struct Case
    {
        const char* name;
        Grid rows;
        int excludedColumn;
        QByteArray csv;
        QByteArray tsv;
    };
    const Case cases[] = {
        {"two cells", {{Q("A"), Q("B")}}, -1, "\"A\",\"B\"\r\n", "\"A\"\t\"B\"\r\n"},
        {"quote alone", {{Q("\"")}}, -1, "\"\"\"\"\r\n", "\"\"\"\"\r\n"},
        {"empty and null", {{Q(""), Q("<null>"), Q("x")}}, -1, "\"\",,\"x\"\r\n", "\"\"\t\t\"x\"\r\n"},
        {"null last", {{Q("x"), Q("<null>")}}, -1, "\"x\",\r\n", "\"x\"\t\r\n"},
        {"comma and line break", {{Q("a,b"), Q("c\r\nd")}}, -1, "\"a,b\",\"c\r\nd\"\r\n", "\"a,b\"\t\"c\r\nd\"\r\n"},
        {"excluded column", {{Q("a"), Q("b")}, {Q("c"), Q("d")}}, 0, "\"b\"\r\n\"d\"\r\n", "\"b\"\r\n\"d\"\r\n"},
        {"only column excluded", {{Q("a")}}, 0, "", ""},
        {"double-byte copied whole", {{Q("ソ\"")}}, -1, "\"\x83\x5C\"\"\"\r\n", "\"\x83\x5C\"\"\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = MakeTable(c.rows);
        if (c.excludedColumn >= 0)
            table->SetColumnFlags(c.excludedColumn, kColumnNotExported);
        const int length = table->WriteCsv(nullptr);
        ASSERT_EQ(length, c.csv.size());
        QByteArray buffer(length + 1, '\0');
        EXPECT_EQ(table->WriteCsv(buffer.data()), length);
        EXPECT_EQ(QByteArray(buffer.constData(), length), c.csv);
        QByteArray tsv(table->WriteTsv(nullptr) + 1, '\0');
        table->WriteTsv(tsv.data());
        EXPECT_EQ(tsv.chopped(1), c.tsv);
    }
}

TEST(skTable, SpreadsheetReadersGetTheCellsBack)
{
    const Grid rows = {{Q("名称"), Q("数量"), Q("メモ")},
                       {Q("机 \"W1200\""), Q("1,200"), Q("一行目\r\n二行目")},
                       {Q(""), Q("<null>"), Q("表")}};
    auto table = MakeTable(rows);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("t.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SeparatedText(*table, ','));
    file.close();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import csv,sys,json\n"
                                                       "rows=list(csv.reader(open(sys.argv[1],encoding='cp932',newline='')))\n"
                                                       "sys.stdout.buffer.write(json.dumps(rows,ensure_ascii=False).encode())"),
                  path});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()),
              Q("[[\"名称\", \"数量\", \"メモ\"], [\"机 \\\"W1200\\\"\", \"1,200\", \"一行目\\r\\n二行目\"], "
                "[\"\", \"\", \"表\"]]"));
}

TEST(skTable, CharactersOutsideTheCodePageAreFoundCellByCell)
{
    auto table = MakeTable({{Q("机"), Q("ok")}, {Q("x"), Q("😀 chair")}});
    const auto cell = FindFirstCellOutsideAnsi(*table);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->column, 1);
    EXPECT_EQ(cell->row, 1);
    table->SetColumnFlags(1, kColumnNotExported);
    EXPECT_FALSE(FindFirstCellOutsideAnsi(*table));
    EXPECT_EQ(SeparatedText(*MakeTable({{Q("é😀")}}), ',', TableTextCode::Utf8), QByteArray("\"é😀\"\r\n"));
}

TEST(skTable, AppendRowsKeepsTheFirstHeadingAndTheLastTotals)
{
    auto first = MakeTable({{Q("H1"), Q("H2")}, {Q("a"), Q("1")}, {Q("b"), Q("2")}, {Q("c"), Q("3")}, {Q("T"), Q("6")}}, 1, 1);
    auto second = MakeTable({{Q("X1"), Q("X2"), Q("X3")}, {Q("d"), Q("4"), Q("z")}, {Q("e"), Q("5"), Q("<null>")},
                             {Q("f"), Q("6"), Q("<null>")}, {Q("U"), Q("15"), Q("<null>")}},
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
    EXPECT_EQ(Cells(*first), (Grid{{Q("H1"), Q("H2"), Q("<null>")},
                                   {Q("a"), Q("1"), Q("<null>")},
                                   {Q("b"), Q("2"), Q("<null>")},
                                   {Q("c"), Q("3"), Q("<null>")},
                                   {Q("d"), Q("4"), Q("z")},
                                   {Q("e"), Q("5"), Q("<null>")},
                                   {Q("f"), Q("6"), Q("<null>")},
                                   {Q("U"), Q("15"), Q("<null>")}}));
    EXPECT_EQ(first->GetColumnWidth(0), 50);
    EXPECT_EQ(first->GetColumnWidth(2), 70);
    EXPECT_EQ(first->GetCellFlags(0, 7), 0x804);
    EXPECT_EQ(first->GetRowFlags(4), 9);
    EXPECT_EQ(Cells(*second)[1][0], Q("d")) << "the other table stays as it was";
}

TEST(skTable, InsertLabelColumn)
{
    auto labelled = MakeTable({{Q("H")}, {Q("a")}, {Q("b")}}, 1, 0);
    labelled->SetCellFlags(0, 1, 0xF04);
    labelled->InsertLabelColumn(Q("file1"), Q("ファイル"));
    EXPECT_EQ(Cells(*labelled), (Grid{{Q("ファイル"), Q("H")}, {Q("file1"), Q("a")}, {Q("file1"), Q("b")}}));
    EXPECT_EQ(labelled->GetCellFlags(1, 1), 0xF04);
    EXPECT_EQ(labelled->GetCellFlags(0, 1), 0);
    EXPECT_GT(labelled->GetColumnWidth(0), 20);

    auto empty = MakeTable({{Q("H")}, {Q("a")}}, 1, 0);
    empty->SetColumnWidth(0, 33);
    empty->InsertLabelColumn(QString(), Q("ファイル"));
    EXPECT_EQ(Cells(*empty), (Grid{{Q("<null>"), Q("H")}, {Q("<null>"), Q("a")}}));
    EXPECT_EQ(empty->GetColumnWidth(0), 20);
    EXPECT_EQ(empty->GetColumnWidth(1), 33);
}

TEST(skTable, MeasuredWidthsGrowWithTheTextAndTheFont)
{
    tabletest::RegistryScope registry;
    auto table = MakeTable({{Q("i")}, {Q("ゾーン名称ゾーン名称")}});
    const int wide = table->MeasureColumnWidth(0);
    EXPECT_GT(wide, 20 + 10 * 40 * 8 / 10) << "ten full-width characters are about ten heights wide";
    table->SetFontHeight(80);
    EXPECT_GT(table->MeasureColumnWidth(0), wide + 300);
    EXPECT_EQ(TableFontFace(), Q("ＭＳ ゴシック"));
    SetTableFontFace(QString());
    EXPECT_EQ(TableFontFace(), Q("ＭＳ Ｐ明朝"));
}
