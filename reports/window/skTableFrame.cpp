#include "reports/window/skTableFrame.h"

#include "app/mainframe/IdleBarUpdate.h"
#include "app/services/NativeClipboard.h"
#include "app/settings/AppSettings.h"
#include "document/DocumentHost.h"
#include "core/plugin/tagCUSTOMEVENT.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WindowPlacement.h"
#include "reports/table/TableFont.h"
#include "reports/table/skTable.h"
#include "reports/window/TableCsvSave.h"
#include "reports/window/skTableChild.h"
#include "reports/window/skTableGrid.h"
#include "reports/window/skTableOptionDialog.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QMenuBar>

#include <algorithm>

namespace {

// Event numbers handed to RaiseEvent. Plug-ins tell the events apart by them, so a changed value
// breaks the agreement with every plug-in that listens for it.
enum Event : int {
    CloseTable = 34,
    RowUpEvent = 35,
    RowDownEvent = 36,
    RowTopEvent = 37,
    RowBottomEvent = 38,
    ColumnLeftEvent = 39,
    ColumnRightEvent = 40,
    TableChanged = 42,
    ApplyPlainEvent = 44,
    PlugInCommandState = 52,
};

constexpr unsigned kFirstPlugInCommand = 50000;
constexpr unsigned kLastPlugInCommand = 53000;

} // namespace

skTableFrame::skTableFrame(AppSettings& settings, const QString& nativeFormat, QWidget* owner)
    : QMainWindow(owner, Qt::Window), m_settings(settings), m_nativeFormat(nativeFormat),
      m_route([this] { return std::vector<CCmdTarget*>{this}; })
{
    // Closing hides the window and keeps the object, so Create can show it again; deleting it is
    // left to its owner.
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (QMenuBar* bar = platform::ui::loadMenuBar(kMenu, this, &m_route))
        setMenuBar(bar);
    // The bar and the menu share m_route, which leads to this window, so one MapCommand or
    // MapUpdate entry serves both.
    m_toolBar = new CToolBar(this);
    m_toolBar->setWindowTitle(QStringLiteral("表"));
    m_toolBar->LoadToolBar(kToolBar, &m_route);
    m_toolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_view = new skTableChild(this);
    setCentralWidget(m_view);
    m_view->SetMoveButtonsUpdater([this] { UpdateMoveButtons(); });
    // The bar's buttons take their states when the program is idle after input, as the menu's items
    // take theirs when it opens: a plug-in's button shares its menu item's update rule, whose answer
    // changes with clicks in the plug-in's table.
    new IdleBarUpdate(*this, [this] {
        if (isVisible())
            UpdateMoveButtons();
    });
    MapCommands();
}

skTableFrame::~skTableFrame() = default;

void skTableFrame::Create(const QString& title)
{
    setWindowTitle(title);
    platform::ui::PlaceWindow(*this, QRect(m_settings.xTable, m_settings.yTable, m_settings.cxTable, m_settings.cyTable));
    m_settings.showTable = 1;
    show();
    // A table is what the user asked for: it opens over the main window, with the keyboard.
    raise();
    activateWindow();
}

void skTableFrame::ShowTable(skTable* table)
{
    m_view->SetTable(table);
    FitToColumns();
    m_view->update();
}

// Enlarges the window until the whole table fits, but not past the right and bottom edges of the
// screen's free area. It never shrinks the window, so a size the user chose larger than the table
// stays.
void skTableFrame::FitToColumns()
{
    skTableGrid* grid = m_view->GetGrid();
    const QScreen* place = screen();
    if (!grid || !place)
        return;
    // The grid's columns and rows with its headers, frame and scroll bars, and what the window
    // puts around the grid.
    const int scroll = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize table(grid->verticalHeader()->width() + grid->horizontalHeader()->length() + 2 * grid->frameWidth() + scroll,
                      grid->horizontalHeader()->height() + grid->verticalHeader()->length() + 2 * grid->frameWidth() + scroll);
    // The window's size less the grid's is what menu, tool bar and borders take. With a window 320
    // wide, a grid 300 wide and a table needing 500, the new width is 500 + 20 = 520.
    const QSize around = size() - grid->size();
    const QRect area = place->availableGeometry();
    // QRect::right() is the last pixel inside the area, hence the + 1.
    const int width = std::min(std::max(this->width(), table.width() + around.width()), area.right() + 1 - x());
    const int height = std::min(std::max(this->height(), table.height() + around.height()), area.bottom() + 1 - y());
    // The screen limit can come out below the present size when the window already reaches over
    // the edge; the std::max in the resize keeps that side as it is.
    if (width > this->width() || height > this->height())
        resize(std::max(width, this->width()), std::max(height, this->height()));
}

void skTableFrame::MapCommands()
{
    MapCommand(SaveCsv, [this] { OnSaveCsv(); });
    MapCommand(Close, [this] { close(); });
    MapCommand(TableCopy, [this] { OnTableCopy(); });
    MapCommand(RowUp, [this] { OnRowUp(); });
    MapCommand(RowDown, [this] { OnRowDown(); });
    MapCommand(RowTop, [this] { OnRowTop(); });
    MapCommand(RowBottom, [this] { OnRowBottom(); });
    MapCommand(ColumnLeft, [this] { OnColumnLeft(); });
    MapCommand(ColumnRight, [this] { OnColumnRight(); });
    MapCommand(TableOptions, [this] { OnTableOptions(); });
    MapCommand(ApplyPlain, [this] {
        tagCUSTOMEVENT record;
        FillRecord(record);
        DocumentHost::Get().RaiseEvent(record, ApplyPlainEvent);
    });
    // A plug-in's own items (50000 to 53000) are carried out by the plug-in that added them; the
    // window asks it for their state, so that they are not greyed as commands nothing carries out.
    MapCommandRange(kFirstPlugInCommand, kLastPlugInCommand, [](unsigned) {});
    // Param8 names the command and Param7 carries the answer. It starts at 1, so the item stays
    // enabled unless a plug-in sets it to 0.
    MapUpdateRange(kFirstPlugInCommand, kLastPlugInCommand, [this](unsigned id, CCmdUI* ui) {
        tagCUSTOMEVENT record;
        record.Window = std::uint64_t(winId());
        record.Param8 = std::int32_t(id);
        record.Param7 = 1;
        // The cast comes before the conversion to a number because plug-ins read the value as an
        // ITableData pointer, whose address may differ from the skTable's. With no table shown the
        // value is 0.
        record.Value1 = std::uint64_t(static_cast<ITableData*>(m_view->GetTable()));
        DocumentHost::Get().RaiseEvent(record, PlugInCommandState);
        ui->Enable(record.Param7 != 0);
    });
    MapUpdate(RowUp, [this](CCmdUI* ui) { ui->Enable(CanMoveRowsUp()); });
    MapUpdate(RowTop, [this](CCmdUI* ui) { ui->Enable(CanMoveRowsUp()); });
    MapUpdate(RowDown, [this](CCmdUI* ui) { ui->Enable(CanMoveRowsDown()); });
    MapUpdate(RowBottom, [this](CCmdUI* ui) { ui->Enable(CanMoveRowsDown()); });
    MapUpdate(ColumnLeft, [this](CCmdUI* ui) { ui->Enable(CanMoveColumnsLeft()); });
    MapUpdate(ColumnRight, [this](CCmdUI* ui) { ui->Enable(CanMoveColumnsRight()); });
}

// Puts the selection's corners in order, since the grid's current cell may lie below or right of
// the other corner. wholeRows means no more than that the selection spans several columns, and
// wholeColumns that it spans several rows; a single cell has neither, so no move is offered for
// it.
skTableFrame::Selection skTableFrame::CurrentSelection() const
{
    const skTableGrid* grid = m_view->GetGrid();
    Selection s;
    s.wholeRows = grid->Col() != grid->ColSel();
    s.wholeColumns = grid->Row() != grid->RowSel();
    s.firstRow = std::min(grid->Row(), grid->RowSel());
    s.lastRow = std::max(grid->Row(), grid->RowSel());
    s.firstColumn = std::min(grid->Col(), grid->ColSel());
    s.lastColumn = std::max(grid->Col(), grid->ColSel());
    return s;
}

int skTableFrame::HeaderRows() const { return m_view->GetTable() ? m_view->GetTable()->HeaderRows() : 0; }

int skTableFrame::FooterRows() const { return m_view->GetTable() ? m_view->GetTable()->FooterRows() : 0; }

// The block must lie between header and footer and have a body row above it. With 10 rows, 1
// header and 1 footer row the body is grid rows 2 to 9, so blocks within 3 to 9 can go up.
bool skTableFrame::CanMoveRowsUp() const
{
    const skTable* table = m_view->GetTable();
    const Selection s = CurrentSelection();
    return table && s.wholeRows && s.firstRow > HeaderRows() + 1 && s.lastRow < table->Rows() + 1 - FooterRows();
}

// The counterpart of CanMoveRowsUp: a body row must follow the block. In the same table of 10
// rows, blocks within rows 2 to 8 can go down.
bool skTableFrame::CanMoveRowsDown() const
{
    const skTable* table = m_view->GetTable();
    const Selection s = CurrentSelection();
    return table && s.wholeRows && s.firstRow > HeaderRows() && s.lastRow < table->Rows() - FooterRows();
}

bool skTableFrame::CanMoveColumnsLeft() const
{
    const Selection s = CurrentSelection();
    return m_view->GetTable() && s.wholeColumns && s.firstColumn > 1;
}

bool skTableFrame::CanMoveColumnsRight() const
{
    const skTable* table = m_view->GetTable();
    const Selection s = CurrentSelection();
    return table && s.wholeColumns && s.lastColumn < table->Columns();
}

// Takes the table's column indexes, counted from 0, with both ends included. It uses the table
// without a null check, so callers test CanMoveColumnsLeft or CanMoveColumnsRight first, which are
// false without a table.
bool skTableFrame::HasFixedColumn(int firstTableColumn, int lastTableColumn) const
{
    for (int c = firstTableColumn; c <= lastTableColumn; ++c)
        if (m_view->GetTable()->ColumnFlagsAt(c) & kColumnFixed)
            return true;
    return false;
}

void skTableFrame::UpdateMoveButtons()
{
    if (m_toolBar)
        m_toolBar->OnUpdateCmdUI(true);
}

void skTableFrame::FillRecord(tagCUSTOMEVENT& record) const { m_view->FillTableRecord(record, std::uint64_t(winId())); }

// Param9 is the plug-ins' answer: it is cleared before the event, and -1 afterwards means the move
// is refused. Callers must ask before the first exchange, because nothing here undoes a move
// already begun.
bool skTableFrame::AskMove(tagCUSTOMEVENT& record, int eventNumber, int first, int second) const
{
    FillRecord(record);
    record.Param7 = first;
    record.Param8 = second;
    record.Param9 = 0;
    DocumentHost::Get().RaiseEvent(record, eventNumber);
    return record.Param9 != -1;
}

// Call it after the selection has been put on the moved lines, since the buttons are worked out
// from it. The record is the one AskMove filled, so the change event still carries the move's
// Param7 and Param8 unless a plug-in altered them.
void skTableFrame::FinishMove(tagCUSTOMEVENT& record)
{
    DocumentHost::Get().RaiseEvent(record, TableChanged);
    UpdateMoveButtons();
    // A table copy on the clipboard no longer matches the table.
    if (NativeClipboard::IsOwnNativeClipboardData(m_nativeFormat))
        QGuiApplication::clipboard()->clear();
}

void skTableFrame::RaiseTableEvent()
{
    tagCUSTOMEVENT record;
    FillRecord(record);
    DocumentHost::Get().RaiseEvent(record, TableChanged);
}

// Swaps two neighbouring rows in the grid and in the table. The rows must be adjacent:
// SetRowPosition moves one row and shifts those between, which equals a swap only for neighbours.
// The labels in column 0 are read first and written back afterwards, so the numbering stays in
// place while the contents move.
void skTableFrame::ExchangeRows(int a, int b)
{
    skTableGrid* grid = m_view->GetGrid();
    const QString labelA = grid->TextMatrix(a, 0), labelB = grid->TextMatrix(b, 0);
    grid->SetRowPosition(a, b);
    grid->SetTextMatrix(a, 0, labelA);
    grid->SetTextMatrix(b, 0, labelB);
    m_view->GetTable()->ExchangeRows(a - 1, b - 1);
}

void skTableFrame::ExchangeColumns(int a, int b)
{
    skTableGrid* grid = m_view->GetGrid();
    const QString labelA = grid->TextMatrix(0, a), labelB = grid->TextMatrix(0, b);
    grid->SetColPosition(a, b);
    grid->SetTextMatrix(0, a, labelA);
    grid->SetTextMatrix(0, b, labelB);
    m_view->GetTable()->ExchangeColumns(a - 1, b - 1);
}

// SetRow and SetCol each pull the opposite corner along, so they must come before SetRowSel and
// SetColSel. Starting at column 0 makes the selection span several columns even in a table of one
// column, so CurrentSelection still sees whole rows and the move can be repeated.
void skTableFrame::SelectRows(int first, int last)
{
    skTableGrid* grid = m_view->GetGrid();
    grid->SetRow(first);
    grid->SetCol(0);
    grid->SetRowSel(last);
    grid->SetColSel(grid->Cols() - 1);
}

void skTableFrame::SelectColumns(int first, int last)
{
    skTableGrid* grid = m_view->GetGrid();
    grid->SetRow(0);
    grid->SetCol(first);
    grid->SetRowSel(grid->Rows() - 1);
    grid->SetColSel(last);
}

void skTableFrame::OnRowUp()
{
    if (!CanMoveRowsUp())
        return;
    const Selection s = CurrentSelection();
    tagCUSTOMEVENT record;
    if (!AskMove(record, RowUpEvent, s.firstRow, s.lastRow))
        return;
    // Going upwards through the numbers carries the row above the block down past it. For rows 4
    // to 6 the swaps are 3-4, 4-5 and 5-6: old row 3 ends at 6 and the block keeps its order.
    for (int i = s.firstRow; i <= s.lastRow; ++i)
        ExchangeRows(i - 1, i);
    SelectRows(s.firstRow - 1, s.lastRow - 1);
    FinishMove(record);
}

void skTableFrame::OnRowDown()
{
    if (!CanMoveRowsDown())
        return;
    const Selection s = CurrentSelection();
    tagCUSTOMEVENT record;
    if (!AskMove(record, RowDownEvent, s.firstRow, s.lastRow))
        return;
    // The order is reversed here, so that the row below travels up through the block: for rows 4
    // to 6 the swaps are 6-7, 5-6 and 4-5, and old row 7 ends at 4.
    for (int i = s.lastRow; i >= s.firstRow; --i)
        ExchangeRows(i, i + 1);
    SelectRows(s.firstRow + 1, s.lastRow + 1);
    FinishMove(record);
}

void skTableFrame::OnRowTop()
{
    if (!CanMoveRowsUp())
        return;
    const Selection s = CurrentSelection();
    tagCUSTOMEVENT record;
    if (!AskMove(record, RowTopEvent, s.firstRow, s.lastRow))
        return;
    const int top = HeaderRows() + 1;
    // Each block row in turn climbs to its place, the first one first, so the order is kept. With
    // top 2 and rows 5 to 6, row 5 climbs to 2; row 6 has not been disturbed and climbs to 3.
    for (int k = 0; k <= s.lastRow - s.firstRow; ++k)
        for (int row = s.firstRow + k; row > top + k; --row)
            ExchangeRows(row - 1, row);
    SelectRows(top, top + s.lastRow - s.firstRow);
    FinishMove(record);
}

void skTableFrame::OnRowBottom()
{
    if (!CanMoveRowsDown())
        return;
    const Selection s = CurrentSelection();
    tagCUSTOMEVENT record;
    if (!AskMove(record, RowBottomEvent, s.firstRow, s.lastRow))
        return;
    const int bottom = m_view->GetTable()->Rows() - FooterRows();
    // Here the last row of the block goes first. With bottom 9 and rows 4 to 5, row 5 sinks to 9,
    // then row 4 to 8.
    for (int k = 0; k <= s.lastRow - s.firstRow; ++k)
        for (int row = s.lastRow - k; row < bottom - k; ++row)
            ExchangeRows(row, row + 1);
    SelectRows(bottom, bottom - (s.lastRow - s.firstRow));
    FinishMove(record);
}

void skTableFrame::OnColumnLeft()
{
    const Selection s = CurrentSelection();
    // CanMoveColumnsLeft stands first because HasFixedColumn needs a table.
    if (!CanMoveColumnsLeft() || s.firstColumn < 2 || HasFixedColumn(s.firstColumn - 2, s.lastColumn - 2))
        return;
    tagCUSTOMEVENT record;
    // Column moves report the block's first column and the column next to it on the side of the
    // move; row moves report the first and last row of the block.
    if (!AskMove(record, ColumnLeftEvent, s.firstColumn, s.firstColumn - 1))
        return;
    for (int j = s.firstColumn; j <= s.lastColumn; ++j)
        ExchangeColumns(j - 1, j);
    SelectColumns(s.firstColumn - 1, s.lastColumn - 1);
    FinishMove(record);
}

void skTableFrame::OnColumnRight()
{
    const Selection s = CurrentSelection();
    if (!CanMoveColumnsRight() || HasFixedColumn(s.firstColumn - 1, s.lastColumn - 1))
        return;
    tagCUSTOMEVENT record;
    if (!AskMove(record, ColumnRightEvent, s.firstColumn, s.firstColumn + 1))
        return;
    for (int j = s.lastColumn; j >= s.firstColumn; --j)
        ExchangeColumns(j, j + 1);
    SelectColumns(s.firstColumn + 1, s.lastColumn + 1);
    FinishMove(record);
}

void skTableFrame::OnTableCopy() { m_view->CopyToClipboard(m_nativeFormat); }

void skTableFrame::OnSaveCsv()
{
    if (skTable* table = m_view->GetTable())
        SaveTableCsv(*table, this, m_settings);
}

// Cancelling the dialog leaves font, table and settings untouched.
void skTableFrame::OnTableOptions()
{
    skTable* table = m_view->GetTable();
    if (!table)
        return;
    skTableOptionDialog dialog(this);
    dialog.m_face = TableFontFace();
    // The table keeps both sizes in tenths: a stored height of 95 is shown as 9.5 and multiplied
    // by 10 again when accepted.
    dialog.m_height = table->GetFontHeight() * 0.1;
    dialog.m_margin = table->GetCellMargin() * 0.1;
    if (dialog.DoModal() != platform::ui::IDOK)
        return;
    SetTableFontFace(dialog.m_face);
    const int height = int(dialog.m_height * 10), margin = int(dialog.m_margin * 10);
    table->SetFontHeight(height);
    table->SetCellMargin(margin);
    m_settings.tableFontHeight = height;
    m_settings.tableLineSpace = margin;
    // The table is refitted to the new font and margin before InitGrid loads it into the grid
    // again.
    table->FitColumnsAndRows();
    m_view->InitGrid();
    m_view->update();
}

// The order matters: plug-ins get the event and the forced copy is made while the table still
// exists. SetTable(nullptr) then deletes it, after which the pointer given in Value1 is no longer
// valid. The closed signal comes last, when placement and settings are already stored.
void skTableFrame::closeEvent(QCloseEvent* event)
{
    tagCUSTOMEVENT record;
    record.Window = std::uint64_t(winId());
    record.Param1 = std::int32_t(m_view->winId());
    record.Param2 = std::int32_t(m_toolBar->winId());
    record.Value1 = std::uint64_t(static_cast<ITableData*>(m_view->GetTable()));
    DocumentHost::Get().RaiseEvent(record, CloseTable);
    if (m_settings.forceTableCopy)
        OnTableCopy();
    m_settings.showTable = 0;
    const QRect placement = platform::ui::WindowPlacement(*this);
    m_settings.xTable = placement.x(), m_settings.yTable = placement.y();
    m_settings.cxTable = placement.width(), m_settings.cyTable = placement.height();
    m_view->SetTable(nullptr);
    event->accept();
    emit closed();
}

void skTableFrame::keyPressEvent(QKeyEvent* event) { event->ignore(); }
