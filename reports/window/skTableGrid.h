// The grid of the table windows: a table view over the grid's own cells whose headers are the
// fixed row (column letters) and the fixed column (row numbers). It offers what the table view,
// the host API and the customizer events use of a grid: the counts, the current cell and the
// other corner of the selection, cell texts by index, the current cell's alignment and picture,
// column widths and row heights in twips, moving rows and columns, merging equal neighbours of
// chosen columns, and turning drawing off during changes. Clicking a row number or column letter
// selects the whole row or column; shift extends the selection.
#pragma once

#include <QTableView>

#include <set>

class TableGridModel;

class skTableGrid : public QTableView
{
    Q_OBJECT
public:
    explicit skTableGrid(QWidget* parent = nullptr);

    // Counts including the fixed row and column.
    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    // The current cell and the other corner of the selection (grid indexes).
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    int RowSel() const { return m_rowSel; }
    int ColSel() const { return m_colSel; }
    void SetRow(int row);
    void SetCol(int col);
    void SetRowSel(int row);
    void SetColSel(int col);
    void SetRedraw(bool on);

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    // Of the current cell: alignment 1 left, 4 centre, 7 right; the check picture of a state
    // (-1 none) with its alignment.
    void SetCellAlignment(int alignment);
    void SetCellPicture(int state);
    void SetCellPictureAlignment(int alignment) { m_pictureAlignment = alignment; }
    int CellPicture(int row, int col) const;
    int CellAlignment(int row, int col) const;
    void SetColAlignment(int alignment);
    // Widths and heights in twips; index -1 = every column or row.
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);
    // Moves grid row `row` (column `col`) to `position`, the others closing up.
    void SetRowPosition(int row, int position);
    void SetColPosition(int col, int position);
    // Equal neighbouring cells of the column draw as one (with every merged column left of it
    // equal too).
    void SetMergeCol(int col, bool merge);
    bool MergeCol(int col) const { return m_mergeCols.count(col) != 0; }
    void ClearMergeCols() { m_mergeCols.clear(); }
    // 1: the focus rectangle shows; 0: whole rows or columns are selected.
    void SetFocusMode(int mode) { m_focusMode = mode; }
    int FocusMode() const { return m_focusMode; }
    void SetGridFont(const QFont& font);

    int TwipsToPixels(int twips) const;
    int PixelsToTwips(int pixels) const;

signals:
    void gridMouseDown(int button, int shift);
    void gridMouseUp(int button);
    void gridMouseMove();
    void gridClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HeaderPressed(Qt::Orientation orientation, int section, bool shift);
    void ShowSelection();
    void UpdateSpans();
    int FixedColumnWidth() const;

    TableGridModel* m_model;
    int m_row = 0, m_col = 0, m_rowSel = 0, m_colSel = 0;
    int m_pictureAlignment = 4;
    int m_focusMode = 1;
    bool m_redraw = true;
    bool m_pressedOnCell = false;
    std::set<int> m_mergeCols;
};
