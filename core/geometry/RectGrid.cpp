/*
 * Files rectangles under the grid cells they span, so that a search looks at nearby items instead
 * of the whole list. Adding links one entry per covered cell at the head of that cell's chain;
 * rectangles spanning too many cells go to a separate list that a query tests first. A query then
 * walks one chain, a block of cells or all items, whichever suits its size, and answers ascending
 * numbers each way. Queries are const but write shared stamps, so one grid must not be queried
 * from two threads at once.
 */
#include "core/geometry/RectGrid.h"

#include <algorithm>
#include <cmath>

RectGrid::RectGrid(double cell) : m_cell(cell > 0 && std::isfinite(cell) ? cell : 1.0), m_inverse(1.0 / m_cell) {}

// Averages the longer sides: 200 by 50 and 400 by 100 give 300. With no usable rectangle the
// result is minCell.
double RectGrid::CellFor(const std::vector<skRect>& rects, double minCell)
{
    double sum = 0;
    int count = 0;
    for (skRect r : rects) {
        if (!IsPlanRect(r))
            continue;
        r.Normalize();
        sum += std::max(r.x2 - r.x1, r.y2 - r.y1);
        ++count;
    }
    return std::max(count ? sum / count : minCell, minCell);
}

RectGrid RectGrid::Of(const std::vector<skRect>& rects, double minCell)
{
    RectGrid grid(CellFor(rects, minCell));
    for (const skRect& r : rects)
        grid.Add(r);
    return grid;
}

bool RectGrid::IsPlanRect(const skRect& r)
{
    auto within = [](double v) { return std::fabs(v) <= kFarthest; }; // false for NaN
    return within(r.x1) && within(r.y1) && within(r.x2) && within(r.y2);
}

// Floor keeps cells equally wide across zero: with a cell of 100, -50 falls in cell -1 and 50 in
// cell 0.
inline std::int64_t RectGrid::Cell(double v) const
{
    // (By the inverse: any cell numbering that grows with v finds the same items.)
    const double c = std::floor(v * m_inverse);
    if (std::isnan(c))
        return 0;
    // Coordinates far outside any plan share the outermost cells.
    return std::int64_t(std::clamp(c, -1.0e12, 1.0e12));
}

// Counted in doubles because the product of two clamped spans can exceed 64 bits.
double RectGrid::CellCount(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    return (double(x2) - double(x1) + 1) * (double(y2) - double(y1) + 1);
}

std::int32_t RectGrid::HeadOf(std::int64_t cx, std::int64_t cy) const
{
    const Head* head = m_cells.Find({cx, cy});
    return head ? head->entry : -1;
}

void RectGrid::Reserve(std::size_t items)
{
    m_rects.reserve(items);
    m_seen.reserve(items);
    m_entries.reserve(items);
    // A cell or so for each item.
    m_cells.Reserve(2 * items);
}

int RectGrid::Add(const skRect& rect)
{
    skRect r = rect;
    r.Normalize();
    const int item = int(m_rects.size());
    // Stored even when the rectangle is left out below, so that numbers, rectangles and stamps
    // stay in step.
    m_rects.push_back(r);
    m_seen.push_back(0);
    if (!IsPlanRect(r))
        return item;
    const std::int64_t x1 = Cell(r.x1), x2 = Cell(r.x2), y1 = Cell(r.y1), y2 = Cell(r.y2);
    if (CellCount(x1, y1, x2, y2) > kMaxCellsPerItem) {
        m_big.push_back(item);
        return item;
    }
    for (std::int64_t cx = x1; cx <= x2; ++cx)
        for (std::int64_t cy = y1; cy <= y2; ++cy) {
            // A new cell starts at -1, which becomes the end mark of its chain.
            Head& cell = m_cells[{cx, cy}];
            m_entries.push_back({item, cell.entry});
            cell.entry = std::int32_t(m_entries.size() - 1);
        }
    return item;
}

bool RectGrid::QueryRect(const skRect& rect, skRect& q)
{
    q = rect;
    q.Normalize();
    if (std::isnan(q.x1) || std::isnan(q.x2) || std::isnan(q.y1) || std::isnan(q.y2))
        return false;
    // Only the drawing's range holds items.
    q = skRect(std::max(q.x1, -kFarthest), std::max(q.y1, -kFarthest), std::min(q.x2, kFarthest),
               std::min(q.y2, kFarthest));
    return true;
}

// Repeats the conditions of Add and Query, so a change to either belongs here too.
bool RectGrid::Answers(const skRect& item, const skRect& rect)
{
    skRect r = item, q;
    r.Normalize();
    return IsPlanRect(r) && QueryRect(rect, q) && Meets(r, q);
}

std::vector<int> RectGrid::Query(const skRect& rect) const
{
    std::vector<int> out;
    Query(rect, out);
    return out;
}

void RectGrid::Query(const skRect& rect, std::vector<int>& out) const
{
    skRect q;
    out.clear();
    if (!QueryRect(rect, q))
        return;
    // A new stamp unmarks every item at once. Zero is what new items carry, so on wrap-around the
    // marks are cleared and counting restarts at 1.
    if (++m_stamp == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_stamp = 1;
    }
    auto take = [&](int item) {
        if (m_seen[std::size_t(item)] == m_stamp)
            return;
        m_seen[std::size_t(item)] = m_stamp;
        if (Meets(m_rects[std::size_t(item)], q))
            out.push_back(item);
    };
    for (int item : m_big)
        take(item);
    const std::int64_t x1 = Cell(q.x1), x2 = Cell(q.x2), y1 = Cell(q.y1), y2 = Cell(q.y2);
    // With 100 occupied cells, up to 416 cells are walked one by one.
    if (CellCount(x1, y1, x2, y2) > double(m_cells.Size()) * 4 + 16) {
        // A query wider than the occupied cells: walk the items instead.
        for (int item = 0; item < int(m_rects.size()); ++item)
            if (IsPlanRect(m_rects[std::size_t(item)]))
                take(item);
    } else if (x1 == x2 && y1 == y2 && m_big.empty()) {
        // One cell: its items each once, the latest first.
        for (std::int32_t e = HeadOf(x1, y1); e >= 0; e = m_entries[std::size_t(e)].next)
            if (const int item = m_entries[std::size_t(e)].item; Meets(m_rects[std::size_t(item)], q))
                out.push_back(item);
        // Chains run from the highest number down, so reversing replaces the sort; big items
        // already in the result would break that order.
        std::reverse(out.begin(), out.end());
        return;
    } else {
        for (std::int64_t cx = x1; cx <= x2; ++cx)
            for (std::int64_t cy = y1; cy <= y2; ++cy)
                for (std::int32_t e = HeadOf(cx, cy); e >= 0; e = m_entries[std::size_t(e)].next)
                    take(m_entries[std::size_t(e)].item);
    }
    std::sort(out.begin(), out.end());
}
