#include "platform/engine3d/EdgeDetail.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::engine3d {

namespace {

constexpr int kSteps = 16;               // groups of instances per batch, at most
constexpr float kNearestW = 1e-3f;       // a box this close to the eye's plane is left whole
constexpr float kMargin = 1.01f;         // rounding in the shader's own test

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

}  // namespace platform::engine3d
