#include "core/geometry/ContourEdges.h"

#include "core/geometry/RectGrid.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

namespace {

using ContourEdges::Edge;
using ContourEdges::kOnEdge;

// Points as keys, to a millionth of a millimetre.
using SnappedKey = std::pair<long long, long long>;
SnappedKey keyOf(const skPoint& p)
{
    auto q = [](double v) { return std::llround(v * 1e6); };
    return {q(p.x), q(p.y)};
}

struct SnappedKeyHash
{
    std::size_t operator()(const SnappedKey& k) const
    {
        return std::size_t(std::uint64_t(k.first) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(k.second));
    }
};

// Either direction of a piece alike.
using PieceKey = std::tuple<long long, long long, long long, long long>;
PieceKey pieceKey(const Edge& e)
{
    SnappedKey a = keyOf(e.first), b = keyOf(e.second);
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

// The edges cut at every vertex of the contours, and every other point given, that lies on them.
std::vector<Edge> piecesOf(const std::vector<std::vector<skPoint>>& contours, const std::vector<skPoint>& cuts)
{
    std::vector<Edge> edges;
    std::unordered_map<SnappedKey, skPoint, SnappedKeyHash> vertices;
    for (const skPoint& p : cuts)
        vertices.emplace(keyOf(p), p);
    for (const auto& contour : contours)
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const skPoint& v = contour[i];
            const skPoint& w = contour[(i + 1) % contour.size()];
            vertices.emplace(keyOf(v), v);
            if (keyOf(v) != keyOf(w))
                edges.emplace_back(v, w);
        }
    std::vector<skPoint> points;
    std::vector<skRect> rects;
    for (const auto& [key, p] : vertices) {
        points.push_back(p);
        rects.emplace_back(p.x, p.y, p.x, p.y);
    }
    const RectGrid grid = RectGrid::Of(rects);

    std::vector<Edge> pieces;
    for (const auto& [v, w] : edges) {
        const skRect span(std::min(v.x, w.x) - kOnEdge, std::min(v.y, w.y) - kOnEdge, std::max(v.x, w.x) + kOnEdge,
                          std::max(v.y, w.y) + kOnEdge);
        std::vector<std::pair<double, skPoint>> on;
        for (int i : grid.Query(span)) {
            const skPoint& p = points[std::size_t(i)];
            if (keyOf(p) == keyOf(v) || keyOf(p) == keyOf(w))
                continue;
            if (const auto [t, distance] = along(p, v, w); t > 0 && t < 1 && distance <= kOnEdge)
                on.emplace_back(t, p);
        }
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

// Takes every contour vertex from the rings themselves: a ring vertex near it
// (the nearest), else the crossing of the first two ring edges through it (in
// the order of their points), which the union rounds one way or another
// depending on the pair it happened to cut.
class RingSnap
{
public:
    explicit RingSnap(const std::vector<std::vector<skPoint>>& rings) : m_vertices(1.0), m_edgeGrid(1.0)
    {
        std::vector<skRect> points, spans;
        for (const auto& ring : rings)
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const skPoint& v = ring[i];
                const skPoint& w = ring[(i + 1) % ring.size()];
                m_points.push_back(v);
                m_exact.emplace(keyOf(v), v);
                points.emplace_back(v.x, v.y, v.x, v.y);
                m_edges.push_back(keyOf(w) < keyOf(v) ? Edge(w, v) : Edge(v, w));
                spans.emplace_back(v.x, v.y, w.x, w.y);
            }
        m_vertices = RectGrid::Of(points);
        m_edgeGrid = RectGrid::Of(spans);
    }

    const std::vector<skPoint>& Points() const { return m_points; }

    skPoint operator()(const skPoint& v) const
    {
        // Most are ring vertices as they stand.
        if (const auto exact = m_exact.find(keyOf(v)); exact != m_exact.end() && exact->second.x == v.x
                                                         && exact->second.y == v.y)
            return v;
        const skRect near(v.x - kOnEdge, v.y - kOnEdge, v.x + kOnEdge, v.y + kOnEdge);
        const skPoint* nearest = nullptr;
        double best = kOnEdge;
        for (int i : m_vertices.Query(near)) {
            const skPoint& p = m_points[std::size_t(i)];
            const double d = std::hypot(p.x - v.x, p.y - v.y);
            if (d < best || (d == best && nearest && std::tie(p.x, p.y) < std::tie(nearest->x, nearest->y))) {
                best = d;
                nearest = &p;
            }
        }
        if (nearest)
            return *nearest;
        std::vector<Edge> through;
        for (int i : m_edgeGrid.Query(near)) {
            const Edge& e = m_edges[std::size_t(i)];
            const auto [t, distance] = along(v, e.first, e.second);
            if (t >= 0 && t <= 1 && distance <= kOnEdge)
                through.push_back(e);
        }
        auto order = [](const Edge& a, const Edge& b) {
            return std::tie(a.first.x, a.first.y, a.second.x, a.second.y)
                   < std::tie(b.first.x, b.first.y, b.second.x, b.second.y);
        };
        std::sort(through.begin(), through.end(), order);
        for (std::size_t i = 0; i < through.size(); ++i)
            for (std::size_t k = i + 1; k < through.size(); ++k)
                if (skPoint at; crossing(through[i], through[k], at) && std::hypot(at.x - v.x, at.y - v.y) <= kOnEdge)
                    return at;
        return v;
    }

private:
    std::vector<skPoint> m_points;
    std::unordered_map<SnappedKey, skPoint, SnappedKeyHash> m_exact;
    std::vector<Edge> m_edges;
    RectGrid m_vertices;
    RectGrid m_edgeGrid;
};

} // namespace

std::vector<Edge> ContourEdges::Canonical(std::vector<std::vector<skPoint>> contours,
                                          const std::vector<std::vector<skPoint>>& rings)
{
    const RingSnap snap(rings);
    for (auto& contour : contours)
        for (skPoint& v : contour)
            v = snap(v);
    // Runs are cut where a ring's corner lies on them too (where one wall
    // ends beside the next), and stay cut there.
    const std::vector<Edge> all = piecesOf(contours, snap.Points());
    std::unordered_map<SnappedKey, char, SnappedKeyHash> corners;
    for (const skPoint& p : snap.Points())
        corners.emplace(keyOf(p), 1);
    std::map<PieceKey, int> count;
    for (const Edge& e : all)
        ++count[pieceKey(e)];
    std::vector<Edge> pieces;
    for (const Edge& e : all)
        if (count[pieceKey(e)] == 1)
            pieces.push_back(e);

    // The pieces that start and that end at each point.
    struct Ends
    {
        std::vector<int> starting, ending;
    };
    std::unordered_map<SnappedKey, Ends, SnappedKeyHash> at;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        at[keyOf(pieces[i].first)].starting.push_back(int(i));
        at[keyOf(pieces[i].second)].ending.push_back(int(i));
    }
    // The piece that continues piece i straight on through its end, else -1.
    auto through = [&](int i) {
        const SnappedKey end = keyOf(pieces[std::size_t(i)].second);
        const Ends& ends = at[end];
        if (ends.starting.size() != 1 || ends.ending.size() != 1 || corners.count(end))
            return -1;
        const int next = ends.starting[0];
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
