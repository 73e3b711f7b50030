// The table of every table the program shows: a grid of cells with a text and a flag word
// each, a width per column, a height per row, a flag word per column and per row, the table
// font's height, a cell margin and the counts of header and footer rows. Builders fill it, the
// table window shows and reorders it, and it writes itself as separated text.
#pragma once

#include "reports/table/ITableData.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class skTable final : public ITableData
{
public:
    skTable(int columns, int rows);
    ~skTable();
    skTable(const skTable&) = delete;
    skTable& operator=(const skTable&) = delete;

    // --- ITableData ---
    void SetUserData(void* p) override { m_userData = p; }
    void* GetUserData() override { return m_userData; }
    void SetHeaderFooterRows(int header, int footer) override;
    void SetFontHeight(int h) override { m_fontHeight = h; }
    int GetFontHeight() override { return m_fontHeight; }
    void SetCellMargin(int m) override { m_cellMargin = m; }
    int GetCellMargin() override { return m_cellMargin; }
    void SetColumnWidth(int col, int w) override;
    void SetAllColumnWidths(int w) override;
    int GetColumnWidth(int col) override;
    int GetTotalWidth() override;
    void SetRowHeight(int row, int h) override;
    void SetAllRowHeights(int h) override;
    int GetRowHeight(int row) override;
    int GetTotalHeight() override;
    void SetColumnFlags(int col, int flags) override;
    int GetColumnFlags(int col) override;
    void SetRowFlags(int row, int flags) override;
    int GetRowFlags(int row) override;
    void SetCellFlags(int col, int row, int flags) override;
    int GetCellFlags(int col, int row) override;
    void SetCellText(int col, int row, const char16_t* text) override;
    const char16_t* GetCellText(int col, int row) override;
    void SetCellCheck(int col, int row, int state) override;
    int GetCellCheck(int col, int row) override;
    void SetCellBorders(int col, int row) override { SetBits(col, row, kCellBorders); }
    void ClearCellBorders(int col, int row) override { ClearBits(col, row, kCellBorders); }
    void SetBottomBorder(int col, int row) override { SetBits(col, row, kCellBorderBottom); }
    void ClearBottomBorder(int col, int row) override { ClearBits(col, row, kCellBorderBottom); }
    int HasBottomBorder(int col, int row) override { return HasBit(col, row, kCellBorderBottom); }
    void SetTopBorder(int col, int row) override { SetBits(col, row, kCellBorderTop); }
    void ClearTopBorder(int col, int row) override { ClearBits(col, row, kCellBorderTop); }
    int HasTopBorder(int col, int row) override { return HasBit(col, row, kCellBorderTop); }
    void SetLeftBorder(int col, int row) override { SetBits(col, row, kCellBorderLeft); }
    void ClearLeftBorder(int col, int row) override { ClearBits(col, row, kCellBorderLeft); }
    int HasLeftBorder(int col, int row) override { return HasBit(col, row, kCellBorderLeft); }
    void SetRightBorder(int col, int row) override { SetBits(col, row, kCellBorderRight); }
    void ClearRightBorder(int col, int row) override { ClearBits(col, row, kCellBorderRight); }
    int HasRightBorder(int col, int row) override { return HasBit(col, row, kCellBorderRight); }
    void SetRowBottomBorder(int row) override;
    void ClearRowBottomBorder(int row) override;
    void SetRowTopBorder(int row) override;
    void ClearRowTopBorder(int row) override;
    void SetColumnLeftBorder(int col) override;
    void ClearColumnLeftBorder(int col) override;
    void SetColumnRightBorder(int col) override;
    void ClearColumnRightBorder(int col) override;
    void SetOuterFrame() override;
    void SetGridLines() override;
    void ClearAllBorders() override;
    void SetCellAlign(int col, int row, int align) override;
    int GetCellAlign(int col, int row) override { return GetCellFlags(col, row) & kCellAlignMask; }
    void AlignCellLeft(int col, int row) override { SetCellAlign(col, row, kCellAlignLeft); }
    int IsCellLeft(int col, int row) override { return HasBit(col, row, kCellAlignLeft); }
    void AlignCellCenter(int col, int row) override { SetCellAlign(col, row, kCellAlignCenter); }
    int IsCellCenter(int col, int row) override { return HasBit(col, row, kCellAlignCenter); }
    void AlignCellRight(int col, int row) override { SetCellAlign(col, row, kCellAlignRight); }
    int IsCellRight(int col, int row) override { return HasBit(col, row, kCellAlignRight); }
    void AlignRowLeft(int row) override;
    void AlignRowCenter(int row) override;
    void AlignRowRight(int row) override;
    void AlignColumnLeft(int col) override;
    void AlignColumnCenter(int col) override;
    void AlignColumnRight(int col) override;
    int MeasureColumnWidth(int col) override;
    int GetStandardRowHeight() override { return m_fontHeight + 2 * m_cellMargin; }
    void* MakePlanClipboardData() override;
    int WriteCsv(char* buffer) override;
    int WriteTsv(char* buffer) override;

    // --- the program's own operations ---
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int HeaderRows() const { return m_headerRows; }
    int FooterRows() const { return m_footerRows; }
    // The cell text as a string (empty for a null text) and whether it is null.
    QString Text(int col, int row) const;
    bool HasText(int col, int row) const;
    int ColumnFlagsAt(int col) const { return col >= 0 && col < m_columns ? m_columnFlags[col] : 0; }
    int CellFlagsAt(int col, int row) const { return IsCell(col, row) ? m_cellFlags[Index(col, row)] : 0; }
    int ColumnWidthAt(int col) const { return col >= 0 && col < m_columns ? m_columnWidths[col] : 0; }
    int RowHeightAt(int row) const { return row >= 0 && row < m_rows ? m_rowHeights[row] : 0; }
    int GetFontHeightValue() const { return m_fontHeight; }
    int GetCellMarginValue() const { return m_cellMargin; }
    void SetText(int col, int row, const QString& text);
    // Joins the rows of `other` after this table's rows less its footer rows, leaving out the
    // other's header rows: this table's headings, the other's totals.
    int AppendRows(const skTable& other);
    // A new first column: `label` in row 0 and `value` from the header rows on (nothing at all
    // when `value` is empty), measured.
    int InsertLabelColumn(const QString& value, const QString& label);
    // Exchanges two rows (heights, flag words, texts and cell flags) or two columns.
    void ExchangeRows(int a, int b);
    void ExchangeColumns(int a, int b);
    // Every column measured and every row at the standard height.
    void FitColumnsAndRows();
    // The plan copy's size in plan millimetres (1:100): the sum of the widths and heights.
    void GetPlanSize(double& width, double& height) const;

private:
    bool IsCell(int col, int row) const { return col >= 0 && col < m_columns && row >= 0 && row < m_rows; }
    std::size_t Index(int col, int row) const { return std::size_t(row) * std::size_t(m_columns) + std::size_t(col); }
    void SetBits(int col, int row, int bits);
    void ClearBits(int col, int row, int bits);
    int HasBit(int col, int row, int bit) const;
    template <typename Each>
    void ForRow(int row, Each each);
    template <typename Each>
    void ForColumn(int col, Each each);
    int WriteSeparated(char* buffer, char separator) const;

    using Text16 = std::unique_ptr<char16_t[]>;
    static Text16 CopyText(const char16_t* text);

    int m_fontHeight = 0;
    int m_cellMargin = 0;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<int> m_columnWidths;
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnFlags;
    std::vector<int> m_rowFlags;
    std::vector<int> m_cellFlags;
    std::vector<Text16> m_texts;
    int m_headerRows = 0;
    int m_footerRows = 0;
    void* m_userData = nullptr;
};
