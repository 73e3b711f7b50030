// The conversion's matrix and vector, and the scene node's matrix checks.
#include "converter/scene/C3DMatrix.h"
#include "converter/scene/KorvathException.h"
#include "converter/scene/Matrix44.h"
#include "platform/classlib/MemArchive.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>

namespace {

// qInstallMessageHandler takes a plain function, which cannot hold state of its own. The texts go
// to this global list, and a test must clear it before use.
QStringList g_debugTexts;

void keepDebugText(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_debugTexts << text;
}

std::string matrixThrownBy(const std::function<void()>& action)
{
    try {
        action();
    } catch (const korvath::Exception& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

}  // namespace

TEST(Matrix44, IndexesAboveThreeRaiseTheAssertionsWithTheirLines)
{
    korvath::Matrix44 m;
    EXPECT_EQ(matrixThrownBy([&] { m.Set(4, 0, 1); }),
              "Assertion failed: ASSERT_EXCEPTION(row < 4), file = .\\Matrix44(line 287).");
    EXPECT_EQ(matrixThrownBy([&] { m.Set(0, 4, 1); }),
              "Assertion failed: ASSERT_EXCEPTION(col < 4), file = .\\Matrix44(line 288).");
    // With both indexes out of range the row is reported, because it is checked first.
    EXPECT_EQ(matrixThrownBy([&] { m.Set(9, 9, 1); }),
              "Assertion failed: ASSERT_EXCEPTION(row < 4), file = .\\Matrix44(line 287).");
    EXPECT_EQ(matrixThrownBy([&] { m.At(5, 0); }),
              "Assertion failed: ASSERT_EXCEPTION(row < 4), file = .\\Matrix44(line 305).");
    EXPECT_EQ(matrixThrownBy([&] { m.At(0, 5); }),
              "Assertion failed: ASSERT_EXCEPTION(col < 4), file = .\\Matrix44(line 306).");
    // At gives a reference into the row-by-row array: 2 * 4 + 3 = 11.
    m.At(2, 3) = 7;
    EXPECT_EQ(m.m[11], 7);
}

TEST(Matrix44, RotationsProductsAndDirections)
{
    const korvath::Vector3 turned = korvath::Matrix44::RotationZ(std::numbers::pi_v<float> / 2).TransformDirection({1, 0, 0});
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, 1, 1e-6);
    EXPECT_NEAR(turned.z, 0, 1e-6);
    // X then Y by a quarter each: this = this x other.
    korvath::Matrix44 m = korvath::Matrix44::RotationX(std::numbers::pi_v<float> / 2);
    m *= korvath::Matrix44::RotationY(std::numbers::pi_v<float> / 2);
    // The result shows the order of the product: turning about X first would carry z to (0, -1,
    // 0), and the turn about Y would leave it there.
    const korvath::Vector3 v = m.TransformDirection({0, 0, 1});
    // Rx x Ry applied to a column: Rx (Ry z) = Rx (1, 0, 0) = (1, 0, 0).
    EXPECT_NEAR(v.x, 1, 1e-6);
    EXPECT_NEAR(v.y, 0, 1e-6);
    EXPECT_NEAR(v.z, 0, 1e-6);
    korvath::Matrix44 translation;
    translation.Set(0, 3, 5);
    EXPECT_EQ(translation.TransformDirection({1, 1, 1}).x, 1);  // the fourth column is not used
}

TEST(C3DMatrix, EqualityHasAToleranceAndAGapAtItsEdge)
{
    const C3DMatrix a;
    // The limit of equality lies somewhere between 0.000005 and 0.0001. Both operators are asked
    // each time, since one need not be the negation of the other.
    C3DMatrix b;
    *b.ElementAddress(1, 2) = 0.000005f;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    *b.ElementAddress(1, 2) = 0.0001f;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
}

TEST(C3DMatrix, InverseOfATranslationAndOfASingularMatrix)
{
    C3DMatrix t;
    t.SetTranslation(C3DVector(1, 2, 3, 1));
    C3DMatrix inverse;
    t.Inverse(inverse);
    // Vectors are rows here, so a translation sits in row 3 and its inverse has (-1, -2, -3, 1)
    // there. w is checked by itself because == leaves it out.
    C3DVector row;
    inverse.GetRow(3, row);
    EXPECT_TRUE(row == C3DVector(-1, -2, -3));
    EXPECT_FLOAT_EQ(row.GetW(), 1);
    EXPECT_TRUE(t.Multiply(inverse) == C3DMatrix());

    // A general matrix: M x M^-1 is the identity.
    const C3DMatrix g(2, 1, 0, 0, 0, 3, 1, 0, 1, 0, 4, 0, 5, 6, 7, 1);
    // The determinant is 25, so an inverse exists, but an entry such as 12 / 25 = 0.48 has no
    // exact float. The comparison relies on the tolerance of ==.
    g.Inverse(inverse);
    EXPECT_TRUE(g.Multiply(inverse) == C3DMatrix());

    g_debugTexts.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepDebugText);
    C3DMatrix zero(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    zero.Inverse(inverse);
    // The earlier handler is put back before the check, so later messages take their usual way
    // again. A singular matrix is reported by a debug text and not by an exception.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_debugTexts.join("").contains("Inverse, Gauss-Jordan elimination: Singular Matrix-2"));
}

TEST(C3DMatrix, RotationRigidInverseAndRowVectorTransform)
{
    C3DMatrix r;
    // The axis need not have length 1: with (0, 0, 5) the quarter turn still takes x to y without
    // stretching it.
    r.SetRotation(std::numbers::pi_v<float> / 2, C3DVector(0, 0, 5));
    const C3DVector turned = r.Transform(C3DVector(1, 0, 0, 1));
    EXPECT_TRUE(turned == C3DVector(0, 1, 0));
    EXPECT_FLOAT_EQ(turned.GetW(), 1);

    // Rotation then translation; the rigid inverse undoes both and leaves column 3 alone.
    C3DMatrix t;
    t.SetTranslation(C3DVector(10, 20, 30, 1));
    const C3DMatrix m = t.Multiply(r);  // r x t
    // The nines in column 3 show whether InverseRigid writes there. Since it does not, the column
    // is set to 0, 0, 0, 1 by hand before Transform uses the matrix. The point (3, 4, 5) is turned
    // to (-4, 3, 5), moved to (6, 23, 35) and brought back.
    C3DMatrix inverse(0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0, 9);
    m.InverseRigid(inverse);
    EXPECT_FLOAT_EQ(inverse.Get(0, 3), 9);
    EXPECT_FLOAT_EQ(inverse.Get(3, 3), 9);
    *inverse.ElementAddress(0, 3) = 0;
    *inverse.ElementAddress(1, 3) = 0;
    *inverse.ElementAddress(2, 3) = 0;
    *inverse.ElementAddress(3, 3) = 1;
    const C3DVector back = inverse.Transform(m.Transform(C3DVector(3, 4, 5, 1)));
    EXPECT_TRUE(back == C3DVector(3, 4, 5)) << back.GetX() << " " << back.GetY() << " " << back.GetZ();

    C3DVector scale;
    C3DMatrix s;
    s.SetScaling(C3DVector(2, 3, 4, 1));
    // GetScale gives the lengths of the rows. For R x S these would be 3, 2 and 4, so the check
    // also fixes the order in which Multiply takes its factors.
    r.Multiply(s).GetScale(scale);  // S x R: each row of R scaled
    EXPECT_TRUE(scale == C3DVector(2, 3, 4));
    C3DMatrix transposed;
    m.Transpose(transposed);
    EXPECT_FLOAT_EQ(transposed.Get(0, 3), m.Get(3, 0));
}

TEST(C3DVector, NewVectorsTakeWOneCompoundOnesKeepIt)
{
    C3DVector zero(0, 0, 0, 1);
    // The w of 3 is there to be seen surviving. A zero vector normalizes to zeros, with no
    // division by its length.
    C3DVector result(7, 7, 7, 3);
    zero.Normalize(result);
    EXPECT_TRUE(result == C3DVector(0, 0, 0));
    EXPECT_FLOAT_EQ(result.GetW(), 3);

    const C3DVector cross = C3DVector(1, 0, 0).Cross(C3DVector(0, 1, 0));
    EXPECT_TRUE(cross == C3DVector(0, 0, 1));
    EXPECT_FLOAT_EQ(cross.GetW(), 1);

    C3DVector v(3, 4, 0, 5);
    EXPECT_FLOAT_EQ(v.Length(), 5);
    EXPECT_FLOAT_EQ((v * 2).GetW(), 1);
    v *= 2;
    EXPECT_FLOAT_EQ(v.GetW(), 5);
    // After the doubling in place v is (6, 8, 0), which gives the distance 8 and the product 6 + 8
    // = 14.
    EXPECT_FLOAT_EQ(v.Distance(C3DVector(6, 0, 0)), 8);
    EXPECT_FLOAT_EQ(v.Dot(C3DVector(1, 1, 1)), 14);
    EXPECT_TRUE(C3DVector(1, 2, 3, 9) == C3DVector(1, 2, 3, 1));  // w is ignored
}

TEST(C3DMatrix, BothClassesArchiveTheirFloatsAndAreMadeByName)
{
    const C3DMatrix m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    C3DMatrix copy(m);
    const QByteArray bytes = StoreToBytes([&](CArchive& ar) { copy.Serialize(ar); });
    ASSERT_EQ(bytes.size(), 64);
    float first;
    std::memcpy(&first, bytes.constData(), 4);
    EXPECT_EQ(first, 1);
    C3DMatrix loaded;
    ASSERT_TRUE(LoadFromBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }));
    EXPECT_TRUE(loaded == m);
    // 60 bytes lack the last of the sixteen floats, and the load reports this by returning false.
    EXPECT_FALSE(LoadFromBytes(bytes.left(60), [&](CArchive& ar) { loaded.Serialize(ar); }));

    EXPECT_EQ(RUNTIME_CLASS(C3DVector)->GetSchema(), VERSIONABLE_SCHEMA | 1);
    // CreateObject hands over a new object that the caller must delete.
    std::unique_ptr<CObject> made(RUNTIME_CLASS(C3DMatrix)->CreateObject());
    ASSERT_TRUE(made);
    EXPECT_TRUE(*static_cast<C3DMatrix*>(made.get()) == C3DMatrix());
    std::unique_ptr<CObject> vector(RUNTIME_CLASS(C3DVector)->CreateObject());
    EXPECT_FLOAT_EQ(static_cast<C3DVector*>(vector.get())->GetW(), 1);
}
