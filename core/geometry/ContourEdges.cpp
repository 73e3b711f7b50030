#include "core/geometry/ContourEdges.h"

#include "core/geometry/Geometry2D.h"
#include "core/geometry/KeyTable.h"
#include "core/geometry/RectGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <tuple>

namespace {

using ContourEdges::Edge;
using ContourEdges::kOnEdge;

// Points as keys, to a millionth of a millimetre.
using SnappedKey = std::pair<long long, long long>;
SnappedKey keyOf(const skPoint& p)
{
    auto q = [](double v) { return RoundToInteger(v * 1e6); };
    return {q(p.x), q(p.y)};
}

// Either direction of a piece alike.
using PieceKey = std::tuple<long long, long long, long long, long long>;
PieceKey pieceKey(const std::pair<SnappedKey, SnappedKey>& e)
{
    SnappedKey a = e.first, b = e.second;
    if (b < a)
        std::swap(a, b);
    return {a.first, a.second, b.first, b.second};
}

// Where p falls along a→b (0 at a, 1 at b), and its distance from the line.
std::pair<double, double> along(const skPoint& p, const skPoint& a, const skPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
    return {t, std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(length2)};
}

// Points filed in a grid of square cells over their extent, about two cells a
// point, each cell's points together: the points in a rectangle are those of
// the cells it meets that lie within it. Points beyond any plan are left out.
class PointGrid
{
public:
    explicit PointGrid(const std::vector<skPoint>& points) : m_points(points)
    {
        std::vector<int> filed;
        filed.reserve(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const skPoint& p = points[i];
            if (!RectGrid::IsPlanRect(skRect(p.x, p.y, p.x, p.y)))
                continue;
            if (filed.empty())
                m_extent = skRect(p.x, p.y, p.x, p.y);
            else
                m_extent.ExtendTo(p.x, p.y);
            filed.push_back(int(i));
        }
        if (filed.empty())
            return;
        const double width = m_extent.x2 - m_extent.x1, height = m_extent.y2 - m_extent.y1;
        const double cells = 2.0 * double(filed.size());
        m_cell = std::max(std::sqrt(width * height / cells), std::max(width, height) / cells);
        if (!(m_cell > 0))
            m_cell = 1.0;
        m_columns = int(width / m_cell) + 1;
        m_rows = int(height / m_cell) + 1;
        // Each cell's points from m_start[cell] on, in the order given.
        m_start.assign(std::size_t(m_columns) * std::size_t(m_rows) + 1, 0);
        std::vector<std::size_t> cellOf(filed.size());
        for (std::size_t k = 0; k < filed.size(); ++k) {
            const skPoint& p = points[std::size_t(filed[k])];
            cellOf[k] = std::size_t(Row(p.y)) * std::size_t(m_columns) + std::size_t(Column(p.x));
            ++m_start[cellOf[k] + 1];
        }
        for (std::size_t c = 1; c < m_start.size(); ++c)
            m_start[c] += m_start[c - 1];
        m_filed.resize(filed.size());
        std::vector<int> next(m_start.begin(), m_start.end() - 1);
        for (std::size_t k = 0; k < filed.size(); ++k)
            m_filed[std::size_t(next[cellOf[k]]++)] = filed[k];
    }

    // Visits the number of every point within r (edges included), in no set order.
    template <class Visit>
    void ForEachIn(const skRect& r, Visit visit) const
    {
        // (Nothing either for a rectangle that is no number.)
        if (m_filed.empty()
            || !(r.x1 <= m_extent.x2 && r.x2 >= m_extent.x1 && r.y1 <= m_extent.y2 && r.y2 >= m_extent.y1))
            return;
        auto take = [&](int i) {
            const skPoint& p = m_points[std::size_t(i)];
            if (p.x >= r.x1 && p.x <= r.x2 && p.y >= r.y1 && p.y <= r.y2)
                visit(i);
        };
        const int c1 = Column(r.x1), c2 = Column(r.x2), r1 = Row(r.y1), r2 = Row(r.y2);
        if (double(c2 - c1 + 1) * double(r2 - r1 + 1) > double(m_filed.size())) {
            for (int i : m_filed)
                take(i);
            return;
        }
        for (int row = r1; row <= r2; ++row) {
            const std::size_t first = std::size_t(row) * std::size_t(m_columns);
            for (int k = m_start[first + std::size_t(c1)]; k < m_start[first + std::size_t(c2) + 1]; ++k)
                take(m_filed[std::size_t(k)]);
        }
    }

private:
    int Column(double x) const { return int(std::clamp((x - m_extent.x1) / m_cell, 0.0, double(m_columns - 1))); }
    int Row(double y) const { return int(std::clamp((y - m_extent.y1) / m_cell, 0.0, double(m_rows - 1))); }

    const std::vector<skPoint>& m_points;
    skRect m_extent;
    double m_cell = 1.0;
    int m_columns = 0, m_rows = 0;
    std::vector<int> m_start;
    std::vector<int> m_filed;
};

// The edges cut at every vertex of the contours, and every other point given,
// that lies on them. Of points with one key only the first given counts.
std::vector<Edge> piecesOf(const std::vector<std::vector<skPoint>>& contours, const std::vector<skPoint>& cuts)
{
    std::vector<skPoint> points = cuts;
    std::vector<Edge> edges;
    for (const auto& contour : contours)
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const skPoint& v = contour[i];
            const skPoint& w = contour[(i + 1) % contour.size()];
            points.push_back(v);
            if (keyOf(v) != keyOf(w))
                edges.emplace_back(v, w);
        }
    const PointGrid grid(points);
    // Whether no point given before point i has its key (points of one key lie within a millionth).
    auto firstOfKey = [&](int i, const SnappedKey& key) {
        const skPoint& p = points[std::size_t(i)];
        constexpr double kKeyReach = 2e-6;
        bool first = true;
        grid.ForEachIn(skRect(p.x - kKeyReach, p.y - kKeyReach, p.x + kKeyReach, p.y + kKeyReach), [&](int j) {
            first = first && !(j < i && keyOf(points[std::size_t(j)]) == key);
        });
        return first;
    };

    std::vector<Edge> pieces;
    pieces.reserve(edges.size());
    std::vector<std::pair<double, skPoint>> on;
    for (const Edge& edge : edges) {
        // Named references, not a structured binding: lambdas below take them.
        const skPoint& v = edge.first;
        const skPoint& w = edge.second;
        const skRect span(std::min(v.x, w.x) - kOnEdge, std::min(v.y, w.y) - kOnEdge, std::max(v.x, w.x) + kOnEdge,
                          std::max(v.y, w.y) + kOnEdge);
        const SnappedKey kv = keyOf(v), kw = keyOf(w);
        on.clear();
        grid.ForEachIn(span, [&](int i) {
            const skPoint& p = points[std::size_t(i)];
            if (const auto [t, distance] = along(p, v, w); t > 0 && t < 1 && distance <= kOnEdge)
                if (const SnappedKey key = keyOf(p); key != kv && key != kw && firstOfKey(i, key))
                    on.emplace_back(t, p);
        });
        std::sort(on.begin(), on.end(), [](const auto& a, const auto& b) {
            return std::tie(a.first, a.second.x, a.second.y) < std::tie(b.first, b.second.x, b.second.y);
        });
        skPoint from = v;
        for (const auto& cut : on) {
            pieces.emplace_back(from, cut.second);
            from = cut.second;
        }
        pieces.emplace_back(from, w);
    }
    return pieces;
}

// Where the lines through two edges cross; false for parallel edges.
bool crossing(const Edge& e, const Edge& f, skPoint& at)
{
    const double ux = e.second.x - e.first.x, uy = e.second.y - e.first.y;
    const double vx = f.second.x - f.first.x, vy = f.second.y - f.first.y;
    const double cross = ux * vy - uy * vx;
    if (std::fabs(cross) <= 1e-12 * std::hypot(ux, uy) * std::hypot(vx, vy))
        return false;
    const double t = ((f.first.x - e.first.x) * vy - (f.first.y - e.first.y) * vx) / cross;
    at = skPoint(e.first.x + t * ux, e.first.y + t * uy);
    return true;
}

// Whether point p lies in the square of kOnEdge around v (edges included).
bool nearTo(const skPoint& p, const skPoint& v)
{
    return p.x >= v.x - kOnEdge && p.x <= v.x + kOnEdge && p.y >= v.y - kOnEdge && p.y <= v.y + kOnEdge;
}

// Takes every contour vertex from the rings themselves: a ring vertex near it
// (the nearest), else the crossing of the first two ring edges through it (in
// the order of their points), which the union rounds one way or another
// depending on the pair it happened to cut. Most are ring vertices as they
// stand; the others are searched for together, in one pass over the rings.
class RingSnap
{
public:
    explicit RingSnap(const std::vector<const std::vector<skPoint>*>& rings) : m_rings(rings), m_exact(pointCount(rings))
    {
        m_points.reserve(pointCount(rings));
        for (const auto* ring : rings)
            m_points.insert(m_points.end(), ring->begin(), ring->end());
        // (The first point of a key stands for it.)
        for (const skPoint& p : m_points)
            if (auto [exact, added] = m_exact.Add(keyOf(p)); added)
                exact = p;
    }

    const std::vector<skPoint>& Points() const { return m_points; }
    // Whether a ring vertex has the key.
    bool IsCorner(const SnappedKey& key) const { return m_exact.Find(key) != nullptr; }

    void Snap(std::vector<std::vector<skPoint>>& contours) const
    {
        std::vector<skPoint*> odd;
        for (auto& contour : contours)
            for (skPoint& v : contour)
                if (const skPoint* exact = m_exact.Find(keyOf(v)); !exact || exact->x != v.x || exact->y != v.y)
                    odd.push_back(&v);
        if (odd.empty())
            return;
        std::vector<skPoint> at;
        at.reserve(odd.size());
        for (const skPoint* v : odd)
            at.push_back(*v);
        const PointGrid grid(at);
        auto around = [](const skRect& r) {
            return skRect(r.x1 - 2 * kOnEdge, r.y1 - 2 * kOnEdge, r.x2 + 2 * kOnEdge, r.y2 + 2 * kOnEdge);
        };
        // The nearest ring vertex closer than kOnEdge (of equal ones the first in coordinate order).
        std::vector<const skPoint*> nearest(at.size(), nullptr);
        std::vector<double> best(at.size(), kOnEdge);
        for (const skPoint& p : m_points) {
            if (!RectGrid::IsPlanRect(skRect(p.x, p.y, p.x, p.y)))
                continue;
            grid.ForEachIn(around(skRect(p.x, p.y, p.x, p.y)), [&](int i) {
                const std::size_t k = std::size_t(i);
                if (!nearTo(p, at[k]))
                    return;
                const double d = std::hypot(p.x - at[k].x, p.y - at[k].y);
                const bool before = nearest[k] && std::tie(p.x, p.y) < std::tie(nearest[k]->x, nearest[k]->y);
                if (d < best[k] || (d == best[k] && before)) {
                    best[k] = d;
                    nearest[k] = &p;
                }
            });
        }
        // Else the ring edges through it (each edge from its point of the smaller key),
        // by the number of the point and then in the order of their points.
        std::vector<std::pair<std::size_t, Edge>> through;
        if (std::find(nearest.begin(), nearest.end(), nullptr) != nearest.end())
            for (const auto* r : m_rings)
                for (std::size_t e = 0, n = r->size(); e < n; ++e) {
                    const std::vector<skPoint>& ring = *r;
                    const skPoint& v = ring[e];
                    const skPoint& w = ring[(e + 1) % ring.size()];
                    skRect span(v.x, v.y, w.x, w.y);
                    span.Normalize();
                    if (!RectGrid::IsPlanRect(span))
                        continue;
                    std::optional<Edge> edge;
                    grid.ForEachIn(around(span), [&](int i) {
                        const skPoint& p = at[std::size_t(i)];
                        // (What RectGrid::Answers(span, near) tells of a span and a point within the plan.)
                        const skRect near(p.x - kOnEdge, p.y - kOnEdge, p.x + kOnEdge, p.y + kOnEdge);
                        if (nearest[std::size_t(i)]
                            || !(span.x1 <= near.x2 && near.x1 <= span.x2 && span.y1 <= near.y2 && near.y1 <= span.y2))
                            return;
                        if (!edge)
                            edge = keyOf(w) < keyOf(v) ? Edge(w, v) : Edge(v, w);
                        const auto [t, distance] = along(p, edge->first, edge->second);
                        if (t >= 0 && t <= 1 && distance <= kOnEdge)
                            through.emplace_back(std::size_t(i), *edge);
                    });
                }
        std::sort(through.begin(), through.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : inPointOrder(a.second, b.second);
        });
        auto edges = through.begin();
        for (std::size_t k = 0; k < at.size(); ++k) {
            const auto first = edges;
            while (edges != through.end() && edges->first == k)
                ++edges;
            *odd[k] = nearest[k] ? *nearest[k] : crossingNear(at[k], first, edges);
        }
    }

private:
    // The crossing of the first two edges (in the order of their points) within kOnEdge of v, else v.
    static bool inPointOrder(const Edge& a, const Edge& b)
    {
        return std::tie(a.first.x, a.first.y, a.second.x, a.second.y)
               < std::tie(b.first.x, b.first.y, b.second.x, b.second.y);
    }

    // Of the edges through v (in the order of their points).
    template <class Through>
    static skPoint crossingNear(const skPoint& v, Through first, Through last)
    {
        for (Through i = first; i != last; ++i)
            for (Through k = std::next(i); k != last; ++k)
                if (skPoint at; crossing(i->second, k->second, at) && std::hypot(at.x - v.x, at.y - v.y) <= kOnEdge)
                    return at;
        return v;
    }

    static std::size_t pointCount(const std::vector<const std::vector<skPoint>*>& rings)
    {
        std::size_t count = 0;
        for (const auto* ring : rings)
            count += ring->size();
        return count;
    }

    const std::vector<const std::vector<skPoint>*>& m_rings;
    std::vector<skPoint> m_points;
    KeyTable<skPoint> m_exact;
};

} // namespace

std::vector<Edge> ContourEdges::Canonical(std::vector<std::vector<skPoint>> contours,
                                          const std::vector<std::vector<skPoint>>& rings)
{
    std::vector<const std::vector<skPoint>*> given;
    given.reserve(rings.size());
    for (const auto& ring : rings)
        given.push_back(&ring);
    return Canonical(std::move(contours), given);
}

std::vector<Edge> ContourEdges::Canonical(std::vector<std::vector<skPoint>> contours,
                                          const std::vector<const std::vector<skPoint>*>& rings)
{
    const RingSnap snap(rings);
    snap.Snap(contours);
    // Runs are cut where a ring's corner lies on them too (where one wall
    // ends beside the next), and stay cut there.
    const std::vector<Edge> all = piecesOf(contours, snap.Points());
    // The keys of each piece's first and second point, made once.
    std::vector<std::pair<SnappedKey, SnappedKey>> allKeys;
    allKeys.reserve(all.size());
    for (const Edge& piece : all)
        allKeys.emplace_back(keyOf(piece.first), keyOf(piece.second));
    // The pieces the contours hold once.
    std::vector<std::pair<PieceKey, int>> keyed;
    keyed.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        keyed.emplace_back(pieceKey(allKeys[i]), int(i));
    std::sort(keyed.begin(), keyed.end());
    std::vector<char> once(all.size(), 0);
    for (std::size_t a = 0, b = 0; a < keyed.size(); a = b) {
        for (b = a + 1; b < keyed.size() && keyed[b].first == keyed[a].first;)
            ++b;
        if (b - a == 1)
            once[std::size_t(keyed[a].second)] = 1;
    }
    std::vector<Edge> pieces;
    std::vector<std::pair<SnappedKey, SnappedKey>> keys;
    pieces.reserve(all.size());
    keys.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        if (once[i]) {
            pieces.push_back(all[i]);
            keys.push_back(allKeys[i]);
        }

    // How many pieces start and end at each point, and the first that starts there.
    struct Ends
    {
        int starting = 0, ending = 0, first = -1;
    };
    KeyTable<Ends> at(2 * pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Ends& start = at[keys[i].first];
        if (start.starting++ == 0)
            start.first = int(i);
        ++at[keys[i].second].ending;
    }
    // The piece that continues piece i straight on through its end, else -1.
    auto through = [&](int i) {
        const SnappedKey& end = keys[std::size_t(i)].second;
        const Ends& ends = at[end];
        if (ends.starting != 1 || ends.ending != 1 || snap.IsCorner(end))
            return -1;
        const int next = ends.first;
        const skPoint& a = pieces[std::size_t(i)].first;
        const skPoint& p = pieces[std::size_t(i)].second;
        const skPoint& c = pieces[std::size_t(next)].second;
        const auto [t, distance] = along(p, a, c);
        return t > 0 && t < 1 && distance <= kOnEdge ? next : -1;
    };
    std::vector<int> continues(pieces.size()), continued(pieces.size(), 0);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        continues[i] = through(int(i));
        if (continues[i] >= 0)
            continued[std::size_t(continues[i])] = 1;
    }
    std::vector<Edge> out;
    out.reserve(pieces.size());
    std::vector<char> used(pieces.size(), 0);
    auto run = [&](std::size_t first) {
        Edge edge = pieces[first];
        used[first] = 1;
        for (int next = continues[first]; next >= 0 && !used[std::size_t(next)]; next = continues[std::size_t(next)]) {
            used[std::size_t(next)] = 1;
            edge.second = pieces[std::size_t(next)].second;
        }
        out.push_back(edge);
    };
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (!continued[i])
            run(i);
    // (A contour that runs straight all round has no start: each piece stays.)
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (!used[i]) {
            used[i] = 1;
            out.push_back(pieces[i]);
        }
    std::sort(out.begin(), out.end(), [](const Edge& a, const Edge& b) {
        return std::tie(a.first.x, a.first.y, a.second.x, a.second.y)
               < std::tie(b.first.x, b.first.y, b.second.x, b.second.y);
    });
    return out;
}
