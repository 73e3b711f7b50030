// The table interface that customizer plug-ins call: 69 operations in a fixed order, shared
// between separately built modules. Cells are addressed (column, row), both from 0; an index out
// of range makes a setter do nothing and a getter answer 0 (null for a text). Texts are UTF-16.
// Lengths are 0.1 mm. The host creates and frees tables (CKVTSApi::CreateTable, FreeTable).
#pragma once

#include <cstdint>

// Cell flag word.
enum TableCellFlag : int {
    kCellAlignLeft = 0x1,
    kCellAlignCenter = 0x2,
    kCellAlignRight = 0x4,
    kCellAlignMask = 0x7,
    kCellBorderLeft = 0x100,
    kCellBorderRight = 0x200,
    kCellBorderTop = 0x400,
    kCellBorderBottom = 0x800,
    kCellBorders = 0xF00,
    kCellCheck = 0x1000,
};

// Column flag word.
enum TableColumnFlag : int {
    kColumnNotExported = 0x10000, // left out of the separated text and of the plan copy
    kColumnFixed = 0x100000,      // the window's column moves neither move it nor cross it
};

class ITableData
{
public:
    virtual void SetUserData(void* p) = 0;
    virtual void* GetUserData() = 0;
    virtual void SetHeaderFooterRows(int header, int footer) = 0;
    virtual void SetFontHeight(int h) = 0;
    virtual int GetFontHeight() = 0;
    virtual void SetCellMargin(int m) = 0;
    virtual int GetCellMargin() = 0;
    virtual void SetColumnWidth(int col, int w) = 0;
    virtual void SetAllColumnWidths(int w) = 0;
    virtual int GetColumnWidth(int col) = 0;
    virtual int GetTotalWidth() = 0;
    virtual void SetRowHeight(int row, int h) = 0;
    virtual void SetAllRowHeights(int h) = 0;
    virtual int GetRowHeight(int row) = 0;
    virtual int GetTotalHeight() = 0;
    virtual void SetColumnFlags(int col, int flags) = 0;
    virtual int GetColumnFlags(int col) = 0;
    virtual void SetRowFlags(int row, int flags) = 0;
    virtual int GetRowFlags(int row) = 0;
    virtual void SetCellFlags(int col, int row, int flags) = 0;
    virtual int GetCellFlags(int col, int row) = 0;
    // A copy of the text; null leaves the cell as it is.
    virtual void SetCellText(int col, int row, const char16_t* text) = 0;
    // The cell's own text, or null.
    virtual const char16_t* GetCellText(int col, int row) = 0;
    // Flags the cell as a check cell holding "OFF" (0), "ON" (1) or "IND" (2).
    virtual void SetCellCheck(int col, int row, int state) = 0;
    // -1 for a cell that is no check cell or holds no state.
    virtual int GetCellCheck(int col, int row) = 0;
    virtual void SetCellBorders(int col, int row) = 0;
    virtual void ClearCellBorders(int col, int row) = 0;
    virtual void SetBottomBorder(int col, int row) = 0;
    virtual void ClearBottomBorder(int col, int row) = 0;
    virtual int HasBottomBorder(int col, int row) = 0;
    virtual void SetTopBorder(int col, int row) = 0;
    virtual void ClearTopBorder(int col, int row) = 0;
    virtual int HasTopBorder(int col, int row) = 0;
    virtual void SetLeftBorder(int col, int row) = 0;
    virtual void ClearLeftBorder(int col, int row) = 0;
    virtual int HasLeftBorder(int col, int row) = 0;
    virtual void SetRightBorder(int col, int row) = 0;
    virtual void ClearRightBorder(int col, int row) = 0;
    virtual int HasRightBorder(int col, int row) = 0;
    virtual void SetRowBottomBorder(int row) = 0;
    virtual void ClearRowBottomBorder(int row) = 0;
    virtual void SetRowTopBorder(int row) = 0;
    virtual void ClearRowTopBorder(int row) = 0;
    virtual void SetColumnLeftBorder(int col) = 0;
    virtual void ClearColumnLeftBorder(int col) = 0;
    virtual void SetColumnRightBorder(int col) = 0;
    virtual void ClearColumnRightBorder(int col) = 0;
    // Top line on row 0, bottom line on the last row, left on column 0, right on the last column.
    virtual void SetOuterFrame() = 0;
    // Top line on row 0, bottom line on every row, left on column 0, right on every column.
    virtual void SetGridLines() = 0;
    virtual void ClearAllBorders() = 0;
    virtual void SetCellAlign(int col, int row, int align) = 0;
    virtual int GetCellAlign(int col, int row) = 0;
    virtual void AlignCellLeft(int col, int row) = 0;
    virtual int IsCellLeft(int col, int row) = 0;
    virtual void AlignCellCenter(int col, int row) = 0;
    virtual int IsCellCenter(int col, int row) = 0;
    virtual void AlignCellRight(int col, int row) = 0;
    virtual int IsCellRight(int col, int row) = 0;
    virtual void AlignRowLeft(int row) = 0;
    virtual void AlignRowCenter(int row) = 0;
    virtual void AlignRowRight(int row) = 0;
    virtual void AlignColumnLeft(int col) = 0;
    virtual void AlignColumnCenter(int col) = 0;
    virtual void AlignColumnRight(int col) = 0;
    // The widest text of the column in the table font plus twice the margin; 0 out of range or
    // without rows.
    virtual int MeasureColumnWidth(int col) = 0;
    // Font height plus twice the margin.
    virtual int GetStandardRowHeight() = 0;
    // The table as the plan's clipboard block: a block from std::malloc that the caller frees,
    // holding an 8-byte little-endian count of the bytes that follow and then the block; null
    // without an open document.
    virtual void* MakePlanClipboardData() = 0;
    // Comma- or tab-separated text in the ANSI code page (every text quoted, CR LF row ends); the
    // result is its length in bytes. A null buffer only measures; otherwise the buffer must
    // hold the length plus a terminator and start empty.
    virtual int WriteCsv(char* buffer) = 0;
    virtual int WriteTsv(char* buffer) = 0;

protected:
    // Tables are deleted as what they are, never through this interface.
    ~ITableData() = default;
};
