#include "platform/engine3d/MeshEdges.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>

namespace platform::engine3d {

namespace {

// Two faces this close to flat lie in one plane: the edge between them is a diagonal.
constexpr float kPlanarDegrees = 0.5f;
// Shading normals this close count as one: the surface is smooth across the edge.
constexpr float kSameNormal = 0.999f;

struct Vec {
    double x, y, z;
};

Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec at(const std::vector<Vec3f>& p, std::uint32_t i) { return {p[i].x, p[i].y, p[i].z}; }

Vec cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

Vec unit(const Vec& v)
{
    const double len = std::sqrt(dot(v, v));
    return len > 0 ? Vec{v.x / len, v.y / len, v.z / len} : Vec{0, 0, 0};
}

float cosDegrees(float degrees) { return std::cos(degrees * std::numbers::pi_v<float> / 180); }

// One index per distinct position (0.0 and -0.0 are one position).
std::vector<std::uint32_t> weld(const std::vector<Vec3f>& positions)
{
    struct Key {
        std::uint32_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key& k) const
        {
            return std::size_t(k.x) * 73856093u ^ std::size_t(k.y) * 19349663u ^ std::size_t(k.z) * 83492791u;
        }
    };
    const auto bits = [](float v) {
        v += 0.0f;
        std::uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    std::unordered_map<Key, std::uint32_t, Hash> ids;
    ids.reserve(positions.size());
    std::vector<std::uint32_t> welded(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vec3f& p = positions[i];
        welded[i] = ids.emplace(Key{bits(p.x), bits(p.y), bits(p.z)}, std::uint32_t(ids.size())).first->second;
    }
    return welded;
}

// One triangle's side: its two ends and the corner opposite, as vertex indices.
struct Side {
    std::uint64_t key;  // the welded ends, lower first
    std::uint32_t a, b, opposite;
};

}  // namespace

FeatureEdges featureEdges(const std::vector<Vec3f>& positions, const std::vector<Vec3f>& normals,
                          const std::vector<std::uint32_t>& triangles)
{
    FeatureEdges edges;
    const std::vector<std::uint32_t> welded = weld(positions);
    std::vector<Side> sides;
    sides.reserve(triangles.size());
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::uint32_t c[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
        if (welded[c[0]] == welded[c[1]] || welded[c[1]] == welded[c[2]] || welded[c[0]] == welded[c[2]])
            continue;  // a triangle without area has no edges to show
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = c[k], b = c[(k + 1) % 3];
            const std::uint64_t lo = std::min(welded[a], welded[b]), hi = std::max(welded[a], welded[b]);
            sides.push_back({lo << 32 | hi, a, b, c[(k + 2) % 3]});
        }
    }
    std::sort(sides.begin(), sides.end(), [](const Side& l, const Side& r) { return l.key < r.key; });
    const auto faceOf = [&](const Side& s) {
        const Vec a = at(positions, s.a);
        const Vec n = unit(cross(at(positions, s.b) - a, at(positions, s.opposite) - a));
        return Vec3f{float(n.x), float(n.y), float(n.z)};
    };

    const bool hasNormals = normals.size() == positions.size();
    const auto sameNormal = [&](std::uint32_t i, std::uint32_t j) {
        return hasNormals && dot(at(normals, i), at(normals, j)) > kSameNormal;
    };
    // Cosines of the opening between the two half-planes that meet at an edge (180 degrees
    // is flat, whichever way the triangles wind).
    const double flatOpening = cosDegrees(180 - kPlanarDegrees), creaseOpening = cosDegrees(180 - kCreaseDegrees);
    edges.closed = !sides.empty();
    for (std::size_t first = 0; first < sides.size();) {
        std::size_t end = first + 1;
        while (end < sides.size() && sides[end].key == sides[first].key)
            ++end;
        const Side& u = sides[first];
        if (end - first != 2) {
            // An open border, or an edge that more than two faces share.
            edges.fixed.insert(edges.fixed.end(), {u.a, u.b});
            edges.fixedFaces.insert(edges.fixedFaces.end(), {end - first == 1 ? faceOf(u) : Vec3f{}, Vec3f{}});
            edges.closed = false;
            first = end;
            continue;
        }
        const Side& v = sides[first + 1];
        // The other triangle's vertices at this edge's ends, in this side's order.
        const bool sameOrder = welded[v.a] == welded[u.a];
        edges.closed = edges.closed && !sameOrder;
        const std::uint32_t va = sameOrder ? v.a : v.b, vb = sameOrder ? v.b : v.a;
        const Vec e0 = at(positions, u.a), along = unit(at(positions, u.b) - e0);
        const auto across = [&](std::uint32_t corner) {
            const Vec d = at(positions, corner) - e0;
            const double t = dot(d, along);
            return unit({d.x - along.x * t, d.y - along.y * t, d.z - along.z * t});
        };
        const double opening = dot(across(u.opposite), across(v.opposite));
        const bool crease = opening > creaseOpening, diagonal = opening < flatOpening;
        const bool smooth = sameNormal(u.a, va) && sameNormal(u.b, vb);
        if (crease || (!diagonal && !smooth)) {
            edges.fixed.insert(edges.fixed.end(), {u.a, u.b});
            edges.fixedFaces.insert(edges.fixedFaces.end(), {faceOf(u), faceOf(v)});
        } else if (!diagonal)
            edges.silhouette.insert(edges.silhouette.end(), {u.opposite, u.a, u.b, v.opposite});
        first = end;
    }
    return edges;
}

}  // namespace platform::engine3d
