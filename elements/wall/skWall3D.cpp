// The wall's 3D form: one body per side of every segment (or of every piece of
// a segment between its openings), band boxes against each face, the openings
// cut out of both, and every shape entered in the face map with the index of
// the attribute that coloured it.
#include "elements/wall/skWall.h"

#include "core/ModelServices.h"
#include "elements/engine/ElementEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace {

using Vec3f = ElementEngine::Vec3f;

skPoint operator+(const skPoint& a, const skPoint& b) { return {a.x + b.x, a.y + b.y}; }
skPoint operator-(const skPoint& a, const skPoint& b) { return {a.x - b.x, a.y - b.y}; }
skPoint operator*(const skPoint& a, double f) { return {a.x * f, a.y * f}; }
double vectorLength(const skPoint& v) { return std::hypot(v.x, v.y); }
skPoint middle(const skPoint& a, const skPoint& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

constexpr std::array<const char*, 4> kSetTrace{"skWall::Set3DData 0", "skWall::Set3DData 1", "skWall::Set3DData 2",
                                               "skWall::Set3DData 3"};
constexpr std::array<const char*, 17> kMakeTrace{
    "skWall::MakeOneWall 0",  "skWall::MakeOneWall 1",  "skWall::MakeOneWall 2",  "skWall::MakeOneWall 3",
    "skWall::MakeOneWall 4",  "skWall::MakeOneWall 5",  "skWall::MakeOneWall 6",  "skWall::MakeOneWall 7",
    "skWall::MakeOneWall 8",  "skWall::MakeOneWall 9",  "skWall::MakeOneWall 10", "skWall::MakeOneWall 11",
    "skWall::MakeOneWall 12", "skWall::MakeOneWall 13", "skWall::MakeOneWall 14", "skWall::MakeOneWall 15",
    "skWall::MakeOneWall 16"};

// The opening as a rectangle in fractions of the piece's length and height.
struct OpeningRect
{
    float width = 0, height = 0, left = 0, lower = 0;
};

// What the two sides of a piece share.
struct PieceFrame
{
    skPoint segStart, segEnd;  // the segment's own end points
    skPoint middle;            // of the piece's centre line
    double length = 0;         // of the piece
    float angle = 0;           // of the segment, degrees
    double bottom = 0, top = 0;
    const OpeningRect* opening = nullptr;
};

// One side of a piece: where its face lies and what it carries.
struct SideFrame
{
    double thick = 0;               // distance of the face from the centre line
    skPoint normal;                 // unit normal towards the face
    const skPoint* startCorner = nullptr;
    const skPoint* endCorner = nullptr;
    std::int32_t face = 0;          // face index of the body; its bands follow
    std::int32_t color = 0;
    std::span<const skWallBand> bands;  // Habaki, Mawaribuchi, Koshikabe, KoshikabeMikiri
    int trace = 0;                  // the side's first trace line
};

Vec3f at(const skPoint& p, double z)
{
    return {float(p.x), float(p.y), float(z)};
}

// The body of one side: a box (cut by the opening) or, with both mitred
// corners and no opening, a mesh reaching them. The shape, or a failed handle.
int buildBody(ElementEngine& engine, std::int32_t group, const PieceFrame& piece, const SideFrame& side)
{
    const double height = piece.top - piece.bottom;
    if (!piece.opening && side.startCorner && side.endCorner) {
        const int mesh = engine.EngineCreateShape(group, ElementEngine::FreeMesh);
        if (ElementEngine::IsFailedShape(mesh))
            return mesh;
        // Plan positions, not placed: the centre-line ends and the mitred corners.
        const double b = piece.bottom, t = piece.top;
        const std::array<Vec3f, 8> vertices{at(piece.segStart, b),     at(piece.segEnd, b),
                                            at(piece.segEnd, t),       at(piece.segStart, t),
                                            at(*side.startCorner, b), at(*side.endCorner, b),
                                            at(*side.endCorner, t),   at(*side.startCorner, t)};
        engine.EngineBeginMesh(group, mesh);
        engine.EngineSetMeshVertices(group, mesh, vertices);
        // The face, the start end, the top and the finish end; none on the centre line or below.
        for (const auto& face : {std::array<std::uint16_t, 4>{4, 5, 6, 7}, std::array<std::uint16_t, 4>{0, 3, 7, 4},
                                 std::array<std::uint16_t, 4>{3, 2, 6, 7}, std::array<std::uint16_t, 4>{5, 6, 2, 1}})
            engine.EngineAddMeshFace(group, mesh, face);
        engine.EngineEndMesh(group, mesh);
        return mesh;
    }
    const int box = engine.EngineCreateShape(group, ElementEngine::Box);
    if (ElementEngine::IsFailedShape(box))
        return box;
    engine.EnginePlaceShape(group, box, at(piece.middle + side.normal * (side.thick / 2), (piece.bottom + piece.top) / 2),
                            {0, 0, piece.angle}, {float(piece.length), float(side.thick), float(height)});
    if (const OpeningRect* o = piece.opening)
        engine.EngineCutBoxOpening(group, box, o->width, o->height, o->left, o->lower);
    return box;
}

// The lower edge of band k of a side (its height h is above 0).
double bandBottom(int k, std::span<const skWallBand> bands, const PieceFrame& piece)
{
    const double b = piece.bottom;
    const double habakiTop = bands[0].height > 0 ? b + bands[0].height : b;
    switch (k) {
    case 0: return b;
    case 1: return piece.top - bands[1].height;
    case 2: return habakiTop;
    default:
        if (bands[2].height > 0)
            return habakiTop + bands[2].height;
        if (bands[0].height > 0)
            return habakiTop;
        return piece.opening ? b + piece.opening->lower * (piece.top - b) : b;
    }
}

// The part of the opening's range [o0, o1] that meets the band's range [b0, b1],
// as lower offset and height in fractions of the band; false when they do not meet.
bool bandCut(double o0, double o1, double b0, double b1, float& lower, float& height)
{
    if (o1 < b0 || b1 < o0)
        return false;
    const double span = b1 - b0;
    if (o0 <= b0 && o1 >= b1) {
        lower = 0, height = 1;
    } else if (o1 >= b1) {
        lower = float((o0 - b0) / span);
        height = float(1 - (o0 - b0) / span + 0.0001);
    } else if (o0 <= b0) {
        lower = 0, height = float((o1 - b0) / span);
    } else {
        lower = float((o0 - b0) / span);
        height = float((o1 - o0) / span);
    }
    return true;
}

} // namespace

skHole skWall::GetNthHoleOnSegment(const skWall& wall, int segment, int n)
{
    for (const skHole& hole : wall.m_holes) {
        if (hole.segment > segment)
            break;
        if (hole.segment == segment && n-- == 0)
            return hole;
    }
    return skHole{};
}

int skWall::Set3DData(std::int32_t engineGroup, skPrimitiveList* list)
{
    ElementEngine* engine = ElementEngine::Current();
    if (engine)
        engine->WriteLog(kSetTrace[0]);
    m_faceMap.clear();
    const std::size_t n = m_points.size();
    if (!engine || n < 2)
        return 0;
    const std::size_t segments = n - 1;

    // The openings of each segment stand together, in order along it; a segment
    // number outside the wall is ignored. Walls of up to 99 segments count on the stack.
    std::vector<skHole> sorted;
    std::span<const skHole> holes = m_holes;
    if (!std::is_sorted(holes.begin(), holes.end(), [](const skHole& a, const skHole& b) { return a.segment < b.segment; })) {
        sorted.assign(holes.begin(), holes.end());
        std::stable_sort(sorted.begin(), sorted.end(), [](const skHole& a, const skHole& b) { return a.segment < b.segment; });
        holes = sorted;
    }
    std::array<std::size_t, 100> localFirst{};
    std::vector<std::size_t> heapFirst;
    std::span<std::size_t> first = localFirst;
    if (segments + 1 > localFirst.size()) {
        heapFirst.assign(segments + 1, 0);
        first = heapFirst;
    }
    first = first.first(segments + 1);
    for (const skHole& hole : holes)
        if (hole.segment >= 0 && std::size_t(hole.segment) < segments)
            ++first[std::size_t(hole.segment) + 1];
    std::size_t skipped = 0;
    while (skipped < holes.size() && holes[skipped].segment < 0)
        ++skipped;
    first[0] = skipped;
    for (std::size_t i = 1; i <= segments; ++i)
        first[i] += first[i - 1];

    // Mitred corners, when the outline and its point indexes are built for these points.
    const std::vector<skPoint>* outline = m_outline[0] ? &m_outline[0]->Points() : nullptr;
    bool corners = outline && m_edgePoints.size() == n;
    for (std::size_t k = 0; corners && k < n; ++k)
        corners = m_edgePoints[k].left >= 0 && std::size_t(m_edgePoints[k].left) < outline->size() &&
                  m_edgePoints[k].right >= 0 && std::size_t(m_edgePoints[k].right) < outline->size();
    auto corner = [&](std::size_t k, bool left) -> const skPoint* {
        return corners ? &(*outline)[std::size_t(left ? m_edgePoints[k].left : m_edgePoints[k].right)] : nullptr;
    };

    int built = 0;
    for (std::size_t i = 0; i < segments; ++i) {
        engine->WriteLog(kSetTrace[1]);
        const skPoint& p0 = m_points[i];
        const skPoint& p1 = m_points[i + 1];
        if (p0.x == p1.x && p0.y == p1.y)
            continue;
        const double angle = std::atan2(p1.y - p0.y, p1.x - p0.x) * 180.0 / std::numbers::pi;
        const skPoint* ls = corner(i, true);
        const skPoint* rs = corner(i, false);
        const skPoint* le = corner(i + 1, true);
        const skPoint* re = corner(i + 1, false);
        const std::span<const skHole> onSegment = holes.subspan(first[i], first[i + 1] - first[i]);
        const int segment = int(i);
        if (onSegment.empty()) {
            built += MakeOneWall(segment, engineGroup, list, p0, p1, angle, nullptr, nullptr, nullptr, ls, rs, le, re);
        } else if (onSegment.size() == 1) {
            const skHole& h = onSegment.front();
            if (!(h.start <= 0 && h.end >= 1 && h.bottom <= 0 && h.top >= 1))
                built += MakeOneWall(segment, engineGroup, list, p0, p1, angle, &h, nullptr, nullptr, ls, rs, le, re);
        } else {
            double w = 0;
            for (std::size_t j = 0; j < onSegment.size(); ++j) {
                const skHole& h = onSegment[j];
                const bool fullHeight = h.bottom <= 0 && h.top >= 1;
                const bool last = j + 1 == onSegment.size();
                double t = last ? 1.0 : h.end;
                // A piece that the opening fills from its start is left out.
                const bool open = h.start <= w && fullHeight && (!last || h.end >= 1);
                if (!open)
                    built += MakeOneWall(segment, engineGroup, list, p0, p1, angle, &h, &w, &t, ls, rs, le, re);
                w = t;
            }
        }
        engine->WriteLog(kSetTrace[2]);
    }
    engine->WriteLog(kSetTrace[3]);
    return built;
}

int skWall::MakeOneWall(int, std::int32_t engineGroup, skPrimitiveList*, const skPoint& start, const skPoint& end,
                        double angle, const skHole* hole, const double* spanStart, const double* spanEnd,
                        const skPoint* leftStart, const skPoint* rightStart, const skPoint* leftEnd,
                        const skPoint* rightEnd)
{
    ElementEngine* engine = ElementEngine::Current();
    if (engine)
        engine->WriteLog(kMakeTrace[0]);
    const skPoint direction = end - start;
    const double segmentLength = vectorLength(direction);
    // A segment without length has no side to build on.
    if (!engine || !ModelServices::Document() || segmentLength <= 0)
        return 0;

    // The piece along the segment, its ends pushed out to reach the mitred corners.
    double w = spanStart ? *spanStart : 0.0;
    double t = spanEnd ? *spanEnd : 1.0;
    if (spanStart && spanEnd && std::fabs(t - w) < 1e-6)
        return 0;
    skPoint s = start + direction * w;
    skPoint e = start + direction * t;
    const skPoint leftNormal{-direction.y / segmentLength, direction.x / segmentLength};
    const bool startCorners = leftStart && rightStart && w == 0;
    const bool endCorners = leftEnd && rightEnd && t == 1;
    bool moved = false;
    if (startCorners || endCorners) {
        const skPoint m = middle(s, e);
        const double q = vectorLength(e - s) / 2;
        const skPoint lm = m + leftNormal * m_thickLeft;
        const skPoint rm = m - leftNormal * m_thickRight;
        double limit = std::sqrt(2.0) * (m_thickLeft + m_thickRight);
        if (limit < 0.001)
            limit = 1;
        auto reach = [&](const skPoint& left, const skPoint& right, skPoint& point, double& param, double outwards) {
            const double c = vectorLength(left - right);
            if (c > limit + 0.001)
                return;
            const double k = (limit - c) / limit <= 0.05 ? 1.0 : 0.0;
            const skPoint vl = left - lm;
            const skPoint vr = right - rm;
            const skPoint v = vectorLength(vl) >= vectorLength(vr) ? vl : vr;
            const double d = vectorLength(v);
            if (d <= 0)
                return;
            point = m + v * ((d - k) / d);
            param += outwards * (d - k - q) / segmentLength;
            moved = true;
        };
        if (startCorners)
            reach(*leftStart, *rightStart, s, w, -1);
        if (endCorners)
            reach(*leftEnd, *rightEnd, e, t, 1);
    }
    engine->WriteLog(kMakeTrace[1]);
    engine->WriteLog(kMakeTrace[2]);

    PieceFrame piece{start, end, middle(s, e), vectorLength(e - s), float(angle), 0, 0, nullptr};
    GetVerticalRange(piece.bottom, piece.top);
    const double height = piece.top - piece.bottom;
    OpeningRect opening;
    if (hole) {
        opening.height = float(hole->top - hole->bottom);
        opening.lower = float(hole->bottom);
        if (!spanStart && !spanEnd && !moved) {
            opening.width = float(hole->end - hole->start);
            opening.left = float(hole->start);
        } else {
            const double relEnd = std::ceil(hole->end * 1000) / 1000 == 1 ? 1.0 : (hole->end - w) / (t - w);
            const double relStart = std::floor(hole->start * 1000) / 1000 == 0 ? 0.0 : (hole->start - w) / (t - w);
            if (relEnd == 1) {
                opening.left = float(std::ceil(relStart * 1000) / 1000);
                opening.width = 1 - opening.left;
            } else {
                opening.width = float(relEnd - relStart);
                opening.left = float(relStart);
            }
        }
        if (opening.width >= 1 && opening.height >= 1)
            return 0;
        piece.opening = &opening;
    }
    const double o0 = piece.bottom + opening.lower * height;
    const double o1 = piece.bottom + (opening.lower + opening.height) * height;

    const std::array<SideFrame, 2> sides{
        SideFrame{m_thickLeft, leftNormal, leftStart, leftEnd, kFaceLeft, m_colorLeft,
                  std::span<const skWallBand>(m_bands).first(4), 3},
        SideFrame{m_thickRight, leftNormal * -1.0, rightStart, rightEnd, kFaceRight, m_colorRight,
                  std::span<const skWallBand>(m_bands).last(4), 9}};
    for (const SideFrame& side : sides) {
        engine->WriteLog(kMakeTrace[std::size_t(side.trace)]);
        const int body = buildBody(*engine, engineGroup, piece, side);
        if (ElementEngine::IsFailedShape(body))
            return 0;
        engine->WriteLog(kMakeTrace[std::size_t(side.trace + 1)]);
        m_faceMap[body] = side.face;
        engine->ApplyMaterial(piece.length, height, engineGroup, body, side.color);

        // The bands stand 4 deep against the face and run 4 beyond each end of it.
        const bool mesh = !piece.opening && side.startCorner && side.endCorner;
        const double bandLength = mesh ? vectorLength(*side.endCorner - *side.startCorner) : piece.length;
        const skPoint bandMiddle = mesh ? middle(*side.startCorner, *side.endCorner) + side.normal
                                        : piece.middle + side.normal * (side.thick + 2);
        for (int k = 0; k < 4; ++k) {
            engine->WriteLog(kMakeTrace[std::size_t(side.trace + 2 + k)]);
            const double h = side.bands[std::size_t(k)].height;
            if (!(h > 0))
                continue;
            const double b0 = bandBottom(k, side.bands, piece);
            const double b1 = b0 + h;
            if (piece.opening && opening.width >= 1 && b0 >= o0 && b1 <= o1)
                continue;
            const int band = engine->EngineCreateShape(engineGroup, ElementEngine::Box);
            // A band the engine could not make is left out: its failure code would
            // otherwise stand in the face map for a face that a pick could name.
            if (ElementEngine::IsFailedShape(band))
                continue;
            engine->EnginePlaceShape(engineGroup, band, at(bandMiddle, (b0 + b1) / 2), {0, 0, piece.angle},
                                     {float(bandLength + 8), 4, float(h)});
            float lower = 0, cut = 0;
            if (piece.opening && o1 != o0 && bandCut(o0, o1, b0, b1, lower, cut))
                engine->EngineCutBoxOpening(engineGroup, band, opening.width, cut, opening.left, lower);
            m_faceMap[band] = side.face + 1 + k;
            engine->ApplyMaterial(piece.length, h, engineGroup, band, side.bands[std::size_t(k)].color);
        }
    }
    engine->WriteLog(kMakeTrace[15]);
    engine->WriteLog(kMakeTrace[16]);
    return 2;
}
