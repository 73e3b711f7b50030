/*
 * Gives a QTableView the addressing of a grid whose row 0 and column 0 hold the labels: the two
 * headers stand for these, and grid line n is view line n - 1. The selection is a current cell and
 * an opposite corner kept here, changed by the setters and the mouse handlers and painted through
 * ShowSelection. Texts, alignments and pictures live in the model, while widths and merged columns
 * are kept on the view's side. Bulk changes go between SetRedraw(false) and SetRedraw(true), which
 * then brings spans and selection up to date.
 */
#include "reports/window/skTableGrid.h"

#include "reports/window/TableGridModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

skTableGrid::skTableGrid(QWidget* parent) : QTableView(parent), m_model(new TableGridModel(this))
{
    setModel(m_model);
    // The grid keeps its own selection (current cell and other corner) and shows it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(true);
    verticalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(true);
    verticalHeader()->setHighlightSections(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without this, the style's own minimum would override narrow sizes set through SetColWidth
    // and SetRowHeight.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    // A press on a row number or column letter selects here, before the header sees it.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
}

int skTableGrid::Rows() const { return m_model->Rows(); }

// Shrinking pulls both corners back inside the grid; with no rows left they become -1, which
// ShowSelection takes as nothing selected. Growing leaves them where they are.
void skTableGrid::SetRows(int rows)
{
    m_model->SetSize(rows, m_model->Cols());
    m_row = std::min(m_row, Rows() - 1), m_rowSel = std::min(m_rowSel, Rows() - 1);
}

int skTableGrid::Cols() const { return m_model->Cols(); }

void skTableGrid::SetCols(int cols)
{
    m_model->SetSize(m_model->Rows(), cols);
    m_col = std::min(m_col, Cols() - 1), m_colSel = std::min(m_colSel, Cols() - 1);
}

// Moves the current cell and drops any extent in rows, so a range needs SetRowSel afterwards. The
// grid must have at least one row, because std::clamp requires a lower bound not above the upper
// one.
void skTableGrid::SetRow(int row)
{
    m_row = m_rowSel = std::clamp(row, 0, Rows() - 1);
    ShowSelection();
}

void skTableGrid::SetCol(int col)
{
    m_col = m_colSel = std::clamp(col, 0, Cols() - 1);
    ShowSelection();
}

void skTableGrid::SetRowSel(int row)
{
    m_rowSel = std::clamp(row, 0, Rows() - 1);
    ShowSelection();
}

void skTableGrid::SetColSel(int col)
{
    m_colSel = std::clamp(col, 0, Cols() - 1);
    ShowSelection();
}

// Calls do not nest: a repeated value is ignored, and the first SetRedraw(true) turns drawing on
// again however often it was turned off.
void skTableGrid::SetRedraw(bool on)
{
    if (on == m_redraw)
        return;
    // The flag is set before the catching up below, because ShowSelection returns at once while it
    // is off.
    m_redraw = on;
    m_model->SetQuiet(!on);
    setUpdatesEnabled(on);
    if (on) {
        UpdateSpans();
        ShowSelection();
    }
}

QString skTableGrid::TextMatrix(int row, int col) const { return m_model->Text(row, col); }

void skTableGrid::SetTextMatrix(int row, int col, const QString& text) { m_model->SetText(row, col, text); }

// Acts on the current cell, so SetRow and SetCol come first.
void skTableGrid::SetCellAlignment(int alignment) { m_model->SetAlignment(m_row, m_col, alignment); }

void skTableGrid::SetCellPicture(int state) { m_model->SetPicture(m_row, m_col, state, m_pictureAlignment); }

int skTableGrid::CellPicture(int row, int col) const { return m_model->Picture(row, col); }

int skTableGrid::CellAlignment(int row, int col) const { return m_model->Alignment(row, col); }

void skTableGrid::SetColAlignment(int alignment) { m_model->SetColumnAlignment(alignment); }

// A twip is 1/1440 inch: at 96 dpi, 1500 twips are 100 pixels. Rounding loses small differences,
// as 20 twips become 1 pixel, which reads back as 15. Heights use the horizontal resolution too.
int skTableGrid::TwipsToPixels(int twips) const { return int(std::lround(twips * logicalDpiX() / 1440.0)); }

int skTableGrid::PixelsToTwips(int pixels) const { return int(std::lround(pixels * 1440.0 / logicalDpiX())); }

int skTableGrid::FixedColumnWidth() const { return verticalHeader()->width(); }

int skTableGrid::ColWidth(int col) const
{
    if (col == 0)
        return PixelsToTwips(FixedColumnWidth());
    return col > 0 && col < Cols() ? PixelsToTwips(columnWidth(col - 1)) : 0;
}

// Column 0 is the width of the row header; a negative column sets the header, the default and
// every column at once. The width is at least one pixel, so a column given 0 twips does not
// vanish.
void skTableGrid::SetColWidth(int col, int twips)
{
    const int pixels = std::max(TwipsToPixels(twips), 1);
    if (col <= 0)
        verticalHeader()->setFixedWidth(pixels);
    if (col < 0)
        horizontalHeader()->setDefaultSectionSize(pixels);
    // For a column from 1 on the loop runs once; for a negative one it runs from 1 to the last
    // column.
    for (int c = col < 0 ? 1 : col; c < Cols() && (col < 0 || c == col); ++c)
        setColumnWidth(c - 1, pixels);
}

int skTableGrid::RowHeight(int row) const
{
    if (row == 0)
        return PixelsToTwips(horizontalHeader()->height());
    return row > 0 && row < Rows() ? PixelsToTwips(rowHeight(row - 1)) : 0;
}

void skTableGrid::SetRowHeight(int row, int twips)
{
    const int pixels = std::max(TwipsToPixels(twips), 1);
    if (row <= 0)
        horizontalHeader()->setFixedHeight(pixels);
    if (row < 0) {
        verticalHeader()->setDefaultSectionSize(pixels);
        return;
    }
    if (row > 0 && row < Rows())
        setRowHeight(row - 1, pixels);
}

// The label row can be neither moved nor displaced, and positions outside the grid are ignored.
// Spans follow from the texts, so they are worked out again after the move.
void skTableGrid::SetRowPosition(int row, int position)
{
    if (row < 1 || position < 1 || row >= Rows() || position >= Rows())
        return;
    m_model->MoveRow(row, position);
    if (m_redraw)
        UpdateSpans();
}

void skTableGrid::SetColPosition(int col, int position)
{
    if (col < 1 || position < 1 || col >= Cols() || position >= Cols())
        return;
    // Width and merge flag belong to a position in the view and do not travel with the model's
    // column, so they are shifted by hand. Moving column 2 to 4 gives 2 the values of 3, and 3
    // those of 4, then 4 the saved ones; each loop runs in the direction that reads a value before
    // overwriting it.
    const int width = columnWidth(col - 1);
    const bool merged = MergeCol(col);
    if (position > col)
        for (int c = col; c < position; ++c) {
            setColumnWidth(c - 1, columnWidth(c));
            SetMergeCol(c, MergeCol(c + 1));
        }
    else
        for (int c = col; c > position; --c) {
            setColumnWidth(c - 1, columnWidth(c - 2));
            SetMergeCol(c, MergeCol(c - 1));
        }
    setColumnWidth(position - 1, width);
    SetMergeCol(position, merged);
    m_model->MoveColumn(col, position);
    // Needed even though SetMergeCol may have updated the spans, since it did so with the texts
    // still in their old columns.
    if (m_redraw)
        UpdateSpans();
}

void skTableGrid::SetMergeCol(int col, bool merge)
{
    if (merge)
        m_mergeCols.insert(col);
    else
        m_mergeCols.erase(col);
    if (m_redraw)
        UpdateSpans();
}

void skTableGrid::SetGridFont(const QFont& font)
{
    setFont(font);
    horizontalHeader()->setFont(font);
    verticalHeader()->setFont(font);
}

// Rebuilds all spans from the texts: in each merged column, a run of equal, non-empty cells
// becomes one tall cell. If column 1 reads A, A, B and column 2 reads X, X, X, both merge rows 1
// and 2, but the third X stays apart because A and B differ to its left. Merged columns beyond the
// grid are skipped.
void skTableGrid::UpdateSpans()
{
    clearSpans();
    for (int col : m_mergeCols) {
        if (col < 1 || col >= Cols())
            continue;
        auto sameRun = [&](int a, int b) {
            if (m_model->Text(a, col).isEmpty() || m_model->Text(a, col) != m_model->Text(b, col))
                return false;
            // Restricted merging: the merged columns to the left must be equal too.
            for (int left : m_mergeCols)
                if (left < col && m_model->Text(a, left) != m_model->Text(b, left))
                    return false;
            return true;
        };
        for (int first = 1; first < Rows();) {
            int last = first;
            while (last + 1 < Rows() && sameRun(first, last + 1))
                ++last;
            // A run of one row needs no span.
            if (last > first)
                setSpan(first - 1, col - 1, last - first + 1, 1);
            first = last + 1;
        }
    }
}

// Turns the two corners into the view's selection. Corners on a label line are moved to the first
// data line: rows 3 to 4 with columns 0 to 5 become view rows 2 to 3 and columns 0 to 4. If both
// corners lie on the same label line, the selection is cleared.
void skTableGrid::ShowSelection()
{
    if (!m_redraw || !selectionModel())
        return;
    const int top = std::max(std::min(m_row, m_rowSel), 1) - 1, bottom = std::max(m_row, m_rowSel) - 1;
    const int left = std::max(std::min(m_col, m_colSel), 1) - 1, right = std::max(m_col, m_colSel) - 1;
    QItemSelection selection;
    if (bottom >= top && right >= left && bottom >= 0 && right >= 0)
        selection.select(m_model->index(top, left), m_model->index(bottom, right));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate keeps the range just selected when the current cell is set.
    if (m_row >= 1 && m_col >= 1)
        selectionModel()->setCurrentIndex(m_model->index(m_row - 1, m_col - 1), QItemSelectionModel::NoUpdate);
}

// Selects a whole row or column. With Shift, the anchor stays if whole rows (or columns) are
// already selected: a press on row 3 and a Shift press on row 6 give 3 to 6. Without Shift, row 6
// alone is taken.
void skTableGrid::HeaderPressed(Qt::Orientation orientation, int section, bool shift)
{
    const int index = section + 1;
    if (orientation == Qt::Vertical) {
        // Column 0 counts as well as 1, because a selection set from outside may start at the
        // label column.
        const bool wholeRows = m_col <= 1 && m_colSel == Cols() - 1;
        if (!(shift && wholeRows))
            m_row = index;
        m_rowSel = index;
        m_col = 1, m_colSel = Cols() - 1;
    } else {
        const bool wholeColumns = m_row <= 1 && m_rowSel == Rows() - 1;
        if (!(shift && wholeColumns))
            m_col = index;
        m_colSel = index;
        m_row = 1, m_rowSel = Rows() - 1;
    }
    ShowSelection();
    // The header never gets this press, so down and up are both reported here, after the selection
    // has changed.
    emit gridMouseDown(1, shift ? 1 : 0);
    emit gridMouseUp(1);
}

bool skTableGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QTableView::eventFilter(watched, event);
    auto* press = static_cast<QMouseEvent*>(event);
    const bool rows = watched == verticalHeader()->viewport();
    QHeaderView* header = rows ? verticalHeader() : horizontalHeader();
    const QPoint at = press->position().toPoint();
    // logicalIndexAt gives -1 beyond the last section; such presses, and those of other buttons,
    // go on to the base class.
    const int section = header->logicalIndexAt(rows ? at.y() : at.x());
    if (press->button() != Qt::LeftButton || section < 0)
        return QTableView::eventFilter(watched, event);
    HeaderPressed(rows ? Qt::Vertical : Qt::Horizontal, section, press->modifiers() & Qt::ShiftModifier);
    return true;
}

// A left press on a cell makes it both corners; other presses leave the selection alone. The
// selection is set before the signal, so a listener reads the new cell. Buttons are reported as 1
// left, 2 right and 4 for any other.
void skTableGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool left = event->button() == Qt::LeftButton;
    m_pressedOnCell = left && index.isValid();
    if (m_pressedOnCell) {
        m_row = m_rowSel = index.row() + 1;
        m_col = m_colSel = index.column() + 1;
        ShowSelection();
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    emit gridMouseDown(left ? 1 : event->button() == Qt::RightButton ? 2 : 4, shift ? 1 : 0);
    event->accept();
}

void skTableGrid::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging moves the opposite corner while the pressed cell stays the anchor; outside the
    // cells the last range is kept.
    if (m_pressedOnCell && (event->buttons() & Qt::LeftButton)) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            m_rowSel = index.row() + 1;
            m_colSel = index.column() + 1;
            ShowSelection();
        }
    }
    emit gridMouseMove();
}

void skTableGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const bool left = event->button() == Qt::LeftButton;
    // gridMouseUp goes out before gridClick, and a click is reported when the left press began on
    // a cell, wherever the button is released.
    emit gridMouseUp(left ? 1 : event->button() == Qt::RightButton ? 2 : 4);
    if (left && m_pressedOnCell)
        emit gridClick();
    m_pressedOnCell = false;
    event->accept();
}

void skTableGrid::keyPressEvent(QKeyEvent* event)
{
    // Keys are not the grid's: the frame ignores them too.
    event->ignore();
}
