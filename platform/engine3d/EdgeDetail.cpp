#include "platform/engine3d/EdgeDetail.h"

#include "platform/engine3d/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::engine3d {

namespace {

constexpr int kSteps = 16;               // groups of instances per batch, at most
constexpr float kNearestW = 1e-3f;       // a box this close to the eye's plane is left whole
constexpr float kMargin = 1.01f;         // rounding in the shader's own test
constexpr float kStandInReach = 0.25f;   // of the edge's length
// Neighbours looked at on either side, by their middles along x: a mesh of many alike edges
// in a row keeps its setup linear. An edge whose stand-in lies further is drawn.
constexpr int kStandInLooks = 64;

// How far apart two segments are, end to end: the larger of the two ends' distances, the
// ends paired the nearer way round.
float endsApart(QVector3D a, QVector3D b, QVector3D c, QVector3D d)
{
    return std::min(std::max(a.distanceToPoint(c), b.distanceToPoint(d)),
                    std::max(a.distanceToPoint(d), b.distanceToPoint(c)));
}

}  // namespace

float placementStretch(const QMatrix4x4& m)
{
    const QVector3D c[3] = {m.column(0).toVector3D(), m.column(1).toVector3D(), m.column(2).toVector3D()};
    const float longest = std::max({c[0].length(), c[1].length(), c[2].length()});
    // Turned and scaled along its axes (the columns square to each other), the longest column
    // is the stretch; a sheared placement falls back on the sum of the squares.
    const float tolerance = 1e-4f * longest * longest;
    if (std::abs(QVector3D::dotProduct(c[0], c[1])) <= tolerance &&
        std::abs(QVector3D::dotProduct(c[1], c[2])) <= tolerance &&
        std::abs(QVector3D::dotProduct(c[0], c[2])) <= tolerance)
        return longest * kMargin;
    return std::sqrt(c[0].lengthSquared() + c[1].lengthSquared() + c[2].lengthSquared());
}

float pixelsPerUnit(const QMatrix4x4& vp, const Bounds& box, float halfWidth, float halfHeight)
{
    constexpr float kAll = std::numeric_limits<float>::infinity();
    if (box.empty())
        return kAll;
    // Along a segment the screen's x is cx / cw with both affine in the point, so a unit step
    // u moves it by (rx - x rw) . u / cw, with rx and rw the rows of x and w; likewise y. The
    // step's length on screen is at most the largest singular value of those two rows, which
    // grows with |x|, |y| and 1 / cw: their worst over the box's corners bound it while the
    // whole box is in front of the eye.
    const float* m = vp.constData();  // by columns
    float nearest = kAll, widest = 0, highest = 0;
    for (int k = 0; k < 8; ++k) {
        const float x = k & 1 ? box.max.x : box.min.x, y = k & 2 ? box.max.y : box.min.y,
                    z = k & 4 ? box.max.z : box.min.z;
        const auto row = [&](int r) { return m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r]; };
        const float w = row(3);
        if (!(w > kNearestW))
            return kAll;
        nearest = std::min(nearest, w);
        widest = std::max(widest, std::abs(row(0) / w));
        highest = std::max(highest, std::abs(row(1) / w));
    }
    const QVector3D rx(m[0], m[4], m[8]), ry(m[1], m[5], m[9]), rw(m[3], m[7], m[11]);
    const auto dot = [](const QVector3D& a, const QVector3D& b) { return std::abs(QVector3D::dotProduct(a, b)); };
    const float ww = rw.lengthSquared();
    // The squares of the two rows' lengths and their product, each at its worst.
    const float a = halfWidth * halfWidth * (rx.lengthSquared() + 2 * widest * dot(rx, rw) + widest * widest * ww);
    const float b = halfHeight * halfHeight * (ry.lengthSquared() + 2 * highest * dot(ry, rw) + highest * highest * ww);
    const float c = halfWidth * halfHeight *
                    (dot(rx, ry) + highest * dot(rx, rw) + widest * dot(ry, rw) + widest * highest * ww);
    const float largest = (a + b) / 2 + std::sqrt((a - b) * (a - b) / 4 + c * c);
    return std::sqrt(largest) / nearest * kMargin;
}

int edgesToDraw(const std::vector<float>& lengths, float pixels, float shortest)
{
    const int all = int(lengths.size());
    if (!all || !(pixels < std::numeric_limits<float>::infinity()))
        return all;
    const float longEnough = shortest / pixels;
    const int reach = int(std::partition_point(lengths.begin(), lengths.end(),
                                               [&](float l) { return l >= longEnough; }) -
                          lengths.begin());
    const int step = (all + kSteps - 1) / kSteps;
    return std::min(all, (reach + step - 1) / step * step);
}

std::vector<EdgeStandIn> edgeStandIns(const std::vector<Vec3f>& ends)
{
    const std::size_t count = ends.size() / 2;
    const auto from = [&](std::size_t e) { return toQt(ends[2 * e]); };
    const auto to = [&](std::size_t e) { return toQt(ends[2 * e + 1]); };
    const auto middle = [&](std::size_t e) { return (ends[2 * e].x + ends[2 * e + 1].x) / 2; };
    std::vector<std::size_t> byMiddle(count);
    for (std::size_t e = 0; e < count; ++e)
        byMiddle[e] = e;
    std::sort(byMiddle.begin(), byMiddle.end(), [&](std::size_t l, std::size_t r) { return middle(l) < middle(r); });
    std::vector<std::size_t> place(count);
    for (std::size_t k = 0; k < count; ++k)
        place[byMiddle[k]] = k;

    std::vector<EdgeStandIn> standIns(count);
    for (std::size_t e = 0; e < count; ++e) {
        const float reach = from(e).distanceToPoint(to(e)) * kStandInReach;
        EdgeStandIn& best = standIns[e];
        // Whether the k-th by middle may still be near enough (both ends within reach put the
        // middles within reach too); weighs it when it comes before.
        const auto near = [&](std::size_t k) {
            const std::size_t f = byMiddle[k];
            if (std::abs(middle(f) - middle(e)) > reach)
                return false;
            if (f < e) {
                const float apart = endsApart(from(e), to(e), from(f), to(f));
                if (apart <= reach &&
                    (best.edge < 0 || apart < best.distance || (apart == best.distance && int(f) < best.edge)))
                    best = {int(f), apart};
            }
            return true;
        };
        for (std::size_t k = place[e], looks = 0; k > 0 && looks < kStandInLooks && near(k - 1); --k)
            ++looks;
        for (std::size_t k = place[e] + 1, looks = 0; k < count && looks < kStandInLooks && near(k); ++k)
            ++looks;
    }
    return standIns;
}

}  // namespace platform::engine3d
