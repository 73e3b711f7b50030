// The bounds that let far models leave out edges too short to see: an edge left out must be
// one the edges' shader would hide, whatever the view, the placement and the edge.
#include "platform/engine3d/Camera.h"
#include "platform/engine3d/EdgeDetail.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cmath>
#include <limits>

using namespace platform::engine3d;

namespace {

// Pixels between the two ends on a viewport of half size hw x hh, as the shader measures.
float screenLength(const QMatrix4x4& vp, QVector3D a, QVector3D b, float hw, float hh)
{
    const QVector4D p = vp.map(QVector4D(a, 1)), q = vp.map(QVector4D(b, 1));
    const float dx = (p.x() / p.w() - q.x() / q.w()) * hw, dy = (p.y() / p.w() - q.y() / q.w()) * hh;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

TEST(EdgeDetail, NoEdgeOnScreenIsLongerThanItsBoundInAnyViewOrPlacement)
{
    QRandomGenerator random(7);
    const auto between = [&](double from, double to) { return float(from + (to - from) * random.generateDouble()); };
    const float hw = 512, hh = 384;
    int tight = 0;
    for (int view = 0; view < 200; ++view) {
        QMatrix4x4 vp;
        if (view % 4 == 3) {
            vp.ortho(-20000, 20000, -15000, 15000, 10, 200000);
        } else {
            vp.perspective(between(20, 80), hw / hh, 10, 200000);
        }
        const QVector3D eye(between(-50000, 50000), between(-50000, 50000), between(1000, 40000));
        vp.lookAt(eye, QVector3D(between(-5000, 5000), between(-5000, 5000), 0), QVector3D(0, 0, 1));
        for (int model = 0; model < 20; ++model) {
            // A placement turned about two axes, scaled unevenly, sometimes sheared.
            QMatrix4x4 placed;
            placed.translate(between(-40000, 40000), between(-40000, 40000), between(0, 3000));
            placed.rotate(between(0, 360), 0, 0, 1);
            placed.rotate(between(-30, 30), 1, 0, 0);
            placed.scale(between(0.2, 3), between(0.2, 3), between(0.2, 3));
            if (model % 5 == 0)
                placed(0, 1) = between(-1, 1);
            Bounds box;
            QVector3D ends[8];
            for (QVector3D& end : ends) {
                end = QVector3D(between(-800, 800), between(-800, 800), between(0, 900));
                box.add(fromQt(placed.map(end)));
            }
            const float bound = placementStretch(placed) * pixelsPerUnit(vp, box, hw, hh);
            for (int e = 0; e + 1 < 8; e += 2) {
                const float length = (ends[e + 1] - ends[e]).length();
                const float shown = screenLength(vp, placed.map(ends[e]), placed.map(ends[e + 1]), hw, hh);
                if (std::isinf(bound))
                    continue;
                ASSERT_LE(shown, bound * length) << "view " << view << " model " << model;
                tight += shown > 0.3f * bound * length;
            }
        }
    }
    // The bound is of use only if it is not far above the truth.
    EXPECT_GT(tight, 1000);
}

TEST(EdgeDetail, ABoxReachingTheEyesPlaneKeepsEveryEdge)
{
    QMatrix4x4 vp;
    vp.perspective(40, 4.0f / 3, 10, 100000);
    vp.lookAt({0, -5000, 1000}, {0, 0, 0}, {0, 0, 1});
    Bounds around;
    around.add(Vec3f{-100, -5100, 900});
    around.add(Vec3f{100, -4900, 1100});
    EXPECT_TRUE(std::isinf(pixelsPerUnit(vp, around, 512, 384)));
    EXPECT_EQ(edgesToDraw({3, 2, 1}, pixelsPerUnit(vp, around, 512, 384), 1), 3);
}

TEST(EdgeDetail, EdgesToDrawKeepsThoseThatMayReachTheShortestRoundedUpToAStep)
{
    const std::vector<float> twelve{900, 900, 900, 900, 600, 600, 600, 600, 40, 40, 40, 40};
    std::vector<float> forty(40);
    for (int i = 0; i < 40; ++i)
        forty[std::size_t(i)] = float(40 - i);
    const struct {
        const std::vector<float>* lengths;
        float pixels, shortest;
        int drawn;
    } cases[] = {
        {&twelve, 0.01f, 1, 8},     // 40 long is 0.4 pixels: the short ones go
        {&twelve, 0.0015f, 1, 4},   // only the longest reach 1.35 pixels
        {&twelve, 0.001f, 1, 0},    // none reaches a pixel
        {&twelve, 1, 1, 12},        // near: all
        {&twelve, std::numeric_limits<float>::infinity(), 1, 12},
        {&forty, 0.1f, 1, 33},      // 31 of 40 reach it, rounded up to a step of three
        {&forty, 0.1f, 0, 40},      // nothing is too short to see
    };
    for (const auto& c : cases)
        EXPECT_EQ(edgesToDraw(*c.lengths, c.pixels, c.shortest), c.drawn) << c.pixels << " " << c.shortest;
    EXPECT_EQ(edgesToDraw({}, 1, 1), 0);
}

namespace {

// A box's twelve edges from its least corner and size, longest first.
std::vector<Vec3f> boxEdges(Vec3f at, Vec3f size)
{
    std::vector<std::pair<float, std::pair<Vec3f, Vec3f>>> edges;
    const auto corner = [&](int k) {
        return Vec3f{at.x + (k & 1 ? size.x : 0), at.y + (k & 2 ? size.y : 0), at.z + (k & 4 ? size.z : 0)};
    };
    for (int a = 0; a < 8; ++a)
        for (int axis : {1, 2, 4})
            if (!(a & axis))
                edges.push_back({toQt(corner(a)).distanceToPoint(toQt(corner(a | axis))), {corner(a), corner(a | axis)}});
    std::stable_sort(edges.begin(), edges.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
    std::vector<Vec3f> ends;
    for (const auto& e : edges)
        ends.insert(ends.end(), {e.second.first, e.second.second});
    return ends;
}

}  // namespace

TEST(EdgeDetail, AThinPartsLongEdgesStandForEachOtherAndNothingElseDoes)
{
    // A post 40 x 40 x 400: its four long edges first, each after the first with a stand-in
    // 40 away (or across, 56.6); its short ones have none, their neighbours being as far
    // apart as they are long.
    const auto post = edgeStandIns(boxEdges({0, 0, 0}, {40, 40, 400}));
    ASSERT_EQ(post.size(), 12u);
    EXPECT_EQ(post[0].edge, -1);
    for (int e = 1; e < 4; ++e) {
        EXPECT_GE(post[std::size_t(e)].edge, 0);
        EXPECT_LT(post[std::size_t(e)].edge, e);
        EXPECT_NEAR(post[std::size_t(e)].distance, 40, 0.01);  // the nearest, not the one across
    }
    for (std::size_t e = 4; e < 12; ++e)
        EXPECT_EQ(post[e].edge, -1) << e;

    // A board 1000 x 500 x 20: each long edge of its underside stands in for the top's above
    // it, and so do the 500 long ones; the 20 high ones lie 500 or 1000 apart.
    const auto board = edgeStandIns(boxEdges({0, 0, 0}, {1000, 500, 20}));
    int withStandIns = 0;
    for (const EdgeStandIn& s : board) {
        withStandIns += s.edge >= 0;
        if (s.edge >= 0)
            EXPECT_NEAR(s.distance, 20, 0.01);
    }
    EXPECT_EQ(withStandIns, 4);

    // An edge drawn the other way round still finds its twin; one far off does not.
    const std::vector<Vec3f> ends{{0, 0, 0}, {1000, 0, 0}, {1000, 10, 0}, {0, 10, 0}, {0, 5000, 0}, {990, 5000, 0}};
    const auto twins = edgeStandIns(ends);
    EXPECT_EQ(twins[1].edge, 0);
    EXPECT_NEAR(twins[1].distance, 10, 0.01);
    EXPECT_EQ(twins[2].edge, -1);
    EXPECT_TRUE(edgeStandIns({}).empty());
}
