/*
 * Stores the grid's cells in one row-by-row vector and presents them to Qt's views. Grid
 * coordinates include the fixed row and column at 0, while model indexes start at the first
 * ordinary cell, so grid cell (1, 1) is model index (0, 0). Setters ignore positions outside the
 * grid, change the cell and report through Changed, which stays silent while the quiet flag is
 * set. Changes of size go through a model reset instead.
 */
#include "reports/window/TableGridModel.h"

#include "platform/ui/ResourceSource.h"

#include <algorithm>

namespace {

// The check pictures of the resource library: off, on, grey.
constexpr unsigned kCheckBitmaps[3] = {879, 878, 880};

// Gives a null pixmap when there is no resource source or the picture is missing or unreadable.
QPixmap LoadBitmap(unsigned id)
{
    const platform::ui::ResourceSource* source = platform::ui::currentResourceSource();
    const platform::resource::Picture* picture =
        source ? source->picture(platform::resource::PictureKind::Bitmap, id) : nullptr;
    QPixmap pixmap;
    if (picture)
        pixmap.loadFromData(picture->bytes);
    return pixmap;
}

Qt::Alignment ToQt(int alignment)
{
    switch (alignment) {
    case TableGridModel::kAlignLeft:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case TableGridModel::kAlignRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignCenter;
    }
}

} // namespace

TableGridModel::TableGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // The pictures are loaded once, so the resource source must be in place before a model is
    // built.
    for (int state = 0; state < 3; ++state)
        m_checkPictures[state] = LoadBitmap(kCheckBitmaps[state]);
}

// The fixed row is not counted: five grid rows give four model rows. The cells of a table have no
// children, hence 0 below a valid parent.
int TableGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows - 1; }

int TableGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cols - 1; }

QVariant TableGridModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row() + 1, col = index.column() + 1;
    // The validity test is needed as well as the range test: an invalid index has row and column
    // -1, which would become the corner cell (0, 0).
    if (!index.isValid() || !IsCell(row, col))
        return {};
    const Cell& cell = At(row, col);
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
    case Qt::TextAlignmentRole:
        // A picture's alignment comes first, even when it is 0, which ToQt centres. Without a
        // picture the cell's own alignment counts, and 0 there falls back to the column alignment.
        return QVariant::fromValue(ToQt(cell.picture >= 0 ? cell.pictureAlignment
                                        : cell.alignment ? cell.alignment
                                                         : m_columnAlignment));
    case Qt::DecorationRole:
        if (cell.picture >= 0 && cell.picture < 3)
            return m_checkPictures[cell.picture];
        return {};
    default:
        return {};
    }
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? Text(0, section + 1) : Text(section + 1, 0);
}

void TableGridModel::SetSize(int rows, int cols)
{
    // The fixed row and column remain at the smallest size, so the counts given to Qt cannot go
    // below zero.
    rows = std::max(rows, 1);
    cols = std::max(cols, 1);
    if (rows == m_rows && cols == m_cols)
        return;
    beginResetModel();
    std::vector<Cell> cells(std::size_t(rows) * cols);
    // Cells are moved one by one because their place depends on the column count: (1, 0) is at 3
    // with three columns and at 5 with five. At still reads the old layout here, so m_rows and
    // m_cols may change only after this loop.
    for (int r = 0; r < std::min(rows, m_rows); ++r)
        for (int c = 0; c < std::min(cols, m_cols); ++c)
            cells[std::size_t(r) * cols + c] = std::move(At(r, c));
    m_cells = std::move(cells);
    m_rows = rows;
    m_cols = cols;
    endResetModel();
}

QString TableGridModel::Text(int row, int col) const { return IsCell(row, col) ? At(row, col).text : QString(); }

void TableGridModel::SetText(int row, int col, const QString& text)
{
    if (!IsCell(row, col))
        return;
    At(row, col).text = text;
    Changed(row, col);
}

void TableGridModel::SetAlignment(int row, int col, int alignment)
{
    if (!IsCell(row, col))
        return;
    At(row, col).alignment = static_cast<signed char>(alignment);
    Changed(row, col);
}

int TableGridModel::Alignment(int row, int col) const { return IsCell(row, col) ? At(row, col).alignment : 0; }

void TableGridModel::SetPicture(int row, int col, int state, int alignment)
{
    if (!IsCell(row, col))
        return;
    // A state outside 0 to 2 removes the picture.
    At(row, col).picture = static_cast<signed char>(state >= 0 && state < 3 ? state : -1);
    At(row, col).pictureAlignment = static_cast<signed char>(alignment);
    Changed(row, col);
}

int TableGridModel::Picture(int row, int col) const { return IsCell(row, col) ? At(row, col).picture : -1; }

void TableGridModel::MoveRow(int from, int to)
{
    if (!IsCell(from, 0) || !IsCell(to, 0) || from == to)
        return;
    // Neighbouring swaps shift the rows between and keep their order: moving row 1 to 3 turns A B
    // C into B C A.
    for (int c = 0; c < m_cols; ++c) {
        const int step = from < to ? 1 : -1;
        for (int r = from; r != to; r += step)
            std::swap(At(r, c), At(r + step, c));
    }
    if (!m_quiet)
        emit dataChanged(index(0, 0), index(m_rows - 2, m_cols - 2));
}

void TableGridModel::MoveColumn(int from, int to)
{
    if (!IsCell(0, from) || !IsCell(0, to) || from == to)
        return;
    for (int r = 0; r < m_rows; ++r) {
        const int step = from < to ? 1 : -1;
        for (int c = from; c != to; c += step)
            std::swap(At(r, c), At(r, c + step));
    }
    if (!m_quiet)
        emit dataChanged(index(0, 0), index(m_rows - 2, m_cols - 2));
}

void TableGridModel::SetQuiet(bool quiet)
{
    if (quiet == m_quiet)
        return;
    m_quiet = quiet;
    // Turning quiet off reports the whole grid, since single changes were not recorded. With only
    // a fixed row or column there is no model range to report. The flag does not nest: one call
    // with false ends it.
    if (quiet || m_rows < 2 || m_cols < 2)
        return;
    emit headerDataChanged(Qt::Horizontal, 0, m_cols - 2);
    emit headerDataChanged(Qt::Vertical, 0, m_rows - 2);
    emit dataChanged(index(0, 0), index(m_rows - 2, m_cols - 2));
}

void TableGridModel::Changed(int row, int col)
{
    // The corner cell belongs to neither header, so no signal can describe it.
    if (m_quiet || (row == 0 && col == 0))
        return;
    // One of the two is 0, so the larger is the other: grid cell (0, 3) reports horizontal section
    // 2.
    if (row == 0 || col == 0)
        emit headerDataChanged(row == 0 ? Qt::Horizontal : Qt::Vertical, std::max(row, col) - 1, std::max(row, col) - 1);
    else
        emit dataChanged(index(row - 1, col - 1), index(row - 1, col - 1));
}
