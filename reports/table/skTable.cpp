/*
 * Keeps the grid in flat vectors, row after row, with flag words and owned UTF-16 texts under the
 * same index. Single-cell edits end in SetCellFlags or SetCellText, which ignore cells out of
 * range; the row and column forms reach them through ForRow and ForColumn. Font height and cell
 * margin must be set before columns are measured, since the results depend on both. A cell's index
 * depends on the column count, so AppendRows and InsertLabelColumn build new cell vectors and then
 * swap them in. Text and plan output are made by SeparatedText and MakeTablePlanBytes from the
 * const accessors.
 */
#include "reports/table/skTable.h"

#include "core/ModelServices.h"
#include "document/CCorbelDoc.h"
#include "reports/table/TableFont.h"
#include "reports/table/TablePlanCopy.h"
#include "reports/table/TableText.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace {

// Indexed by check state: 0 is OFF, 1 is ON, 2 is IND. Four characters hold the longest text with
// its terminator.
constexpr char16_t kCheckTexts[3][4] = {u"OFF", u"ON", u"IND"};

// A text shorter than the prefix stops at its own terminator, which differs from the prefix
// character there, so nothing is read past its end.
bool StartsWith(const char16_t* text, const char16_t* prefix)
{
    for (; *prefix; ++text, ++prefix)
        if (*text != *prefix)
            return false;
    return true;
}

} // namespace

// Negative counts become 0. The vectors are sized from the members, not the arguments, which works
// because m_columns and m_rows are declared before them in the class, and m_cellFlags before
// m_texts. Widths, heights and flags start at 0 and the texts at null.
skTable::skTable(int columns, int rows)
    : m_columns(std::max(columns, 0)), m_rows(std::max(rows, 0)), m_columnWidths(m_columns), m_rowHeights(m_rows),
      m_columnFlags(m_columns), m_rowFlags(m_rows), m_cellFlags(std::size_t(m_columns) * std::size_t(m_rows)),
      m_texts(m_cellFlags.size())
{
}

skTable::~skTable() = default;

skTable::Text16 skTable::CopyText(const char16_t* text)
{
    std::size_t n = 0;
    while (text[n])
        ++n;
    // One more than the length, so that the terminator is copied along.
    Text16 copy(new char16_t[n + 1]);
    std::copy(text, text + n + 1, copy.get());
    return copy;
}

void skTable::SetHeaderFooterRows(int header, int footer)
{
    m_headerRows = header;
    m_footerRows = footer;
}

void skTable::SetColumnWidth(int col, int w)
{
    if (col >= 0 && col < m_columns)
        m_columnWidths[col] = w;
}

void skTable::SetAllColumnWidths(int w)
{
    std::fill(m_columnWidths.begin(), m_columnWidths.end(), w);
}

int skTable::GetColumnWidth(int col) { return ColumnWidthAt(col); }

int skTable::GetTotalWidth() { return std::accumulate(m_columnWidths.begin(), m_columnWidths.end(), 0); }

void skTable::SetRowHeight(int row, int h)
{
    if (row >= 0 && row < m_rows)
        m_rowHeights[row] = h;
}

void skTable::SetAllRowHeights(int h) { std::fill(m_rowHeights.begin(), m_rowHeights.end(), h); }

int skTable::GetRowHeight(int row) { return RowHeightAt(row); }

int skTable::GetTotalHeight() { return std::accumulate(m_rowHeights.begin(), m_rowHeights.end(), 0); }

void skTable::SetColumnFlags(int col, int flags)
{
    if (col >= 0 && col < m_columns)
        m_columnFlags[col] = flags;
}

int skTable::GetColumnFlags(int col) { return ColumnFlagsAt(col); }

void skTable::SetRowFlags(int row, int flags)
{
    if (row >= 0 && row < m_rows)
        m_rowFlags[row] = flags;
}

int skTable::GetRowFlags(int row) { return row >= 0 && row < m_rows ? m_rowFlags[row] : 0; }

void skTable::SetCellFlags(int col, int row, int flags)
{
    if (IsCell(col, row))
        m_cellFlags[Index(col, row)] = flags;
}

int skTable::GetCellFlags(int col, int row) { return CellFlagsAt(col, row); }

// The table keeps its own copy. A null pointer leaves the old text in place, while an empty string
// is stored as a text and makes HasText true.
void skTable::SetCellText(int col, int row, const char16_t* text)
{
    if (IsCell(col, row) && text)
        m_texts[Index(col, row)] = CopyText(text);
}

// The pointer stays the table's property and is valid only until that text is replaced or dropped.
const char16_t* skTable::GetCellText(int col, int row) { return IsCell(col, row) ? m_texts[Index(col, row)].get() : nullptr; }

void skTable::SetCellCheck(int col, int row, int state)
{
    if (!IsCell(col, row))
        return;
    // The cell becomes a check cell even when the state is outside 0 to 2; its text is then left
    // as it was.
    SetBits(col, row, kCellCheck);
    if (state >= 0 && state < 3)
        SetCellText(col, row, kCheckTexts[state]);
}

// Gives -1 for a cell without the check flag, without a text or with a text that matches no state.
// Only the beginning is compared, so a text that goes on after ON still reads as 1.
int skTable::GetCellCheck(int col, int row)
{
    const char16_t* text = GetCellText(col, row);
    if (!(CellFlagsAt(col, row) & kCellCheck) || !text)
        return -1;
    for (int state = 0; state < 3; ++state)
        if (StartsWith(text, kCheckTexts[state]))
            return state;
    return -1;
}

void skTable::SetBits(int col, int row, int bits) { SetCellFlags(col, row, GetCellFlags(col, row) | bits); }

void skTable::ClearBits(int col, int row, int bits) { SetCellFlags(col, row, GetCellFlags(col, row) & ~bits); }

int skTable::HasBit(int col, int row, int bit) const { return (CellFlagsAt(col, row) & bit) ? 1 : 0; }

// Calls `each` for the cells of one row, left to right; a row out of range does nothing, so the
// row operations need no check of their own.
template <typename Each>
void skTable::ForRow(int row, Each each)
{
    if (row < 0 || row >= m_rows)
        return;
    for (int c = 0; c < m_columns; ++c)
        each(c, row);
}

template <typename Each>
void skTable::ForColumn(int col, Each each)
{
    if (col < 0 || col >= m_columns)
        return;
    for (int r = 0; r < m_rows; ++r)
        each(col, r);
}

void skTable::SetRowBottomBorder(int row) { ForRow(row, [this](int c, int r) { SetBottomBorder(c, r); }); }
void skTable::ClearRowBottomBorder(int row) { ForRow(row, [this](int c, int r) { ClearBottomBorder(c, r); }); }
void skTable::SetRowTopBorder(int row) { ForRow(row, [this](int c, int r) { SetTopBorder(c, r); }); }
void skTable::ClearRowTopBorder(int row) { ForRow(row, [this](int c, int r) { ClearTopBorder(c, r); }); }
void skTable::SetColumnLeftBorder(int col) { ForColumn(col, [this](int c, int r) { SetLeftBorder(c, r); }); }
void skTable::ClearColumnLeftBorder(int col) { ForColumn(col, [this](int c, int r) { ClearLeftBorder(c, r); }); }
void skTable::SetColumnRightBorder(int col) { ForColumn(col, [this](int c, int r) { SetRightBorder(c, r); }); }
void skTable::ClearColumnRightBorder(int col) { ForColumn(col, [this](int c, int r) { ClearRightBorder(c, r); }); }

void skTable::SetOuterFrame()
{
    if (m_columns < 1 || m_rows < 1)
        return;
    SetRowTopBorder(0);
    SetRowBottomBorder(m_rows - 1);
    SetColumnLeftBorder(0);
    SetColumnRightBorder(m_columns - 1);
}

// An inner line is set on one side only, as the bottom of the upper cell or the right of the left
// cell, so it is not drawn twice in the plan copy. Only the first row and first column need a top
// or left border. Borders already set elsewhere stay.
void skTable::SetGridLines()
{
    if (m_columns < 1 || m_rows < 1)
        return;
    SetRowTopBorder(0);
    for (int r = 0; r < m_rows; ++r)
        SetRowBottomBorder(r);
    SetColumnLeftBorder(0);
    for (int c = 0; c < m_columns; ++c)
        SetColumnRightBorder(c);
}

void skTable::ClearAllBorders()
{
    // Only the border bits go; alignment and the check flag share the word and must survive.
    for (int& flags : m_cellFlags)
        flags &= ~kCellBorders;
}

void skTable::SetCellAlign(int col, int row, int align)
{
    // The old alignment bits are cleared first, otherwise a cell could count as left and right at
    // once.
    SetCellFlags(col, row, align | (GetCellFlags(col, row) & ~kCellAlignMask));
}

void skTable::AlignRowLeft(int row) { ForRow(row, [this](int c, int r) { AlignCellLeft(c, r); }); }
void skTable::AlignRowCenter(int row) { ForRow(row, [this](int c, int r) { AlignCellCenter(c, r); }); }
void skTable::AlignRowRight(int row) { ForRow(row, [this](int c, int r) { AlignCellRight(c, r); }); }
void skTable::AlignColumnLeft(int col) { ForColumn(col, [this](int c, int r) { AlignCellLeft(c, r); }); }
void skTable::AlignColumnCenter(int col) { ForColumn(col, [this](int c, int r) { AlignCellCenter(c, r); }); }
void skTable::AlignColumnRight(int col) { ForColumn(col, [this](int c, int r) { AlignCellRight(c, r); }); }

// The widest text of the column plus the margin on both sides: 120 with margin 10 gives 140. Null
// texts are passed over, so a column without texts measures as the two margins alone. The result
// is returned, not stored.
int skTable::MeasureColumnWidth(int col)
{
    if (col < 0 || col >= m_columns || m_rows < 1)
        return 0;
    const QFontMetrics metrics(CreateTableFont(m_fontHeight));
    int widest = 0;
    for (int r = 0; r < m_rows; ++r)
        if (const char16_t* text = m_texts[Index(col, r)].get())
            widest = std::max(widest, MeasureTableText(metrics, QString::fromUtf16(text)));
    return widest + 2 * m_cellMargin;
}

// Returns a malloc block that passes to the caller: the byte count in 8 bytes, then the bytes
// themselves, so 500 bytes make a block of 508. Null when the current document is not a CCorbelDoc
// or the allocation fails.
void* skTable::MakePlanClipboardData()
{
    auto* document = dynamic_cast<CCorbelDoc*>(ModelServices::Document());
    if (!document)
        return nullptr;
    const QByteArray bytes = MakeTablePlanBytes(*this, *document);
    const std::uint64_t size = std::uint64_t(bytes.size());
    auto* block = static_cast<char*>(std::malloc(sizeof size + std::size_t(bytes.size())));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    std::memcpy(block + sizeof size, bytes.constData(), std::size_t(bytes.size()));
    return block;
}

// With a null buffer it only returns the byte count, so a caller can size the buffer first.
// Otherwise the buffer must already hold a terminated string, as the text goes in at its end.
int skTable::WriteSeparated(char* buffer, char separator) const
{
    const QByteArray text = SeparatedText(*this, separator);
    if (buffer)
        std::memcpy(buffer + std::strlen(buffer), text.constData(), std::size_t(text.size()));
    return int(text.size());
}

int skTable::WriteCsv(char* buffer) { return WriteSeparated(buffer, ','); }

int skTable::WriteTsv(char* buffer) { return WriteSeparated(buffer, '\t'); }

QString skTable::Text(int col, int row) const
{
    const char16_t* text = IsCell(col, row) ? m_texts[Index(col, row)].get() : nullptr;
    return text ? QString::fromUtf16(text) : QString();
}

bool skTable::HasText(int col, int row) const { return IsCell(col, row) && m_texts[Index(col, row)]; }

// utf16() gives a terminated string even for a null QString, so the cell ends up with an empty
// text, not a null one.
void skTable::SetText(int col, int row, const QString& text) { SetCellText(col, row, reinterpret_cast<const char16_t*>(text.utf16())); }

int skTable::AppendRows(const skTable& other)
{
    const int columns = std::max(m_columns, other.m_columns);
    // With 10 rows here, 1 of them a footer, and 8 in `other`, 2 of them headers, 9 + 6 = 15 rows
    // result.
    const int keptRows = std::max(m_rows - m_footerRows, 0);
    const int firstOther = std::clamp(other.m_headerRows, 0, other.m_rows);
    const int rows = keptRows + other.m_rows - firstOther;

    std::vector<int> widths(columns), columnFlags(columns), heights, rowFlags, cellFlags(std::size_t(columns) * rows);
    std::vector<Text16> texts(cellFlags.size());
    for (int c = 0; c < columns; ++c) {
        // The wider of the two widths is taken; a table that lacks the column counts as 0.
        widths[c] = std::max(ColumnWidthAt(c), other.ColumnWidthAt(c));
        columnFlags[c] = std::max(ColumnFlagsAt(c), other.ColumnFlagsAt(c));
    }
    // Appends one row to the new vectors. Its own texts are moved, while those of `other` are
    // copied because that table is const. Columns that `from` lacks keep flags 0 and null texts.
    auto takeRow = [&](const skTable& from, int row, bool own) {
        const int target = int(heights.size());
        heights.push_back(from.m_rowHeights[row]);
        rowFlags.push_back(from.m_rowFlags[row]);
        for (int c = 0; c < from.m_columns; ++c) {
            const std::size_t to = std::size_t(target) * columns + c;
            const std::size_t at = from.Index(c, row);
            cellFlags[to] = from.m_cellFlags[at];
            if (own)
                texts[to] = std::move(m_texts[at]);
            else if (from.m_texts[at])
                texts[to] = CopyText(from.m_texts[at].get());
        }
    };
    for (int r = 0; r < keptRows; ++r)
        takeRow(*this, r, true);
    for (int r = firstOther; r < other.m_rows; ++r)
        takeRow(other, r, false);

    // From here on the new column count applies to Index, so the members change only after the old
    // cells have been read.
    m_columns = columns;
    m_rows = rows;
    m_columnWidths = std::move(widths);
    m_columnFlags = std::move(columnFlags);
    m_rowHeights = std::move(heights);
    m_rowFlags = std::move(rowFlags);
    m_cellFlags = std::move(cellFlags);
    m_texts = std::move(texts);
    // The last rows now come from `other`, so its footer count applies; the header count stays
    // this table's.
    m_footerRows = other.m_footerRows;
    return 1;
}

int skTable::InsertLabelColumn(const QString& value, const QString& label)
{
    const int columns = m_columns + 1;
    std::vector<int> cellFlags(std::size_t(columns) * m_rows);
    std::vector<Text16> texts(cellFlags.size());
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            // Old column c goes to c + 1 in rows one cell longer: with 3 old columns, the cell in
            // column 0 of row 1 moves from index 3 to 5.
            const std::size_t to = std::size_t(r) * columns + c + 1;
            cellFlags[to] = m_cellFlags[Index(c, r)];
            texts[to] = std::move(m_texts[Index(c, r)]);
        }
    }
    // Changed after the loop, which reads through the old count, and before SetText, which needs
    // the new one.
    m_columns = columns;
    m_cellFlags = std::move(cellFlags);
    m_texts = std::move(texts);
    m_columnWidths.insert(m_columnWidths.begin(), 0);
    m_columnFlags.insert(m_columnFlags.begin(), 0);
    if (!value.isEmpty()) {
        SetText(0, 0, label);
        for (int r = std::max(m_headerRows, 0); r < m_rows; ++r)
            SetText(0, r, value);
    }
    // Measured last, once the label and values are in place; if `value` was empty and there are
    // rows, the column is just two margins wide.
    SetColumnWidth(0, MeasureColumnWidth(0));
    return 1;
}

void skTable::ExchangeRows(int a, int b)
{
    // Checked here because the vectors are indexed directly below.
    if (a < 0 || a >= m_rows || b < 0 || b >= m_rows || a == b)
        return;
    std::swap(m_rowHeights[a], m_rowHeights[b]);
    std::swap(m_rowFlags[a], m_rowFlags[b]);
    for (int c = 0; c < m_columns; ++c) {
        std::swap(m_cellFlags[Index(c, a)], m_cellFlags[Index(c, b)]);
        // Swapping the owners moves no characters, so pointers from GetCellText stay valid but now
        // belong to the other row.
        std::swap(m_texts[Index(c, a)], m_texts[Index(c, b)]);
    }
}

// Works like ExchangeRows: the cells move with their column's width and flag word, so an
// unexported column stays so in its new place.
void skTable::ExchangeColumns(int a, int b)
{
    if (a < 0 || a >= m_columns || b < 0 || b >= m_columns || a == b)
        return;
    std::swap(m_columnWidths[a], m_columnWidths[b]);
    std::swap(m_columnFlags[a], m_columnFlags[b]);
    for (int r = 0; r < m_rows; ++r) {
        std::swap(m_cellFlags[Index(a, r)], m_cellFlags[Index(b, r)]);
        std::swap(m_texts[Index(a, r)], m_texts[Index(b, r)]);
    }
}

void skTable::FitColumnsAndRows()
{
    for (int c = 0; c < m_columns; ++c)
        SetColumnWidth(c, MeasureColumnWidth(c));
    // With font height 30 and margin 5 each row becomes 40 high, header and footer rows included.
    SetAllRowHeights(GetStandardRowHeight());
}

void skTable::GetPlanSize(double& width, double& height) const
{
    // The start value 0.0 makes the sum a double. Widths of 300 and 500, 80 mm on paper, give 8000
    // plan millimetres.
    width = std::accumulate(m_columnWidths.begin(), m_columnWidths.end(), 0.0) * 100 * 0.1;
    height = std::accumulate(m_rowHeights.begin(), m_rowHeights.end(), 0.0) * 100 * 0.1;
}
