/*
 * Lists the parts of the chosen layers, merges equal ones into counted rows and writes their
 * numbers back to the parts. Show asks for the layers; BuildTable has the host pass parts through
 * AddPart to MergeRow, then sorts the rows and fills the host's table. Later clicks and moves
 * alter the rows, and ApplyNumbers writes them to the parts and clears the changed flag. Row order
 * decides the numbers. Index i is table row i + 2 but grid row i + 3, so the three must not be
 * mixed.
 */
#include "FennelPartsTable.h"

#include "FennelApp.h"

#include "app/hostapi/IKVTSApi.h"
#include "platform/numeric/CheckedConvert.h"
#include "reports/table/ITableData.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTableColumns = 11;
constexpr int kHeaderRows = 2;
constexpr int kPartKind = 64, kFittingKind = 128;
constexpr std::int32_t kLabelColour = 0x00FF0000;
constexpr std::int32_t kShownNumber = 99;

const char16_t* tableText(const QString& text)
{
    // The pointer leads into the string's own buffer, so for a temporary it lasts only to the end
    // of the calling statement.
    return reinterpret_cast<const char16_t*>(text.utf16());
}

const PartInfoItem* findItem(const PartInfo& info, const char16_t* name)
{
    for (int i = 0; i < info.itemCount; ++i)
        if (info.items[i] && QStringView(info.items[i]->name) == QStringView(name))
            return info.items[i];
    return nullptr;
}

QString lookupString(const PartInfo& info, const char16_t* name)
{
    const PartInfoItem* item = findItem(info, name);
    return item && item->type == PartInfoItem::TypeText ? QString::fromUtf16(item->text) : QString();
}

int lookupInt(const PartInfo& info, const char16_t* name, int fallback)
{
    const PartInfoItem* item = findItem(info, name);
    return item && item->type == PartInfoItem::TypeInteger ? item->intValue : fallback;
}

double lookupDouble(const PartInfo& info, const char16_t* name, double fallback)
{
    const PartInfoItem* item = findItem(info, name);
    if (!item)
        return fallback;
    return item->type == PartInfoItem::TypeDouble ? item->doubleValue
           : item->type == PartInfoItem::TypeInteger ? item->intValue
                                                    : fallback;
}

// The context is the address of the PartsTable that BuildTable gave to EnumParts.
void enumeratedPart(std::intptr_t context, PartInfo* info, std::int32_t, std::int32_t*)
{
    if (info)
        reinterpret_cast<PartsTable*>(context)->AddPart(*info);
}

// A part's id is kept as one 64-bit value, high half shifted up by 32: 0x100000002 splits into low
// 2 and high 1.
std::uint32_t lowHalf(std::uint64_t id) { return std::uint32_t(id & 0xFFFFFFFFu); }
std::uint32_t highHalf(std::uint64_t id) { return std::uint32_t(id >> 32); }

QString numberText(int number)
{
    return number < 0 ? QString() : QString::number(number);
}

// A size's whole millimetres; empty when it is no number or past the integers.
QString wholeText(double size)
{
    const std::optional<int> whole = platform::numeric::Truncated<int>(size);
    return whole ? QString::number(*whole) : QString();
}

// The row's place in the table and in the grid (one fixed row and column in front).
int tableRowOf(std::size_t index) { return int(index) + kHeaderRows; }

} // namespace

// Reads the leading digits: "12a" gives 12, and a text that starts with something else gives 0.
// Only an empty text gives -1, which stands for no number.
int PartsTableNumberOf(const QString& text)
{
    if (text.isEmpty())
        return -1;
    int number = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

// False means the layer dialog was not answered with 1; a table that could not be created still
// gives true.
bool PartsTable::Show(IKVTSApi& api, const QString& title)
{
    std::uint8_t layersChanged = 0;
    if (api.ShowLayerSelectDialog(&layersChanged) != 1)
        return false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto* table = new PartsTable(api);
    table->layersChanged = layersChanged != 0;
    for (int layer = 2; layer <= 10; ++layer) {
        if (layer == 3)
            continue;
        char16_t name[64] = {};
        api.GetLayerName(name, 64, layer);
        // The layer's name is the key of its setting, and the default of 0 leaves the layer out.
        if (api.GetProfileInt(u"TotalSetting", name, 0) != 0)
            table->layers.push_back(layer);
    }
    ITableData* data = table->BuildTable();
    QGuiApplication::restoreOverrideCursor();
    if (!data) {
        delete table;
        return true;
    }
    // The table window owns the table from here; its close event frees the rows.
    api.ShowTable(data, tableText(title));
    return true;
}

ITableData* PartsTable::BuildTable()
{
    m_api.EnumParts(std::intptr_t(this), &enumeratedPart);
    SortByGroup();
    if (layersChanged) {
        // One undo step covers the reset and the numbering, so ApplyNumbers is told not to begin
        // another.
        m_api.BeginUndoStep();
        m_api.ResetPartTableNumbers();
        ApplyNumbers(false);
        m_api.UpdateAllViews();
    }
    // Two header rows and one footer are added: 5 rows of parts make 8.
    auto* table = static_cast<ITableData*>(m_api.CreateTable(kTableColumns, int(rows.size()) + 3));
    if (!table)
        return nullptr;
    table->SetHeaderFooterRows(kHeaderRows, 1);
    table->SetUserData(this);
    // Must come before the cells are filled, since the texts below read row.number. No grid is at
    // hand yet, hence the null.
    Renumber(table, nullptr);

    table->SetColumnFlags(0, table->GetColumnFlags(0) | kColumnNotExported | kColumnFixed);
    table->SetColumnFlags(1, table->GetColumnFlags(1) | kColumnFixed);
    const int headers[kTableColumns] = {2001, 2002, 2003, 2004, 2005, 2006, 2006, 2006, 2007, 2008, 2009};
    const char16_t* subHeaders[kTableColumns] = {u"", u"", u"", u"", u"", u"W", u"D", u"H", u"", u"", u""};
    for (int column = 0; column < kTableColumns; ++column) {
        table->SetCellText(column, 0, tableText(CFennelApp::Get().String(headers[column])));
        table->SetCellText(column, 1, subHeaders[column]);
        table->AlignCellCenter(column, 0);
        table->AlignCellCenter(column, 1);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PartsTableRow& row = rows[i];
        const int r = tableRowOf(i);
        table->SetCellCheck(0, r, row.numbered);
        const QString texts[kTableColumns] = {
            QString(), numberText(row.number), row.maker, row.name, row.productNumber,
            wholeText(row.width), wholeText(row.depth), wholeText(row.height), row.price, QString::number(row.count), QString()};
        // Column 0 holds the tick and column 10 is filled separately below.
        for (int column = 1; column < kTableColumns - 1; ++column)
            table->SetCellText(column, r, tableText(texts[column]));
        if (!row.partIds.empty())
            if (PartInfo* info = m_api.GetPartInfo(lowHalf(row.partIds[0]), highHalf(row.partIds[0]))) {
                // SPEC is not kept in the row, so it is read from the row's first part.
                table->SetCellText(10, r, tableText(lookupString(*info, u"SPEC")));
                m_api.FreePartInfo(info);
            }
        table->AlignCellCenter(0, r);
        table->AlignCellCenter(1, r);
        for (int column : {2, 3, 4, 10})
            table->AlignCellLeft(column, r);
        for (int column : {5, 6, 7, 8, 9})
            table->AlignCellRight(column, r);
    }
    const int footer = tableRowOf(rows.size());
    table->SetCellText(1, footer, tableText(CFennelApp::Get().String(2010)));
    table->AlignCellCenter(1, footer);
    return table;
}

void PartsTable::AddPart(const PartInfo& info)
{
    const int layer = lookupInt(info, u"LAYER", -1);
    // The kind must equal one of the two values exactly. A part without LAYER gets -1, which Show
    // never puts in the list, so it is dropped.
    if ((info.kindMask != kPartKind && info.kindMask != kFittingKind)
        || std::find(layers.begin(), layers.end(), layer) == layers.end())
        return;
    PartsTableRow row;
    row.maker = lookupString(info, u"MAKER");
    row.name = lookupString(info, u"NAME1");
    row.productNumber = lookupString(info, u"PRODUCT_NUMBER1");
    row.price = lookupString(info, u"PRICE");
    row.width = lookupDouble(info, u"WIDTH", 0);
    row.depth = lookupDouble(info, u"DEPTH", 0);
    row.height = lookupDouble(info, u"HEIGHT", 0);
    row.number = PartsTableNumberOf(lookupString(info, u"PARTS_GROUP_NUM"));
    row.numbered = lookupInt(info, u"DISP_KIND1", 0) == kShownNumber || lookupInt(info, u"DISP_KIND2", 0) == kShownNumber;
    MergeRow(std::move(row), std::uint64_t(info.idHigh) << 32 | info.idLow);
}

// Sizes are compared by their whole part, as the table shows them: 600.2 and 600.9 fall into one
// row. Price is not compared, so a merged row shows that of its first part.
bool PartsTable::RowsEqual(const PartsTableRow& a, const PartsTableRow& b)
{
    return a.maker == b.maker && a.name == b.name && a.productNumber == b.productNumber
           && std::trunc(a.width) == std::trunc(b.width) && std::trunc(a.depth) == std::trunc(b.depth)
           && std::trunc(a.height) == std::trunc(b.height);
}

void PartsTable::MergeRow(PartsTableRow row, std::uint64_t id)
{
    for (PartsTableRow& existing : rows) {
        if (!RowsEqual(existing, row))
            continue;
        ++existing.count;
        existing.partIds.push_back(id);
        // A row that mixes numbered and unnumbered parts gets state 2; the same value in applied
        // lets CellClick offer that state again.
        if ((existing.numbered == 0) != (row.numbered == 0))
            existing.numbered = existing.applied = 2;
        if (existing.number == -1)
            existing.number = row.number;
        return;
    }
    row.applied = row.numbered;
    row.partIds = {id};
    rows.push_back(std::move(row));
}

// The stable sort keeps rows with equal numbers in the order they were found.
void PartsTable::SortByGroup()
{
    // By number as unsigned, so rows without one (-1) come last.
    std::stable_sort(rows.begin(), rows.end(), [](const PartsTableRow& a, const PartsTableRow& b) {
        return std::uint32_t(a.number) < std::uint32_t(b.number);
    });
}

void PartsTable::Renumber(ITableData* table, void* grid)
{
    int n = 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        PartsTableRow& row = rows[i];
        // States 1 and 2 both take the next number and state 0 loses its own, so states 1, 0, 2
        // give 1, none, 2. A row that gains a number marks the table as changed.
        if (row.numbered != 0) {
            if (row.number == -1)
                changed = true;
            row.number = n++;
        } else {
            row.number = -1;
        }
        const QString text = numberText(row.number);
        if (table)
            table->SetCellText(1, tableRowOf(i), tableText(text));
        // The grid counts one further than the table both ways: the first row's number is table
        // column 1, row 2, but grid column 2, row 3.
        if (grid)
            m_api.SetGridText(grid, int(i) + 3, 2, tableText(text));
    }
}

// All parts of a merged row get the same text, empty when the number is -1. Afterwards applied
// records the state just written, so a mixed row applied as 0 or 1 no longer offers state 2.
void PartsTable::SetPartsNumber(PartsTableRow& row)
{
    const QString text = numberText(row.number);
    const std::int32_t colour = kLabelColour, styleValue = 2;
    const std::uint8_t styleByte = 2;
    for (std::uint64_t id : row.partIds)
        m_api.SetPartTableNumberEx(lowHalf(id), highHalf(id), tableText(text), row.numbered, &colour, &styleByte,
                                   nullptr, &styleValue);
    row.applied = row.numbered;
}

void PartsTable::ApplyNumbers(bool undoStep)
{
    if (undoStep)
        m_api.BeginUndoStep();
    // The clear has to come first, or it would wipe the numbers written below.
    m_api.ClearPartTableNumbers();
    for (PartsTableRow& row : rows)
        SetPartsNumber(row);
    m_api.UpdatePartsNewTableNum(0);
    changed = false;
}

// Grid row g is index g - 3. Each case checks its range before touching a row, so a refused move
// changes nothing.
bool PartsTable::MoveRows(Move move, int first, int last)
{
    const int count = int(rows.size());
    switch (move) {
    case Up:
        if (first < 4 || last - 2 > count)
            return false;
        // Goes from the first row on: for A B C D E and grid rows 4 to 5, the swaps give B A C D
        // E, then B C A D E.
        for (int g = first; g <= last; ++g)
            std::swap(rows[std::size_t(g - 4)], rows[std::size_t(g - 3)]);
        break;
    case Down:
        if (first < 3 || last - 2 >= count)
            return false;
        // Goes from the last row back, so the block keeps its order: grid rows 4 to 5 give A B D C
        // E, then A D B C E.
        for (int g = last; g >= first; --g)
            std::swap(rows[std::size_t(g - 3)], rows[std::size_t(g - 2)]);
        break;
    case Top:
        if (first < 4 || last - 3 >= count)
            return false;
        // Inserting at k leaves the next source row where it was: grid rows 5 to 6 of A B C D E
        // give C A B D E, then C D A B E.
        for (int k = 0; k <= last - first; ++k) {
            PartsTableRow row = std::move(rows[std::size_t(first - 3 + k)]);
            rows.erase(rows.begin() + (first - 3 + k));
            rows.insert(rows.begin() + k, std::move(row));
        }
        break;
    case Bottom:
        if (first < 3 || last - 2 >= count)
            return false;
        // The source index stays the same because each erase pulls the next row into it: grid rows
        // 4 to 5 give A C D E B, then A D E B C.
        for (int k = 0; k <= last - first; ++k) {
            PartsTableRow row = std::move(rows[std::size_t(first - 3)]);
            rows.erase(rows.begin() + (first - 3));
            rows.push_back(std::move(row));
        }
        break;
    }
    if (kind != 1 && kind != 2)
        changed = true;
    return true;
}

bool PartsTable::CellClick(ITableData* table, void* grid, int gridRow, int gridColumn)
{
    // Only the tick column reacts. The last row of parts is grid row count + 2, so the footer is
    // left out.
    if (kind != 0 || gridColumn != 1 || gridRow < 3 || gridRow > int(rows.size()) + 2)
        return false;
    PartsTableRow& row = rows[std::size_t(gridRow - 3)];
    int state = row.numbered;
    // While applied is 2 the tick cycles 0, 1, 2, 0; otherwise it switches between 0 and 1.
    if (row.applied == 2)
        state = (state + 1) % 3;
    else if (state != 2)
        state = state == 0 ? 1 : 0;
    if (state != row.numbered) {
        row.numbered = state;
        if (table)
            table->SetCellCheck(0, gridRow - 1, state);
        if (grid)
            m_api.SetGridCellPicture(grid, gridRow, gridColumn, state);
    }
    // One tick can shift the number of each row below it, so the whole column is rewritten.
    Renumber(table, grid);
    changed = true;
    return true;
}
