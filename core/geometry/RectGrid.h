// A uniform grid of plan rectangles for the repair's neighbour searches: items
// are numbered in the order they were added, and a query answers the numbers
// of the items whose rectangles may meet a rectangle, ascending, so that a
// caller that wants "the first in list order" still finds it. Rectangles that
// are not finite or reach beyond any drawing (a damaged file's) are numbered
// but left out: no query answers them, and they never size the cells.
// The cells live in one open-addressed table and their items in one array
// of linked entries, so that adding an item allocates nothing most times and
// a query into a caller's vector allocates nothing at all.
#pragma once

#include "core/geometry/KeyTable.h"
#include "core/geometry/skRect.h"

#include <cstdint>
#include <vector>

class RectGrid
{
public:
    // cell: the edge of a grid cell in plan units (a typical item size).
    explicit RectGrid(double cell);
    // Cell edge from the rectangles' mean size (at least minCell).
    static double CellFor(const std::vector<skRect>& rects, double minCell);
    // A grid of the rectangles, numbered in order, cells sized by CellFor.
    static RectGrid Of(const std::vector<skRect>& rects, double minCell = 100.0);

    // Plan coordinates no drawing reaches.
    static constexpr double kFarthest = 1e12;
    // Whether the rectangle is finite and within the drawing's range.
    static bool IsPlanRect(const skRect& rect);

    // Adds an item (normalised copy of rect); answers its number.
    int Add(const skRect& rect);
    // Numbers of the items whose rectangles meet rect (edges included), ascending, each once.
    std::vector<int> Query(const skRect& rect) const;
    // The same into out (emptied first), for callers that query in a loop.
    void Query(const skRect& rect, std::vector<int>& out) const;
    // Room for so many items without growing.
    void Reserve(std::size_t items);
    // Whether a query of rect answers an item of that rectangle (what Query tests, without a grid).
    static bool Answers(const skRect& item, const skRect& rect);
    const skRect& Bounds(int item) const { return m_rects[std::size_t(item)]; }
    int Size() const { return int(m_rects.size()); }

private:
    // The query rectangle normalised and held within the drawing's range; false for NaN.
    static bool QueryRect(const skRect& rect, skRect& q);
    static bool Meets(const skRect& r, const skRect& q) { return r.x1 <= q.x2 && q.x1 <= r.x2 && r.y1 <= q.y2 && q.y1 <= r.y2; }
    std::int64_t Cell(double v) const;
    static double CellCount(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    // Items of a rectangle spanning more cells than this go to the big list.
    static constexpr double kMaxCellsPerItem = 4096;

    // An occupied cell's latest entry.
    struct Head
    {
        std::int32_t entry = -1;
    };
    // One item in one cell, and the cell's entry added before it (-1: none).
    struct Entry
    {
        std::int32_t item;
        std::int32_t next;
    };
    // The cell's latest entry, -1 for an empty cell.
    std::int32_t HeadOf(std::int64_t cx, std::int64_t cy) const;

    double m_cell;
    double m_inverse; // 1 / m_cell
    std::vector<skRect> m_rects;
    KeyTable<Head> m_cells;
    std::vector<Entry> m_entries;
    std::vector<int> m_big;
    mutable std::vector<std::uint32_t> m_seen;
    mutable std::uint32_t m_stamp = 0;
};
