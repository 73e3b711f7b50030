/*
 * Drives the table window as a user and a plug-in would: show a table, select in the grid, run a
 * command, then compare the table, the grid and the recorded events. Two coordinate systems meet
 * here, since the grid has a label row and a label column in front, so table row r is grid row r +
 * 1. A move works on the grid's selection, first asks the plug-in through an event, then reorders
 * the table and updates the grid and its selection. The host must be set before the window is made
 * and cleared after it is gone. The byte form of the CSV output is checked without a window.
 */
#include "app/settings/AppSettings.h"
#include "document/DocumentHost.h"
#include "document/LibraryResourcesScope.h"
#include "core/plugin/tagCUSTOMEVENT.h"
#include "reports/TableTestSupport.h"
#include "reports/window/TableCsvSave.h"
#include "reports/window/skTableChild.h"
#include "reports/window/skTableFrame.h"
#include "reports/window/skTableGrid.h"
#include "platform/ui/CommandAction.h"
#include "support/WindowWait.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QTimer>

using tabletest::Cells;
using tabletest::Grid;
using tabletest::MakeTable;

namespace {

QString FrameText(const char* utf8) { return QString::fromUtf8(utf8); }

// Runs the event loop, which waits between inputs as the program's does, until done() holds or
// the bound passes.
bool IdleUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < kWindowWaitMs) {
        // The nested loop really blocks until the timer ends it after 10 ms, which gives work tied
        // to idling a chance to run. A plain processEvents() would return without waiting.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Asks once more, so a condition met in the last turn still counts; after the time limit the
    // result is false.
    return done();
}

// Records the events raised and refuses the moves it is told to. As a plug-in whose command's
// state follows the clicks in its table, it answers the state question (event 52) with what the
// last cell click (event 43) left.
class FrameEventHost : public IDocumentHost
{
public:
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override
    {
        // Recorded before any answer is given, so a refused event shows up in the list too.
        events.push_back(eventNumber);
        // The answer goes back through the record: -1 in Param9 refuses the move. The default of 0
        // for refuse matches none of the event numbers these tests expect.
        if (eventNumber == refuse)
            record.Param9 = -1;
        // The click only stores the new state. The window learns of it when it next asks with
        // event 52, which is the delay the button test waits for.
        if (eventNumber == 43)
            commandEnabled = enableOnClick;
        if (eventNumber == 52)
            record.Param7 = commandEnabled ? 1 : 0;
    }
    std::vector<int> events;
    int refuse = 0;
    bool commandEnabled = true;
    bool enableOnClick = true;
};

class TableFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first so that the window finds the host from the moment it is created.
        DocumentHost::Set(&m_host);
        m_frame = std::make_unique<skTableFrame>(m_settings, QStringLiteral("TS_Native"), nullptr);
        m_frame->Create(QStringLiteral("表"));
    }
    void TearDown() override
    {
        // The window goes before the host is cleared, so whatever it raises while closing still
        // has a receiver.
        m_frame.reset();
        DocumentHost::Set(nullptr);
    }

    // Heading, three rows and a total: grid rows 1 … 5.
    void ShowFiveRows()
    {
        // H is the one header row and T the one footer row. The texts 2, 3 and 4 match the grid
        // rows they start in, which makes the expected orders easy to read.
        m_frame->ShowTable(MakeTable({{FrameText("H"), FrameText("h")}, {FrameText("2"), FrameText("b")}, {FrameText("3"), FrameText("c")}, {FrameText("4"), FrameText("d")}, {FrameText("T"), FrameText("t")}},
                                     1, 1)
                               .release());
    }
    skTableGrid& Grid_() { return *m_frame->GetView()->GetGrid(); }
    skTable& Table() { return *m_frame->GetView()->GetTable(); }
    std::vector<QString> FirstColumn()
    {
        std::vector<QString> texts;
        for (int r = 0; r < Table().Rows(); ++r)
            texts.push_back(Table().Text(0, r));
        return texts;
    }
    // Row and column are set before RowSel and ColSel because setting them pulls the selection
    // back to a single cell. Running from column 0 to the last column is what makes this a
    // selection of whole rows; SelectRows(3, 4) picks the texts 3 and 4 of the five-row table.
    void SelectRows(int first, int last)
    {
        Grid_().SetRow(first);
        Grid_().SetCol(0);
        Grid_().SetRowSel(last);
        Grid_().SetColSel(Grid_().Cols() - 1);
    }
    // The counterpart for whole columns: from the label row 0 down to the last row.
    void SelectColumns(int first, int last)
    {
        Grid_().SetRow(0);
        Grid_().SetCol(first);
        Grid_().SetRowSel(Grid_().Rows() - 1);
        Grid_().SetColSel(last);
    }

    tabletest::RegistryScope m_registry;
    AppSettings m_settings;
    FrameEventHost m_host;
    std::unique_ptr<skTableFrame> m_frame;
};

} // namespace

TEST_F(TableFrameTest, TheGridShowsTheTableWithLabelsAlignmentsAndChecks)
{
    auto table = MakeTable({{FrameText("a"), FrameText("b"), FrameText("<null>")}, {FrameText("x"), FrameText("y"), FrameText("<null>")}});
    // The table takes column before row, the grid row before column: table cell (0, 1) is checked
    // below as grid cell (2, 1).
    table->SetCellFlags(0, 1, kCellAlignRight);
    table->SetCellFlags(1, 1, 0x3);
    table->SetCellCheck(2, 1, 1);
    m_frame->ShowTable(table.release());
    skTableGrid& grid = Grid_();
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.TextMatrix(0, 1), FrameText(" A "));
    EXPECT_EQ(grid.TextMatrix(0, 3), FrameText(" C "));
    EXPECT_EQ(grid.TextMatrix(2, 0), FrameText(" 2 "));
    EXPECT_EQ(grid.TextMatrix(2, 2), FrameText("y"));
    EXPECT_EQ(grid.CellAlignment(2, 1), 7);
    EXPECT_EQ(grid.CellAlignment(2, 2), 0) << "alignment bits 0x3 leave the column's centring";
    EXPECT_EQ(grid.TextMatrix(2, 3), QString()) << "a check cell shows its picture, not its text";
    EXPECT_EQ(grid.CellPicture(2, 3), 1);
    EXPECT_EQ(m_host.events.back(), 41);
    EXPECT_GT(grid.ColWidth(1), 200);

    // Thirty columns go past the alphabet. After Z the letters start again with a 1 added, so
    // column 27 is A1 and column 30 is D1.
    m_frame->ShowTable(MakeTable({std::vector<QString>(30, FrameText("v"))}).release());
    EXPECT_EQ(Grid_().TextMatrix(0, 26), FrameText(" Z "));
    EXPECT_EQ(Grid_().TextMatrix(0, 27), FrameText(" A1 "));
    EXPECT_EQ(Grid_().TextMatrix(0, 30), FrameText(" D1 "));
}

TEST_F(TableFrameTest, NameColumnsMergeEqualNeighbours)
{
    m_frame->ShowTable(MakeTable({{FrameText("ゾーン名称"), FrameText("面積")}, {FrameText("A"), FrameText("1")}, {FrameText("A"), FrameText("2")}, {FrameText("B"), FrameText("3")}}, 1, 0).release());
    EXPECT_TRUE(Grid_().MergeCol(1));
    EXPECT_FALSE(Grid_().MergeCol(2));
    // rowSpan counts without the labels, so row 1 is the first row below the heading. The two A
    // cells make one span of 2, and B stands alone.
    EXPECT_EQ(Grid_().rowSpan(1, 0), 2);
    EXPECT_EQ(Grid_().rowSpan(3, 0), 1);
}

TEST_F(TableFrameTest, RowMovesStayBetweenHeaderAndTotals)
{
    ShowFiveRows();
    // The rows with 3 and 4 move as a block over the row with 2, and the selection goes along from
    // grid rows 3–4 to 2–3.
    SelectRows(3, 4);
    EXPECT_TRUE(m_frame->CanMoveRowsUp());
    m_frame->OnRowUp();
    EXPECT_EQ(FirstColumn(), (std::vector<QString>{FrameText("H"), FrameText("3"), FrameText("4"), FrameText("2"), FrameText("T")}));
    EXPECT_EQ(Grid_().Row(), 2);
    EXPECT_EQ(Grid_().RowSel(), 3);
    EXPECT_EQ(Grid_().TextMatrix(2, 1), FrameText("3"));
    EXPECT_EQ(Grid_().TextMatrix(2, 0), FrameText(" 2 ")) << "row numbers stay in order";
    // Event 35 asks before the move and 42 follows once it is done.
    EXPECT_EQ((std::vector<int>(m_host.events.end() - 2, m_host.events.end())), (std::vector<int>{35, 42}));

    // Grid row 1 is the heading and row 5 the total, so row 2 cannot go higher and row 4 cannot go
    // lower.
    SelectRows(2, 2);
    EXPECT_FALSE(m_frame->CanMoveRowsUp());
    SelectRows(4, 4);
    EXPECT_FALSE(m_frame->CanMoveRowsDown());
    // Setting row and column without extending the selection leaves one cell selected.
    Grid_().SetRow(3);
    Grid_().SetCol(1);
    EXPECT_FALSE(m_frame->CanMoveRowsUp()) << "single cells move nothing";
    EXPECT_FALSE(m_frame->CanMoveColumnsLeft());
}

TEST_F(TableFrameTest, TopAndBottomMoves)
{
    ShowFiveRows();
    SelectRows(3, 4);
    // Only one row lies between the block and the heading, so the result equals a single step up.
    m_frame->OnRowTop();
    EXPECT_EQ(FirstColumn(), (std::vector<QString>{FrameText("H"), FrameText("3"), FrameText("4"), FrameText("2"), FrameText("T")}));
    EXPECT_EQ(Grid_().Row(), 2);
    EXPECT_EQ(Grid_().RowSel(), 3);

    ShowFiveRows();
    SelectRows(2, 3);
    m_frame->OnRowBottom();
    EXPECT_EQ(FirstColumn(), (std::vector<QString>{FrameText("H"), FrameText("4"), FrameText("2"), FrameText("3"), FrameText("T")}));
    // After a move to the bottom the selection runs backwards: it starts at grid row 4 and ends at
    // 3, still covering the moved rows.
    EXPECT_EQ(Grid_().Row(), 4);
    EXPECT_EQ(Grid_().RowSel(), 3);
}

TEST_F(TableFrameTest, MovedCellsKeepTheirFlagsAndRowFlags)
{
    ShowFiveRows();
    Table().SetCellFlags(1, 2, 0x1F04);
    Table().SetRowFlags(2, 7);
    // Grid row 3 is table row 2, the one that was just given flags; one step down takes it to
    // table row 3.
    SelectRows(3, 3);
    m_frame->OnRowDown();
    EXPECT_EQ(Table().GetCellFlags(1, 3), 0x1F04);
    EXPECT_EQ(Table().GetRowFlags(3), 7);
}

TEST_F(TableFrameTest, APlugInCanRefuseAMove)
{
    ShowFiveRows();
    m_host.refuse = 35;
    SelectRows(3, 3);
    const auto before = Cells(Table());
    m_host.events.clear();
    m_frame->OnRowUp();
    EXPECT_EQ(Cells(Table()), before);
    // A refusal ends the move at the question: no event 42 follows and the cells stay as they
    // were.
    EXPECT_EQ(m_host.events, std::vector<int>{35});
}

// A plug-in's command on the bar and in the menu has one state: the bar's button takes it once
// the program idles after the click that changed it, as the menu's item does when the menu opens.
TEST_F(TableFrameTest, APlugInsButtonAndMenuItemFollowTheSameState)
{
    // A window whose menu and bar come from the resources.
    doctest::LibraryResourcesScope resources;
    if (!resources.Load())
        GTEST_SKIP() << "the resource library is not built";
    // Made again because the window from SetUp was created before the resources were loaded.
    m_frame = std::make_unique<skTableFrame>(m_settings, QStringLiteral("TS_Native"), nullptr);
    m_frame->Create(QStringLiteral("表"));
    ShowFiveRows();
    constexpr unsigned kPlugInCommand = 50001;
    auto* bar = m_frame->findChild<QToolBar*>();
    QMenu* edit = m_frame->menuBar()->actions().value(1)->menu();
    ASSERT_TRUE(bar && edit);
    auto* button = new QAction(QStringLiteral("apply"), bar);
    auto* item = new QAction(QStringLiteral("apply"), edit);
    // The shared command number ties both actions to the same state question.
    for (QAction* action : {button, item})
        platform::ui::setCommandOf(action, kPlugInCommand);
    bar->addAction(button);
    edit->addAction(item);
    // The view's model has no label row or column, so index (1, 0) is the first cell of the second
    // table row.
    const QPoint cell = Grid_().visualRect(Grid_().model()->index(1, 0)).center();
    // The command starts out enabled, so the first pass must turn it off; the others check both
    // directions again.
    for (const bool enabled : {false, true, false}) {
        SCOPED_TRACE(enabled);
        m_host.enableOnClick = enabled;
        QTest::mouseClick(Grid_().viewport(), Qt::LeftButton, {}, cell);
        EXPECT_TRUE(IdleUntil([&] { return button->isEnabled() == enabled; }));
        // Emitted by hand to bring the item up to date without opening the menu.
        emit edit->aboutToShow();
        EXPECT_EQ(item->isEnabled(), enabled);
    }
    // The resources are local to this test and end before TearDown runs, so the window that uses
    // them has to go first.
    m_frame.reset();
}

TEST_F(TableFrameTest, ColumnMovesSkipFixedColumns)
{
    m_frame->ShowTable(MakeTable({{FrameText("a"), FrameText("b"), FrameText("c")}, {FrameText("1"), FrameText("2"), FrameText("3")}}).release());
    SelectColumns(1, 1);
    EXPECT_FALSE(m_frame->CanMoveColumnsLeft());
    // Columns b and c move together past a, giving b, c, a. The column letters belong to the
    // position and do not move.
    SelectColumns(2, 3);
    m_frame->OnColumnLeft();
    EXPECT_EQ(Cells(Table())[0], (std::vector<QString>{FrameText("b"), FrameText("c"), FrameText("a")}));
    EXPECT_EQ(Grid_().Col(), 1);
    EXPECT_EQ(Grid_().ColSel(), 2);
    EXPECT_EQ(Grid_().TextMatrix(0, 1), FrameText(" A "));

    // With b fixed in front, c cannot move left. The selection stays on c, so the following move
    // to the right swaps it with a without selecting again.
    Table().SetColumnFlags(0, kColumnFixed);
    SelectColumns(2, 2);
    m_frame->OnColumnLeft();
    EXPECT_EQ(Cells(Table())[0], (std::vector<QString>{FrameText("b"), FrameText("c"), FrameText("a")})) << "nothing crosses a fixed column";
    m_frame->OnColumnRight();
    EXPECT_EQ(Cells(Table())[0], (std::vector<QString>{FrameText("b"), FrameText("a"), FrameText("c")}));
}

TEST_F(TableFrameTest, ClickingARowNumberSelectsTheWholeRow)
{
    ShowFiveRows();
    QHeaderView* rowNumbers = Grid_().verticalHeader();
    // Section 2 of the header is the third table row, which is grid row 3. The click lands just
    // below the section's upper edge.
    QTest::mouseClick(rowNumbers->viewport(), Qt::LeftButton, {}, QPoint(5, rowNumbers->sectionViewportPosition(2) + 2));
    EXPECT_EQ(Grid_().Row(), 3);
    // From column 0 to the last column, 2, the same form that SelectRows produces and the row
    // moves require.
    EXPECT_EQ(Grid_().Col(), 0);
    EXPECT_EQ(Grid_().ColSel(), 2);
    EXPECT_TRUE(m_frame->CanMoveRowsUp());
    const QRect cell = Grid_().visualRect(Grid_().model()->index(1, 1));
    QTest::mouseClick(Grid_().viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(Grid_().Row(), 2);
    EXPECT_EQ(Grid_().RowSel(), 2);
    EXPECT_EQ(Grid_().Col(), 2);
    EXPECT_EQ(Grid_().ColSel(), 2);
    EXPECT_EQ(m_host.events.back(), 43);
}

TEST_F(TableFrameTest, TheWindowOpensWideEnoughForEveryColumn)
{
    const QString wide = QStringLiteral("長い見出し");
    m_frame->move(0, 0);
    m_frame->ShowTable(MakeTable({{wide, wide, wide, wide, wide, wide}, {FrameText("1"), FrameText("2"), FrameText("3"), FrameText("4"), FrameText("5"), FrameText("6")}}, 1)
                           .release());
    // Lets pending layout and resize events take effect before the widths are measured.
    QCoreApplication::processEvents();
    const QHeaderView* columns = Grid_().horizontalHeader();
    // A precondition on the machine: on a screen too narrow for the columns plus 150 the window
    // could not grow enough, and the next check would mean nothing.
    ASSERT_LE(columns->length() + 150, m_frame->screen()->availableGeometry().width()) << "the case fits the screen";
    EXPECT_GE(Grid_().viewport()->width(), columns->length()) << "the window is " << m_frame->width() << " wide";
    EXPECT_GT(m_frame->width(), 350);
}

TEST_F(TableFrameTest, TheCopyPutsTabAndCommaSeparatedText)
{
    m_frame->ShowTable(MakeTable({{FrameText("机"), FrameText("1,200")}}).release());
    m_frame->OnTableCopy();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // The fields are quoted and the line ends with CR LF. The quotes keep the comma of 1,200 from
    // splitting the field in the second format.
    EXPECT_EQ(data->text(), FrameText("\"机\"\t\"1,200\"\r\n"));
    // The same row with commas, in which 机 is written as its two Shift-JIS bytes.
    EXPECT_EQ(data->data(QStringLiteral("Csv")), QByteArray("\"\x8A\xF7\",\"1,200\"\r\n"));
}

TEST(TableCsvBytes, HeaderModesAndUtf8)
{
    // One header row and one body row tell the modes apart: None drops the header row, Standard
    // writes it, and HeaderFile puts the given bytes in its place unchanged.
    auto table = MakeTable({{FrameText("名称")}, {FrameText("机")}}, 1, 0);
    EXPECT_EQ(TableCsvBytes(*table, CsvHeaderMode::None, {}, false), QByteArray("\"\x8A\xF7\"\r\n"));
    EXPECT_EQ(TableCsvBytes(*table, CsvHeaderMode::Standard, {}, false), QByteArray("\"\x96\xBC\x8F\xCC\"\r\n\"\x8A\xF7\"\r\n"));
    EXPECT_EQ(TableCsvBytes(*table, CsvHeaderMode::HeaderFile, "head\r\n", false), QByteArray("head\r\n\"\x8A\xF7\"\r\n"));
    // UTF-8 output starts with the byte order mark EF BB BF.
    EXPECT_EQ(TableCsvBytes(*table, CsvHeaderMode::None, {}, true), QByteArray("\xEF\xBB\xBF\"机\"\r\n"));
}
