// The grid's own cells: texts, alignments and check pictures of every grid cell, the fixed row
// and column included (grid row 0 and grid column 0, shown as the view's headers). Plug-ins
// change grid cells apart from the table, so the grid keeps its cells itself. While drawing is
// off, cell changes collect silently and the view is told once when it is turned back on; a
// change of size resets the view at once, so that widths set afterwards stay.
#pragma once

#include <QAbstractTableModel>
#include <QPixmap>

#include <array>
#include <vector>

class TableGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Grid alignments: left, centre and right, each vertically centred.
    static constexpr int kAlignLeft = 1, kAlignCenter = 4, kAlignRight = 7;

    explicit TableGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Counts including the fixed row and column; growing keeps the cells, shrinking drops them.
    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    void SetSize(int rows, int cols);

    QString Text(int row, int col) const;
    void SetText(int row, int col, const QString& text);
    void SetAlignment(int row, int col, int alignment);
    int Alignment(int row, int col) const;
    // The alignment of cells without one of their own.
    void SetColumnAlignment(int alignment) { m_columnAlignment = alignment; }
    // The check picture of a state (0 off, 1 on, 2 grey; -1 none) and its alignment.
    void SetPicture(int row, int col, int state, int alignment);
    int Picture(int row, int col) const;

    // Moves a grid row or column to another position, carrying its cells.
    void MoveRow(int from, int to);
    void MoveColumn(int from, int to);

    void SetQuiet(bool quiet);

private:
    struct Cell
    {
        QString text;
        signed char alignment = 0;
        signed char picture = -1;
        signed char pictureAlignment = 0;
    };
    bool IsCell(int row, int col) const { return row >= 0 && row < m_rows && col >= 0 && col < m_cols; }
    Cell& At(int row, int col) { return m_cells[std::size_t(row) * m_cols + col]; }
    const Cell& At(int row, int col) const { return m_cells[std::size_t(row) * m_cols + col]; }
    void Changed(int row, int col);

    int m_rows = 1;
    int m_cols = 1;
    std::vector<Cell> m_cells{1};
    int m_columnAlignment = kAlignCenter;
    bool m_quiet = false;
    std::array<QPixmap, 3> m_checkPictures;
};
