/*
 * Shows a table in a grid and links it to plug-ins and the clipboard. SetTable takes over the
 * table and InitGrid copies its texts, checks, alignments and widths into the grid, then raises an
 * event so that plug-ins can act on the filled grid. Mouse handlers adjust the selection to whole
 * rows, whole columns or one cell, and report it to the owner through the move button callback.
 * Table positions count from 0 and grid positions from 1, the grid's row and column 0 holding
 * labels.
 */
#include "reports/window/skTableChild.h"

#include "document/DocumentHost.h"
#include "core/plugin/tagCUSTOMEVENT.h"
#include "reports/table/TableFont.h"
#include "reports/table/TableText.h"
#include "reports/table/skTable.h"
#include "reports/window/skTableGrid.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kInitGridEvent = 41;
constexpr int kCellClickEvent = 43;

// The name columns whose equal neighbours draw as one cell.
const char16_t* const kMergedHeadings[] = {u"床名称１", u"床名称２", u"ゾーン名称", u"エリア名称", u"スペース名称"};

// 0 means no alignment of its own; InitGrid then sets none and the cell follows the column
// alignment.
int GridAlignment(int cellFlags)
{
    switch (cellFlags & kCellAlignMask) {
    case kCellAlignLeft:
        return 1;
    case kCellAlignCenter:
        return 4;
    case kCellAlignRight:
        return 7;
    default:
        return 0;
    }
}

// " A " … " Z ", then " A1 " … " Z1 ", " A2 " …: every column its own label.
QString ColumnLabel(int column)
{
    // Columns count from 1. Column 27 gives letter index 26 % 26 = 0 and round 1, so A1; column 53
    // gives A2.
    const QChar letter(u'A' + (column - 1) % 26);
    const int round = (column - 1) / 26;
    return round == 0 ? QStringLiteral(" %1 ").arg(letter) : QStringLiteral(" %1%2 ").arg(letter).arg(round);
}

// Millimetres per display pixel: the screen's physical size where it tells one, else its
// logical resolution (a virtual display reports no size).
double MillimetresPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 25.4 / 96.0;
    // The physical size is in floating point, so this division keeps the fraction of a millimetre.
    if (screen->physicalSize().height() > 0 && screen->geometry().height() > 0)
        return screen->physicalSize().height() / screen->geometry().height();
    return 25.4 / screen->logicalDotsPerInchY();
}

// Width in 0.1 mm as twips on the grid, as the table measures and a margin for the grid lines.
int WidthTwips(int tenthsOfMillimetre) { return int(std::lround(tenthsOfMillimetre * 568 / 100.0)) + 200; }

} // namespace

// The grid is a child widget, so Qt deletes it along with this window.
skTableChild::skTableChild(QWidget* parent) : QWidget(parent), m_grid(new skTableGrid(this))
{
    connect(m_grid, &skTableGrid::gridMouseDown, this, &skTableChild::OnGridMouseDown);
    connect(m_grid, &skTableGrid::gridMouseUp, this, &skTableChild::OnGridMouseUp);
    connect(m_grid, &skTableGrid::gridMouseMove, this, &skTableChild::UpdateMoveButtons);
    connect(m_grid, &skTableGrid::gridClick, this, &skTableChild::OnGridClick);
}

skTableChild::~skTableChild() = default;

void skTableChild::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_grid->setGeometry(0, 0, width(), height());
}

void skTableChild::SetTable(skTable* table)
{
    // The previous table is released here, so pointers to it handed out in earlier event records
    // are no longer valid.
    m_table.reset(table);
    InitGrid();
}

void skTableChild::InitGrid()
{
    if (!m_table)
        return;
    skTable& table = *m_table;
    const int columns = table.Columns(), rows = table.Rows();
    // Shrinking to the fixed cells first drops the old contents. The fill below skips empty texts
    // and missing alignments, so leftovers would otherwise show through.
    m_grid->SetCols(1);
    m_grid->SetRows(1);
    m_grid->SetRedraw(false);
    m_grid->SetRows(rows + 1);
    m_grid->SetCols(columns + 1);
    m_grid->SetColAlignment(4);
    m_grid->ClearMergeCols();

    const QFont tableFont = CreateTableFont(table.GetFontHeight());
    QFont gridFont(tableFont.family());
    const double points = 0.9 * table.GetFontHeight() * MillimetresPerPixel();
    // At 96 dots per inch a font height of 20 gives 0.9 * 20 * 25.4 / 96, about 4.8 points. Qt
    // accepts only sizes above zero, hence the fallback to 1.
    gridFont.setPointSizeF(points > 0 ? points : 1.0);
    m_grid->SetGridFont(gridFont);

    // Every row keeps the standard height, so that the grid and the plan copy agree.
    table.FitColumnsAndRows();

    for (int g = 1; g <= rows; ++g)
        m_grid->SetTextMatrix(g, 0, QStringLiteral(" %1 ").arg(g));
    for (int i = 1; i <= columns; ++i)
        m_grid->SetTextMatrix(0, i, ColumnLabel(i));
    for (int g = 1; g <= rows; ++g) {
        for (int i = 1; i <= columns; ++i) {
            const int flags = table.CellFlagsAt(i - 1, g - 1);
            const int alignment = GridAlignment(flags);
            // The alignment and picture calls act on the current cell, so it must be chosen before
            // them; SetTextMatrix names its cell itself.
            m_grid->SetRow(g);
            m_grid->SetCol(i);
            if (flags & kCellCheck) {
                if (alignment)
                    m_grid->SetCellPictureAlignment(alignment);
                SetCellPicture(table.GetCellCheck(i - 1, g - 1), g, i);
                // A check cell shows its picture only, so any text it has in the table is not
                // copied.
                continue;
            }
            if (alignment)
                m_grid->SetCellAlignment(alignment);
            const QString text = table.Text(i - 1, g - 1);
            if (!text.isEmpty())
                m_grid->SetTextMatrix(g, i, text);
        }
    }

    const QFontMetrics metrics(tableFont);
    // The last row has the largest number and so stands for the widest label. It gets the same
    // conversion and margin as WidthTwips: a measure of 100 gives 568 + 200 = 768.
    const int labelWidth = int(std::lround(MeasureTableText(metrics, m_grid->TextMatrix(rows, 0)) * 568 / 100.0)) + 200;
    for (int i = 0; i <= columns; ++i) {
        const int wanted = i == 0 ? labelWidth : WidthTwips(table.GetColumnWidth(i - 1));
        // Columns are only widened, so one that is already wider keeps its width.
        if (m_grid->ColWidth(i) < wanted)
            m_grid->SetColWidth(i, wanted);
        // Grid row 1 is the table's first row, where the headings stand; grid row 0 has just the
        // letter labels.
        const QString heading = m_grid->TextMatrix(1, i);
        if (std::any_of(std::begin(kMergedHeadings), std::end(kMergedHeadings),
                        [&](const char16_t* name) { return heading == QStringView(name); }))
            m_grid->SetMergeCol(i, true);
    }
    m_grid->SetFocusMode(1);
    // A standard height of 50 gives 50 / 10 * 568 / 10 = 284.
    m_grid->SetRowHeight(-1, int(std::lround(table.GetStandardRowHeight() / 10 * 568 / 10.0)));
    // The fill leaves the last cell current, so the selection goes back to the first one.
    m_grid->SetRow(1);
    m_grid->SetCol(1);
    m_grid->SetRedraw(true);
    m_grid->viewport()->update();
    UpdateMoveButtons();

    tagCUSTOMEVENT record;
    FillTableRecord(record, std::uint64_t(winId()));
    // Raised last, with drawing back on, so that changes made by a plug-in land on the finished
    // grid and are not overwritten by the fill.
    DocumentHost::Get().RaiseEvent(record, kInitGridEvent);
}

void skTableChild::FillTableRecord(tagCUSTOMEVENT& record, std::uint64_t window) const
{
    record.Window = window;
    record.Value1 = std::uint64_t(m_table ? m_table->GetUserData() : nullptr);
    record.Value2 = std::uint64_t(m_grid);
    // Converted to the interface before becoming a number, since a base class pointer may differ
    // in address from the table's own. A receiver must turn the number back into exactly
    // ITableData. Without a table the value is 0.
    record.Value3 = std::uint64_t(static_cast<ITableData*>(m_table.get()));
}

void skTableChild::UpdateMoveButtons()
{
    if (m_table && m_updateMoveButtons)
        m_updateMoveButtons();
}

void skTableChild::SetCellPicture(int state, int gridRow, int gridCol)
{
    // Moves the current cell as a side effect; callers that need the old position must restore it.
    m_grid->SetRow(gridRow);
    m_grid->SetCol(gridCol);
    m_grid->SetCellPicture(state);
}

void skTableChild::OnGridMouseDown(int button, int shift)
{
    if (m_table && button == 1) {
        const int columns = m_grid->Cols() - 1, rows = m_grid->Rows() - 1;
        // Read once before any change, so that the second test judges the selection as the click
        // left it, not as the first block altered it.
        const int row = m_grid->Row(), col = m_grid->Col(), rowSel = m_grid->RowSel(), colSel = m_grid->ColSel();
        if (col == 1 && colSel == columns) {
            // A selection across all data columns of one row, or one made with shift, is widened
            // to column 0, the mark OnGridMouseUp takes for whole rows. In a table of several rows
            // and columns, selecting everything without shift matches both blocks and ends at the
            // first cell.
            if (row == rowSel || shift) {
                m_grid->SetCol(0);
                m_grid->SetColSel(columns);
            } else {
                m_grid->SetColSel(1);
                m_grid->SetRowSel(row);
            }
            m_grid->SetFocusMode(0);
        }
        if (row == 1 && rowSel == rows) {
            if (col == colSel || shift) {
                m_grid->SetRow(0);
                m_grid->SetRowSel(rows);
            } else {
                m_grid->SetColSel(col);
                m_grid->SetRowSel(row);
            }
            m_grid->SetFocusMode(0);
        }
    }
    UpdateMoveButtons();
}

void skTableChild::OnGridMouseUp(int button)
{
    if (button == 1) {
        const int columns = m_grid->Cols() - 1, rows = m_grid->Rows() - 1;
        const bool wholeRows = m_grid->Col() == 0 && m_grid->ColSel() == columns;
        const bool wholeColumns = m_grid->Row() == 0 && m_grid->RowSel() == rows;
        // Anything but whole rows or columns shrinks to the cell where the selection began, so
        // dragging over cells leaves no range behind.
        if (!wholeRows && !wholeColumns) {
            m_grid->SetFocusMode(1);
            m_grid->SetColSel(m_grid->Col());
            m_grid->SetRowSel(m_grid->Row());
        }
    }
    UpdateMoveButtons();
}

void skTableChild::OnGridClick()
{
    if (!m_table)
        return;
    tagCUSTOMEVENT record;
    FillTableRecord(record, std::uint64_t(winId()));
    // Row and column are sent in grid numbering, one higher than the table positions used for the
    // check state.
    record.Param7 = m_grid->Row();
    record.Param8 = m_grid->Col();
    record.Param9 = m_table->GetCellCheck(m_grid->Col() - 1, m_grid->Row() - 1);
    DocumentHost::Get().RaiseEvent(record, kCellClickEvent);
}

void skTableChild::CopyToClipboard(const QString& nativeFormat)
{
    if (!m_table)
        return;
    auto* data = new QMimeData;
    // Plain text is Unicode here: the tab-separated text loses no character on the way.
    data->setText(QString::fromUtf8(SeparatedText(*m_table, '\t', TableTextCode::Utf8)));
    // The same table is offered again, comma-separated, under the format name spreadsheet programs
    // look for.
    data->setData(QStringLiteral("Csv"), SeparatedText(*m_table, ','));
    if (void* block = m_table->MakePlanClipboardData()) {
        std::uint64_t size = 0;
        // The block starts with its 64-bit size, followed by that many bytes. QByteArray copies
        // them, so the block can be freed right after. Without a block the text formats are still
        // offered.
        std::memcpy(&size, block, sizeof size);
        data->setData(nativeFormat, QByteArray(static_cast<const char*>(block) + sizeof size, qsizetype(size)));
        std::free(block);
    }
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}
