/*
 * Builds triangle meshes for a box with openings, an extruded outline, a cone and a sphere, all
 * centred on the origin. The first three pass their faces to appendPolygon, while the sphere
 * writes its own positions, normals and indices. Corner order carries the facing: seen from
 * outside the solid, corners run counter-clockwise, and a new face must keep to that. The
 * extrusion takes its caps from triangulate and gives up when that returns nothing. Each finished
 * mesh goes through finish() last.
 */
#include "platform/engine3d/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::engine3d {

namespace {

constexpr float kHalf = 0.5f;

void addQuad(MeshData& mesh, Vec3f a, Vec3f b, Vec3f c, Vec3f d)
{
    appendPolygon(mesh, {a, b, c, d}, {}, {0, 1, 2, 3});
}

// Twice the signed area of the triangle o, a, b: positive for a left turn, negative for a right
// turn, zero on a line. For (0,0), (1,0), (0,1) it is 1.
float cross(const Point2f& o, const Point2f& a, const Point2f& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Works only for corners given counter-clockwise. A point on an edge or corner counts as inside.
bool inTriangle(const Point2f& p, const Point2f& a, const Point2f& b, const Point2f& c)
{
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

}  // namespace

MeshData buildBox(const std::vector<BoxOpening>& openings)
{
    // The front and back faces are split into a grid at every opening edge; cells inside
    // an opening are left out, and each opening gets its four reveal faces.
    struct Rect {
        float x0, x1, z0, z1;
    };
    std::vector<Rect> holes;
    // Starting from the outer edges leaves at least one cell even without openings.
    std::vector<float> xs{-kHalf, kHalf}, zs{-kHalf, kHalf};
    for (const BoxOpening& o : openings) {
        // Fractions are shifted to the centred box and cut off at its edges. Left 0.25 and width
        // 0.5 give x from -0.25 to 0.25; left 0.75 and width 0.5 end at 0.5 instead of 0.75.
        Rect r{std::clamp(-kHalf + o.left, -kHalf, kHalf), std::clamp(-kHalf + o.left + o.width, -kHalf, kHalf),
               std::clamp(-kHalf + o.lower, -kHalf, kHalf), std::clamp(-kHalf + o.lower + o.height, -kHalf, kHalf)};
        // Drops openings with no width or height left, including those lying wholly outside the
        // box, before they add grid lines.
        if (r.x1 <= r.x0 || r.z1 <= r.z0)
            continue;
        holes.push_back(r);
        xs.insert(xs.end(), {r.x0, r.x1});
        zs.insert(zs.end(), {r.z0, r.z1});
    }
    std::sort(xs.begin(), xs.end());
    // Repeated lines, as from openings that share an edge, would otherwise make cells of zero
    // width.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(zs.begin(), zs.end());
    zs.erase(std::unique(zs.begin(), zs.end()), zs.end());

    MeshData mesh;
    const float f = -kHalf, b = kHalf;  // front (y -0.5) and back faces
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t k = 0; k + 1 < zs.size(); ++k) {
            // Every opening edge is a grid line, so a cell lies wholly inside or outside an
            // opening and its centre settles which. One opening from -0.25 to 0.25 both ways gives
            // nine cells, of which eight are kept.
            const float cx = (xs[i] + xs[i + 1]) / 2, cz = (zs[k] + zs[k + 1]) / 2;
            const bool cut = std::any_of(holes.begin(), holes.end(), [&](const Rect& r) {
                return cx > r.x0 && cx < r.x1 && cz > r.z0 && cz < r.z1;
            });
            if (cut)
                continue;
            addQuad(mesh, {xs[i], f, zs[k]}, {xs[i + 1], f, zs[k]}, {xs[i + 1], f, zs[k + 1]}, {xs[i], f, zs[k + 1]});
            addQuad(mesh, {xs[i + 1], b, zs[k]}, {xs[i], b, zs[k]}, {xs[i], b, zs[k + 1]}, {xs[i + 1], b, zs[k + 1]});
        }
    }
    // Ends, top and bottom, and the reveals facing into each opening, cut at the same grid
    // lines as the front and back, so that faces meet edge to edge.
    const auto spans = [](const std::vector<float>& lines, float from, float to, auto&& add) {
        // The exact comparisons work because the limits passed in are themselves grid lines,
        // copied unchanged.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] >= from && lines[i + 1] <= to)
                add(lines[i], lines[i + 1]);
    };
    spans(zs, -kHalf, kHalf, [&](float z0, float z1) {
        addQuad(mesh, {-kHalf, b, z0}, {-kHalf, f, z0}, {-kHalf, f, z1}, {-kHalf, b, z1});
        addQuad(mesh, {kHalf, f, z0}, {kHalf, b, z0}, {kHalf, b, z1}, {kHalf, f, z1});
    });
    spans(xs, -kHalf, kHalf, [&](float x0, float x1) {
        addQuad(mesh, {x0, f, kHalf}, {x1, f, kHalf}, {x1, b, kHalf}, {x0, b, kHalf});
        addQuad(mesh, {x0, b, -kHalf}, {x1, b, -kHalf}, {x1, f, -kHalf}, {x0, f, -kHalf});
    });
    // The corner order is the reverse of the box's outer faces, so each reveal looks into the
    // opening: the one at x0 faces +x and the one at x1 faces -x.
    for (const Rect& r : holes) {
        spans(zs, r.z0, r.z1, [&](float z0, float z1) {
            addQuad(mesh, {r.x0, f, z0}, {r.x0, b, z0}, {r.x0, b, z1}, {r.x0, f, z1});
            addQuad(mesh, {r.x1, b, z0}, {r.x1, f, z0}, {r.x1, f, z1}, {r.x1, b, z1});
        });
        spans(xs, r.x0, r.x1, [&](float x0, float x1) {
            addQuad(mesh, {x0, f, r.z0}, {x1, f, r.z0}, {x1, b, r.z0}, {x0, b, r.z0});
            addQuad(mesh, {x0, b, r.z1}, {x1, b, r.z1}, {x1, f, r.z1}, {x0, f, r.z1});
        });
    }
    mesh.finish();
    return mesh;
}

std::vector<std::uint32_t> triangulate(const std::vector<Point2f>& input)
{
    std::vector<Point2f> poly = input;
    // A repeated closing point would make an edge of no length. Dropping only the last point keeps
    // the returned indices valid for the caller's own list.
    if (poly.size() >= 2 && poly.front().x == poly.back().x && poly.front().y == poly.back().y)
        poly.pop_back();
    const std::size_t n = poly.size();
    if (n < 3)
        return {};
    // Twice the signed area, positive for a counter-clockwise outline; a unit square gives 2 or
    // -2.
    double area = 0;
    for (std::size_t i = 0; i < n; ++i)
        area += double(poly[i].x) * poly[(i + 1) % n].y - double(poly[(i + 1) % n].x) * poly[i].y;
    if (std::abs(area) < 1e-12)
        return {};
    std::vector<std::uint32_t> order(n);
    // A clockwise square is visited as 3, 2, 1, 0, so the corner tests below need only one winding
    // and the triangles come out counter-clockwise either way.
    for (std::uint32_t i = 0; i < n; ++i)
        order[i] = area > 0 ? i : static_cast<std::uint32_t>(n - 1 - i);  // counter-clockwise

    // Ear clipping; a polygon that has no ear left (self-intersecting) keeps what was cut.
    std::vector<std::uint32_t> tris;
    std::size_t guard = 0;
    while (order.size() > 3 && guard < order.size()) {
        bool clipped = false;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::uint32_t a = order[(i + order.size() - 1) % order.size()], b = order[i],
                                c = order[(i + 1) % order.size()];
            // Skips corners that bend inward and also straight ones, which would give a triangle
            // without area.
            if (cross(poly[a], poly[b], poly[c]) <= 0)
                continue;
            const bool blocked = std::any_of(order.begin(), order.end(), [&](std::uint32_t p) {
                return p != a && p != b && p != c && inTriangle(poly[p], poly[a], poly[b], poly[c]);
            });
            if (blocked)
                continue;
            // Each clip removes one corner, so n points take n - 3 clips plus the final triangle:
            // a square gives two triangles, or six indices.
            tris.insert(tris.end(), {a, b, c});
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        guard = clipped ? 0 : guard + 1;
        // Another pass over the same corners would find nothing new.
        if (!clipped)
            break;
    }
    if (order.size() == 3)
        tris.insert(tris.end(), {order[0], order[1], order[2]});
    return tris;
}

MeshData buildExtrusion(const std::vector<Point2f>& outline)
{
    MeshData mesh;
    const std::vector<std::uint32_t> tris = triangulate(outline);
    if (tris.empty())
        return mesh;
    // The same closing point rule as in triangulate, so the sides get no quad of zero width.
    std::size_t n = outline.size();
    if (n >= 2 && outline.front().x == outline.back().x && outline.front().y == outline.back().y)
        --n;
    // Moves the outline from 0..1 to -0.5..0.5; z is passed already centred.
    auto at = [&](std::uint32_t i, float z) { return Vec3f{outline[i].x - kHalf, outline[i].y - kHalf, z}; };
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        std::vector<Vec3f> top{at(tris[t], kHalf), at(tris[t + 1], kHalf), at(tris[t + 2], kHalf)};
        // Reversed order turns the lower cap downward.
        std::vector<Vec3f> bottom{at(tris[t + 2], -kHalf), at(tris[t + 1], -kHalf), at(tris[t], -kHalf)};
        appendPolygon(mesh, top, {}, {0, 1, 2});
        appendPolygon(mesh, bottom, {}, {0, 1, 2});
    }
    // Sides: wound so that they face outward for a counter-clockwise outline.
    const bool ccw = [&] {
        double a = 0;
        for (std::size_t i = 0; i < n; ++i)
            a += double(outline[i].x) * outline[(i + 1) % n].y - double(outline[(i + 1) % n].x) * outline[i].y;
        return a > 0;
    }();
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t a = i, b = static_cast<std::uint32_t>((i + 1) % n);
        // triangulate corrects the winding of the caps, but the sides read the outline in its
        // given order and need their own swap.
        if (!ccw)
            std::swap(a, b);
        addQuad(mesh, at(a, -kHalf), at(b, -kHalf), at(b, kHalf), at(a, kHalf));
    }
    mesh.finish();
    return mesh;
}

MeshData buildCone(int segments)
{
    MeshData mesh;
    const Vec3f apex{0, 0, kHalf};
    std::vector<Vec3f> base;
    for (int i = 0; i < segments; ++i) {
        const double a = 2 * std::numbers::pi * i / segments;
        base.push_back({float(kHalf * std::cos(a)), float(kHalf * std::sin(a)), -kHalf});
    }
    std::vector<std::uint16_t> cap;
    for (int i = 0; i < segments; ++i) {
        appendPolygon(mesh, {base[i], base[(i + 1) % segments], apex}, {}, {0, 1, 2});
        // Listing the base backwards makes the cap face down, away from the apex.
        cap.push_back(static_cast<std::uint16_t>(segments - 1 - i));
    }
    appendPolygon(mesh, base, {}, cap);
    mesh.finish();
    return mesh;
}

MeshData buildSphere(int segments)
{
    MeshData mesh;
    // The seam and the poles repeat their points exactly, so that the surface closes.
    for (int i = 0; i <= segments; ++i) {
        // Taking the smaller index gives an angle of exactly 0 at both poles, where the sine of a
        // rounded pi would leave a tiny ring. The remainder taken for u below closes the seam in
        // the same way.
        const double ring = std::sin(std::numbers::pi * std::min(i, segments - i) / segments);
        const double height = std::cos(std::numbers::pi * i / segments);
        for (int k = 0; k <= segments; ++k) {
            const double u = 2 * std::numbers::pi * (k % segments) / segments;
            const Vec3f n{float(ring * std::cos(u)), float(ring * std::sin(u)), float(height)};
            mesh.positions.push_back({n.x * kHalf, n.y * kHalf, n.z * kHalf});
            // The point on the unit sphere is also its normal, so it is stored unscaled.
            mesh.normals.push_back(n);
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i < std::uint32_t(segments); ++i)
        for (std::uint32_t k = 0; k < std::uint32_t(segments); ++k) {
            // With 8 segments a row has 9 points, so cell i = 1, k = 2 has a = 11 and b = 20,
            // giving triangles 11, 20, 12 and 12, 20, 21.
            const std::uint32_t a = i * row + k, b = a + row;
            mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    mesh.finish();
    return mesh;
}

}  // namespace platform::engine3d
