/*
 * Checks the vector and matrix arithmetic that the geometry rests on. Points are row vectors, so a
 * translation sits in the last row and a product applies its argument first. Much of the testing
 * concerns the fourth component w: which operations keep it, reset it to 1, ignore it or carry it
 * into a matrix. The rest covers the tolerance of comparisons, inverses of singular and rigid
 * matrices, and the stored form, for which Store and Doubles build the actual and the expected
 * bytes.
 */
#include "core/geometry/CMatrix.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/MemFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>

namespace {

// An absolute tolerance is needed because the cosine of a floating-point pi / 2 is tiny but not
// zero.
void ExpectVector(const CVector& v, double x, double y, double z, double w)
{
    EXPECT_NEAR(v.GetX(), x, 1e-12);
    EXPECT_NEAR(v.GetY(), y, 1e-12);
    EXPECT_NEAR(v.GetZ(), z, 1e-12);
    EXPECT_NEAR(v.GetW(), w, 1e-12);
}

// MakeScale also puts the vector's w on the diagonal, so all four entries can be chosen.
CMatrix Diagonal(double a, double b, double c, double d)
{
    CMatrix m;
    CVector v;
    v.Set(a, b, c, d);
    m.MakeScale(v);
    return m;
}

} // namespace

// The target keeps its own w of 7 and does not take the 3 of the source. A zero vector gives
// zeros, where dividing by its length would give NaN.
TEST(CVector, NormalizingGuardsOnlyTheZeroVectorAndKeepsW)
{
    CVector out;
    out.SetW(7.0);
    CVector zero;
    zero.SetW(3.0);
    zero.GetNormalized(out);
    ExpectVector(out, 0, 0, 0, 7.0);

    CVector(3, 4, 0).GetNormalized(out);
    ExpectVector(out, 0.6, 0.8, 0, 7.0);
}

TEST(CVector, NewVectorsGetWOneInPlaceOperatorsKeepIt)
{
    CVector a;
    a.Set(1, 2, 3, 5);
    ExpectVector(a + CVector(1, 1, 1), 2, 3, 4, 1);
    ExpectVector(-a, -1, -2, -3, 1);
    ExpectVector(a * 2.0, 2, 4, 6, 1);
    ExpectVector(CVector(1, 0, 0).Cross(CVector(0, 1, 0)), 0, 0, 1, 1);

    // In place, (1, 2, 3) doubles to (2, 4, 6) and loses (1, 1, 1) to give (1, 3, 5). The w of 5
    // is neither doubled nor reduced.
    a *= 2.0;
    a -= CVector(1, 1, 1);
    ExpectVector(a, 1, 3, 5, 5);

    // The clone belongs to the caller, who has to delete it.
    CVector* copy = a.Clone();
    ExpectVector(*copy, 1, 3, 5, 5);
    delete copy;

    CVector b;
    b.Set(1, 1, 1, 9);
    EXPECT_DOUBLE_EQ(b.Dot(CVector(1, 2, 3)), 6.0); // w plays no part
    EXPECT_DOUBLE_EQ(CVector(0, 0, 0).DistanceTo(CVector(2, 3, 6)), 7.0);
}

TEST(CVector, EqualityToleranceIgnoresW)
{
    CVector a;
    a.Set(1, 1, 1, 5);
    EXPECT_TRUE(a.IsEqual(CVector(1.000005, 1, 1)));
    EXPECT_FALSE(a.IsEqual(CVector(1, 1.00002, 1)));
    EXPECT_TRUE(a.IsNotEqual(CVector(1, 1, 1.00002)));
    // Exactly the tolerance apart is not equal for vectors.
    EXPECT_TRUE(CVector(0, 0, 0).IsNotEqual(CVector(0.00001, 0, 0)));
}

TEST(CMatrix, DefaultIsIdentityAndRowsColumnsFollowTheLayout)
{
    // Elements are stored row by row, so row 3, column 1 is element 3 * 4 + 1 = 13 of the data.
    // ElementAt gives a reference into that same storage.
    CMatrix m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    CVector v;
    m.GetRow(1, v);
    ExpectVector(v, 4, 5, 6, 7);
    m.GetColumn(2, v);
    ExpectVector(v, 2, 6, 10, 14);
    EXPECT_DOUBLE_EQ(m.GetAt(3, 1), 13.0);
    m.ElementAt(3, 1) = 99.0;
    EXPECT_DOUBLE_EQ(m.GetData()[13], 99.0);

    CMatrix t;
    m.GetTranspose(t);
    EXPECT_DOUBLE_EQ(t.GetAt(1, 3), 99.0);
    EXPECT_DOUBLE_EQ(t.GetAt(0, 2), 8.0);

    EXPECT_TRUE(CMatrix().IsEqual(Diagonal(1, 1, 1, 1)));
}

TEST(CMatrix, TranslationAppliesToRowVectors)
{
    CMatrix m;
    m.MakeTranslation(CVector(10, 20, 30));
    CVector p;
    p.Set(1, 2, 3, 1);
    ExpectVector(m.Transform(p), 11, 22, 33, 1);
    // A direction (w = 0) is not moved.
    p.Set(1, 2, 3, 0);
    ExpectVector(m.Transform(p), 1, 2, 3, 0);
}

TEST(CMatrix, TransformLeavesTheHomogeneousComponentUndivided)
{
    CVector v;
    v.Set(2, 4, 8, 2);
    CMatrix scale;
    scale.MakeScale(v); // the vector's w lands in m15
    EXPECT_DOUBLE_EQ(scale.GetAt(3, 3), 2.0);
    CVector p;
    p.Set(1, 1, 1, 1);
    // The result keeps w = 2 and x, y, z are not divided by it. A caller who needs a plain point
    // has to divide.
    ExpectVector(scale.Transform(p), 2, 4, 8, 2);

    CMatrix move;
    move.MakeTranslation(v); // so does a translation's
    ExpectVector(move.Transform(p), 3, 5, 9, 2);
}

TEST(CMatrix, MultiplyAppliesTheArgumentFirst)
{
    // The point (1, 0, 0) moves to (6, 0, 0) and then turns to (0, 6, 0). In the opposite order,
    // as in the in-place case, it turns to (0, 1, 0) and then moves to (5, 1, 0).
    CMatrix rotate;
    rotate.MakeAxisRotation(std::numbers::pi / 2, CVector(0, 0, 1));
    CMatrix move;
    move.MakeTranslation(CVector(5, 0, 0));
    const CVector p(1, 0, 0);

    // rotate.Multiply(move): first move, then rotate.
    ExpectVector(rotate.Multiply(move).Transform(p), 0, 6, 0, 1);
    ExpectVector(rotate.Transform(move.Transform(p)), 0, 6, 0, 1);

    CMatrix inPlace = move;
    inPlace.MultiplyInPlace(rotate); // first rotate, then move
    ExpectVector(inPlace.Transform(p), 5, 1, 0, 1);
}

TEST(CMatrix, AxisRotationTurnsXTowardsYAndZeroAxisLeavesCosineDiagonal)
{
    CMatrix m;
    // The axis has length 2, yet the turned point keeps length 1, so the axis need not be
    // normalised by the caller.
    m.MakeAxisRotation(std::numbers::pi / 2, CVector(0, 0, 2));
    ExpectVector(m.Transform(CVector(1, 0, 0)), 0, 1, 0, 1);

    CMatrix flat;
    // A zero axis does not give the identity: the diagonal holds cos(0.3), so the matrix shrinks
    // whatever it is applied to.
    flat.MakeAxisRotation(0.3, CVector(0, 0, 0));
    CVector scale;
    flat.GetScale(scale);
    EXPECT_NEAR(scale.GetX(), std::cos(0.3), 1e-12);
    EXPECT_NEAR(flat.GetAt(0, 1), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(flat.GetAt(3, 3), 1.0);
}

TEST(CMatrix, InverseOfIdentityDiagonalAndGeneralMatrix)
{
    CMatrix out;
    EXPECT_TRUE(CMatrix().GetInverse(out));
    EXPECT_TRUE(out.IsEqual(CMatrix()));

    EXPECT_TRUE(Diagonal(2, 4, 8, 1).GetInverse(out));
    EXPECT_TRUE(out.IsEqual(Diagonal(0.5, 0.25, 0.125, 1)));

    CMatrix general(2, 1, 0, 0, 1, 3, 1, 0, 0, 1, 4, 0, 7, -2, 5, 1);
    ASSERT_TRUE(general.GetInverse(out));
    EXPECT_TRUE(general.Multiply(out).IsEqual(CMatrix()));
}

TEST(CMatrix, SingularInverseIsReportedAndLeavesFiniteCopy)
{
    // For a singular matrix the return value is the only sign of failure. The output is then a
    // copy of the input, finite but no inverse, so callers have to check the result.
    const CMatrix cases[] = {
        CMatrix(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
        Diagonal(1, 0, 1, 1),
        CMatrix(1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1), // two proportional rows
    };
    for (const CMatrix& singular : cases) {
        CMatrix out;
        EXPECT_FALSE(singular.GetInverse(out));
        EXPECT_TRUE(out.IsEqual(singular));
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(std::isfinite(out.GetData()[i]));
    }
}

TEST(CMatrix, RigidInverseUndoesRotationPlusTranslation)
{
    CMatrix m;
    m.MakeAxisRotation(std::numbers::pi / 2, CVector(0, 0, 1));
    m.SetRow(3, CVector(5, 0, 0));
    CMatrix inverse; // an identity keeps the last column right
    m.GetRigidInverse(inverse);
    const CVector p(2, 3, 4);
    const CVector back = inverse.Transform(m.Transform(p));
    EXPECT_TRUE(back.IsEqual(p));
    EXPECT_TRUE(m.Multiply(inverse).IsEqual(CMatrix()));

    // Only the rotation block and the translation row are written.
    CMatrix marked(0, 0, 0, 3, 0, 0, 0, 7, 0, 0, 0, 11, 0, 0, 0, 15);
    m.GetRigidInverse(marked);
    // Column 3 held 3, 7 and 11, that is 4 * r + 3, and must still do so. An output matrix that
    // does not start as an identity therefore keeps its old last column.
    for (int r = 0; r < 3; ++r) {
        EXPECT_DOUBLE_EQ(marked.GetAt(r, 3), 4.0 * r + 3.0);
        for (int c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(marked.GetAt(r, c), inverse.GetAt(r, c));
    }
    EXPECT_DOUBLE_EQ(marked.GetAt(3, 0), inverse.GetAt(3, 0));
    EXPECT_DOUBLE_EQ(marked.GetAt(3, 3), 15.0);
}

TEST(CMatrix, ToleranceBoundaryIsNeitherEqualNorUnequal)
{
    // Equal needs a difference below the tolerance and unequal one above it, so at exactly 0.00001
    // both are false. For matrices, one test cannot stand in for the negation of the other.
    CMatrix a(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    CMatrix b = a;
    b.ElementAt(2, 3) = 0.00001;
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_FALSE(a.IsNotEqual(b));
    b.ElementAt(2, 3) = 0.00002;
    EXPECT_TRUE(a.IsNotEqual(b));
}

namespace {

QByteArray Store(CObject& object, bool asObject)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    if (asObject)
        ar.WriteObject(&object);
    else
        object.Serialize(ar);
    // Closing comes before Detach so that buffered bytes reach the file first.
    ar.Close();
    return file.Detach();
}

QByteArray Doubles(std::initializer_list<double> values)
{
    QByteArray bytes;
    for (double v : values)
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v); // little-endian host
    return bytes;
}

} // namespace

TEST(CVector, ArchiveFormIsFourDoublesBehindTheClassTag)
{
    CVector v;
    v.Set(1.5, -2, 3, 0.25);
    EXPECT_EQ(Store(v, false), Doubles({1.5, -2, 3, 0.25}));

    const QByteArray tagged = Store(v, true);
    // The length is given because the bytes contain zeros, which would end a plain C string: six
    // bytes plus the seven letters of the name. The literal is split because the C of the name is
    // a hex digit and would otherwise be taken into the last escape.
    const QByteArray header("\xFF\xFF\x01\x00\x07\x00" "CVector", 13);
    EXPECT_EQ(tagged, header + Doubles({1.5, -2, 3, 0.25}));

    CMemFile file(tagged);
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CObject> read(ar.ReadObject(RUNTIME_CLASS(CVector)));
    ASSERT_TRUE(read);
    const auto* back = static_cast<const CVector*>(read.get());
    ExpectVector(*back, 1.5, -2, 3, 0.25);
}

TEST(CMatrix, ArchiveFormIsSixteenDoublesAndATruncatedOneIsAnError)
{
    CMatrix m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const QByteArray bytes = Store(m, false);
    EXPECT_EQ(bytes, Doubles({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));

    CMatrix back;
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    back.Serialize(ar);
    EXPECT_TRUE(back.IsEqual(m));

    // A full matrix takes 16 * 8 = 128 bytes, so 100 bytes end in the middle of the thirteenth
    // double. Loading must throw instead of leaving the rest unread without notice.
    CMemFile shortFile(bytes.left(100));
    CArchive shortAr(&shortFile, CArchive::load);
    CMatrix partial;
    EXPECT_THROW(partial.Serialize(shortAr), CArchiveException);
}
