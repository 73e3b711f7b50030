/*
 * Checks the 2D matrix by sending points through it and comparing where they land, which pins down
 * the order of composition as well as the numbers. Each call that changes a matrix appends its
 * transform after those already there, so the tests start some matrices as a move to make a wrong
 * order visible. Mirrorings and inverses are also given input for which they have no answer.
 */
#include "core/geometry/skMatrix2D.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double kHalfTurn = std::numbers::pi;

skPoint Apply(const skMatrix2D& m, skPoint p)
{
    m.TransformPointInPlace(p);
    return p;
}

void ExpectPoint(const skPoint& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

} // namespace

TEST(skMatrix2D, AppendedTransformsApplyAfterTheExistingOnes)
{
    skMatrix2D m;
    m.ScaleXY(2, 1);       // first stretch x
    m.Rotate(kHalfTurn / 2);     // then a quarter turn
    // (1, 0) is stretched to (2, 0) and turned to (0, 2). In the other order it would end at (0,
    // 1).
    ExpectPoint(Apply(m, {1, 0}), 0, 2);

    skMatrix2D about;
    about.RotateAbout(kHalfTurn / 2, 1, 1);
    ExpectPoint(Apply(about, {2, 1}), 1, 2);
    skMatrix2D set;
    set.SetRotationAbout(kHalfTurn / 2, 1, 1);
    ExpectPoint(Apply(set, {2, 1}), 1, 2);

    skMatrix2D scaled;
    scaled.ScaleAbout(2, 3, 1, 1);
    // Distances from the centre are scaled: 1 + 1 * 2 = 3 and 1 + 1 * 3 = 4.
    ExpectPoint(Apply(scaled, {2, 2}), 3, 4);

    skMatrix2D a(1, 0, 0, 1, 5, 0);
    skMatrix2D b;
    b.Rotate(kHalfTurn / 2);
    skMatrix2D out;
    MultiplyMatrix2D(out, a, b); // move, then turn
    ExpectPoint(Apply(out, {0, 0}), 0, 5);
    a.Concat(b);
    ExpectPoint(Apply(a, {0, 0}), 0, 5);

    // A turn about a centre appended to a move turns the moved point.
    skMatrix2D moved(1, 0, 0, 1, 5, 0);
    moved.RotateAbout(kHalfTurn / 2, 1, 1);
    // The move takes the origin to (5, 0), which is (4, -1) from the centre. The quarter turn
    // makes that (1, 4), so the point lands on (2, 5).
    ExpectPoint(Apply(moved, {0, 0}), 2, 5);
    skMatrix2D movedCosSin(1, 0, 0, 1, 5, 0);
    movedCosSin.RotateCosSinAbout(0, 1, 1, 1);
    ExpectPoint(Apply(movedCosSin, {0, 0}), 2, 5);
}

TEST(skMatrix2D, ReflectionsAboutLines)
{
    skMatrix2D m;
    m.MirrorAboutLine(0, 1, 10, 1); // y = 1
    ExpectPoint(Apply(m, {3, 4}), 3, -2);
    skMatrix2D diagonal;
    diagonal.MirrorAboutLine(0, 0, 2, 2);
    ExpectPoint(Apply(diagonal, {3, 1}), 1, 3);
    skMatrix2D abc;
    abc.MirrorAboutLineABC(1, 0, -2); // x = 2
    ExpectPoint(Apply(abc, {5, 7}), -1, 7);

    // An oblique line off the origin, y = x + 1, in both forms, appended to a move.
    skMatrix2D oblique(1, 0, 0, 1, 2, 0);
    oblique.MirrorAboutLine(0, 1, 1, 2);
    // Moved to (3, 1) first, then mirrored over y = x + 1 to (0, 4).
    ExpectPoint(Apply(oblique, {1, 1}), 0, 4);
    skMatrix2D obliqueABC(1, 0, 0, 1, 2, 0);
    obliqueABC.MirrorAboutLineABC(1, -1, 1);
    ExpectPoint(Apply(obliqueABC, {1, 1}), 0, 4);

    // Equal line points, a line without direction and a zero divisor must each leave the matrix as
    // it was, so (1, 1) still goes to 2 * 1 + 1 = 3.
    skMatrix2D untouched(2, 0, 0, 2, 1, 1);
    untouched.MirrorAboutLine(3, 3, 3, 3);
    untouched.MirrorAboutLineABC(0, 0, 4);
    untouched.Divide(0.0);
    ExpectPoint(Apply(untouched, {1, 1}), 3, 3);
}

TEST(skMatrix2D, InverseAndSingularMatrices)
{
    skMatrix2D m;
    m.ScaleXY(2, 4);
    m.Rotate(0.7);
    m.Concat(skMatrix2D(1, 0, 0, 1, 3, -5));
    skMatrix2D inverse;
    ASSERT_TRUE(skMatrix2D::GetInverse(m, inverse));
    ExpectPoint(Apply(inverse, Apply(m, {1.5, -2})), 1.5, -2);

    // A matrix without an inverse is reported by false, and the destination then carries the
    // source's values instead of its old nines.
    const skMatrix2D zero(0, 0, 0, 0, 0, 0);
    skMatrix2D dst(9, 9, 9, 9, 9, 9);
    EXPECT_FALSE(skMatrix2D::GetInverse(zero, dst));
    EXPECT_EQ(dst.m0, 0.0);
    EXPECT_EQ(dst.ty, 0.0);
    const skMatrix2D line(1, 2, 2, 4, 1, 1);
    EXPECT_EQ(skMatrix2D::Inverse(line, dst).m3, 4.0);
    skMatrix2D same = line;
    same.Invert();
    EXPECT_EQ(same.m1, 2.0);

    skMatrix2D n(1, 2, 3, 4, 5, 6);
    n.Negate();
    EXPECT_EQ(n.ty, -6.0);
    n.ScaleUniform(-0.5);
    EXPECT_EQ(n.m3, 2.0);
}
