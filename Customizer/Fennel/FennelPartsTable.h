// The fixture-number table: every kind of part of the chosen layers (same maker, name, product
// number and whole-millimetre size) is one row; rows marked as numbered are numbered 1, 2, 3 ...
// down the table, and the numbers are written onto the parts in the plan, where the program
// draws them as labels. The table lives in the program's table window; the plug-in keeps its own
// row list beside it and hears the window's grid events.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class IKVTSApi;
class ITableData;
struct PartInfo;

struct PartsTableRow
{
    QString maker, name, productNumber, price;
    double width = 0, depth = 0, height = 0;
    // Whole 64-bit object IDs: the low half alone would put numbers on the wrong parts once
    // IDs pass 2^32.
    std::vector<std::uint64_t> partIds;
    int count = 1;
    int number = -1;   // -1: none
    int numbered = 0;  // 0 not shown, 1 shown, 2 mixed
    int applied = 0;   // the state last written into the plan
};

class PartsTable
{
public:
    enum Move { Up, Down, Top, Bottom };
    static constexpr unsigned kApplyCommand = 50001;

    explicit PartsTable(IKVTSApi& api) : m_api(api) {}

    int kind = 0;
    std::vector<int> layers;
    std::vector<PartsTableRow> rows;
    bool changed = false;
    bool layersChanged = false;

    // The layer dialog, the rows and the program's table window; false when the dialog is cancelled.
    static bool Show(IKVTSApi& api, const QString& title);
    // The rows of the chosen layers' parts, sorted, as a host table (null when none could be made).
    ITableData* BuildTable();

    // One object of the enumeration.
    void AddPart(const PartInfo& info);
    void MergeRow(PartsTableRow row, std::uint64_t id);
    void SortByGroup();
    static bool RowsEqual(const PartsTableRow& a, const PartsTableRow& b);
    // Numbers 1, 2, 3 ... down the numbered rows, into the table and, when given, the grid.
    void Renumber(ITableData* table, void* grid);
    void ApplyNumbers(bool undoStep);
    // A row move of the table window's selection (grid rows); false when refused.
    bool MoveRows(Move move, int first, int last);
    // A click in the number-display column; false outside it.
    bool CellClick(ITableData* table, void* grid, int gridRow, int gridColumn);

private:
    void SetPartsNumber(PartsTableRow& row);

    IKVTSApi& m_api;
};

// The first whole number of a text (0 without leading digits); -1 for an empty text.
int PartsTableNumberOf(const QString& text);
