/*
 * Stores sixteen doubles row by row and builds, combines, inverts and applies transforms on them.
 * Points are row vectors, so rows 0 to 2 are the images of the axes, row 3 is the translation, and
 * in a product the left factor acts first. The Make methods start from the identity and overwrite
 * just the entries they need. Multiply and GetInverse compute in a separate matrix before anything
 * is stored, which lets an operand or the output be the matrix itself.
 */
#include "core/geometry/CMatrix.h"

#include "platform/classlib/Archive.h"

#include <QDebug>

#include <cassert>
#include <cmath>
#include <utility>

TESSARO_IMPLEMENT_SERIAL(CMatrix, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// An absolute tolerance, applied alike to rotation entries near 1 and to translations of any size.
constexpr double kMatrixTolerance = 0.00001;
}

void CMatrix::Serialize(CArchive& ar)
{
    for (double& value : m) {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
}

CMatrix::CMatrix()
{
    // The array has no initial values of its own, so a default matrix depends on this call.
    SetIdentity();
}

CMatrix::CMatrix(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                 double m8, double m9, double m10, double m11, double m12, double m13, double m14,
                 double m15)
{
    Set(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15);
}

void CMatrix::GetRow(int i, CVector& out) const
{
    out.Set(GetAt(i, 0), GetAt(i, 1), GetAt(i, 2), GetAt(i, 3));
}

void CMatrix::GetColumn(int i, CVector& out) const
{
    out.Set(GetAt(0, i), GetAt(1, i), GetAt(2, i), GetAt(3, i));
}

void CMatrix::GetDiagonal(CVector& out) const
{
    out.Set(m[0], m[5], m[10], m[15]);
}

// Each factor is the length of one axis image, so a mirrored axis gives a positive factor and the
// sign is lost. W of out is not touched.
void CMatrix::GetScale(CVector& out) const
{
    out.SetX(CVector(m[0], m[1], m[2]).Length());
    out.SetY(CVector(m[4], m[5], m[6]).Length());
    out.SetZ(CVector(m[8], m[9], m[10]).Length());
}

double* CMatrix::GetData()
{
    return m;
}

// The inverse grows in place of the matrix in the copy a. Each of the four rounds picks the
// largest remaining element as pivot, moves it to the diagonal, scales its row and clears its
// column in the other rows. For diag(2, 4, 5, 1) the pivots are 5, 4, 2, 1 and the result is
// diag(0.5, 0.25, 0.2, 1).
bool CMatrix::GetInverse(CMatrix& out) const
{
    CMatrix a(*this);
    // ipiv counts how often a column has served as pivot; indxr and indxc remember the row and
    // column each pivot came from, for the reordering at the end.
    int ipiv[4] = {0, 0, 0, 0};
    int indxr[4] = {0, 0, 0, 0};
    int indxc[4] = {0, 0, 0, 0};
    bool singular = false;
    for (int i = 0; i < 4 && !singular; ++i) {
        double big = 0.0;
        int irow = 0;
        int icol = 0;
        for (int j = 0; j < 4; ++j) {
            if (ipiv[j] == 1)
                continue;
            for (int k = 0; k < 4; ++k) {
                if (ipiv[k] == 0) {
                    // With >= an element is chosen even when all that remain are zero; the pivot
                    // test below then reports the matrix as singular.
                    if (std::fabs(a.GetAt(j, k)) >= big) {
                        big = std::fabs(a.GetAt(j, k));
                        irow = j;
                        icol = k;
                    }
                } else if (ipiv[k] > 1) {
                    // NaN entries can lead here: their comparisons fail, icol stays 0, and column
                    // 0 is counted a second time.
                    qDebug("Inverse, Gauss-Jordan elimination: Singular Matrix-1");
                    singular = true;
                }
            }
        }
        ++ipiv[icol];
        if (irow != icol) {
            for (int l = 0; l < 4; ++l)
                std::swap(a.ElementAt(irow, l), a.ElementAt(icol, l));
        }
        indxr[i] = irow;
        indxc[i] = icol;
        if (a.GetAt(icol, icol) == 0.0) {
            qDebug("Inverse, Gauss-Jordan elimination: Singular Matrix-2");
            singular = true;
            break;
        }
        const double pivinv = 1.0 / a.GetAt(icol, icol);
        // The 1 stands for the identity's entry in this column, so scaling the row leaves 1 /
        // pivot here: a pivot of 4 leaves 0.25.
        a.ElementAt(icol, icol) = 1.0;
        for (int l = 0; l < 4; ++l)
            a.ElementAt(icol, l) *= pivinv;
        for (int ll = 0; ll < 4; ++ll) {
            if (ll == icol)
                continue;
            const double dum = a.GetAt(ll, icol);
            // Zeroed before the subtraction for the same reason: the entry ends as -dum times the
            // scaled pivot, which belongs to the inverse.
            a.ElementAt(ll, icol) = 0.0;
            for (int l = 0; l < 4; ++l)
                a.ElementAt(ll, l) -= a.GetAt(icol, l) * dum;
        }
    }
    if (!singular) {
        // Exchanging rows of a matrix exchanges columns of its inverse, so the swaps are undone on
        // columns, last one first.
        for (int l = 3; l >= 0; --l) {
            if (indxr[l] != indxc[l]) {
                for (int k = 0; k < 4; ++k)
                    std::swap(a.ElementAt(k, indxr[l]), a.ElementAt(k, indxc[l]));
            }
        }
        // A pivot that is tiny but not zero can still overflow.
        for (double value : a.m)
            singular = singular || !std::isfinite(value);
    }
    out.Assign(singular ? *this : a);
    return !singular;
}

// The transpose undoes a rotation only if its rows are perpendicular and of length 1; a scale of 2
// would stay 2 instead of becoming 0.5. The new translation is the old one, negated and taken
// through the transposed rotation: with no rotation, (5, 0, 0) becomes (-5, 0, 0).
void CMatrix::GetRigidInverse(CMatrix& out) const
{
    const CVector t(m[12], m[13], m[14]);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.ElementAt(r, c) = GetAt(c, r);
    out.ElementAt(3, 0) = -t.Dot(CVector(m[0], m[1], m[2]));
    out.ElementAt(3, 1) = -t.Dot(CVector(m[4], m[5], m[6]));
    out.ElementAt(3, 2) = -t.Dot(CVector(m[8], m[9], m[10]));
}

void CMatrix::GetTranspose(CMatrix& out) const
{
    const CMatrix source(*this); // out may be this matrix
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.ElementAt(r, c) = source.GetAt(c, r);
}

void CMatrix::Set(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                  double m8, double m9, double m10, double m11, double m12, double m13, double m14,
                  double m15)
{
    const double values[16] = {m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15};
    SetFromArray(values);
}

void CMatrix::SetRow(int i, const CVector& v)
{
    ElementAt(i, 0) = v.GetX();
    ElementAt(i, 1) = v.GetY();
    ElementAt(i, 2) = v.GetZ();
    ElementAt(i, 3) = v.GetW();
}

void CMatrix::SetColumn(int i, const CVector& v)
{
    ElementAt(0, i) = v.GetX();
    ElementAt(1, i) = v.GetY();
    ElementAt(2, i) = v.GetZ();
    ElementAt(3, i) = v.GetW();
}

void CMatrix::SetDiagonal(const CVector& v)
{
    m[0] = v.GetX();
    m[5] = v.GetY();
    m[10] = v.GetZ();
    m[15] = v.GetW();
}

void CMatrix::MakeScale(const CVector& v)
{
    SetIdentity();
    SetDiagonal(v);
}

void CMatrix::MakeTranslation(const CVector& v)
{
    SetIdentity();
    // W of v lands in m[15], so it has to be 1 for a plain translation.
    SetRow(3, v);
}

void CMatrix::MakeAxisRotation(double angle, const CVector& axis)
{
    SetIdentity();
    CVector u;
    // The formula below needs a unit axis; normalising lets the caller pass one of any length.
    axis.GetNormalized(u);
    const double x = u.GetX();
    const double y = u.GetY();
    const double z = u.GetZ();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    // The signs suit row vectors: a quarter turn about Z makes row 0 (0, 1, 0), so X turns into Y.
    m[0] = c + t * x * x;
    m[1] = t * x * y + s * z;
    m[2] = t * x * z - s * y;
    m[4] = t * x * y - s * z;
    m[5] = c + t * y * y;
    m[6] = t * y * z + s * x;
    m[8] = t * x * z + s * y;
    m[9] = t * y * z - s * x;
    m[10] = c + t * z * z;
}

void CMatrix::SetIdentity()
{
    // The diagonal indexes 0, 5, 10 and 15 are the multiples of 5.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

CMatrix* CMatrix::Clone() const
{
    return new CMatrix(*this);
}

// Reads sixteen doubles from values, so the caller's array must hold at least that many.
void CMatrix::SetFromArray(const double* values)
{
    for (int i = 0; i < 16; ++i)
        m[i] = values[i];
}

CMatrix& CMatrix::Assign(const CMatrix& other)
{
    if (this != &other)
        SetFromArray(other.m);
    return *this;
}

double& CMatrix::ElementAt(int r, int c)
{
    // The assert disappears in a build with NDEBUG, so callers have to keep both indexes within 0
    // to 3. Element (3, 1) is m[13].
    assert(r >= 0 && r < 4 && c >= 0 && c < 4);
    return m[4 * r + c];
}

double CMatrix::GetAt(int r, int c) const
{
    assert(r >= 0 && r < 4 && c >= 0 && c < 4);
    return m[4 * r + c];
}

CMatrix& CMatrix::MultiplyInPlace(const CMatrix& other)
{
    return Assign(Multiply(other));
}

// W takes part as a fourth coordinate: with W of 1 the translation in row 3 is added, with W of 0
// it is not. The result is not divided by its W.
CVector CMatrix::Transform(const CVector& v) const
{
    CVector result;
    double out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = v.GetX() * GetAt(0, c) + v.GetY() * GetAt(1, c) + v.GetZ() * GetAt(2, c)
            + v.GetW() * GetAt(3, c);
    result.Set(out[0], out[1], out[2], out[3]);
    return result;
}

// If this moves by (10, 0, 0) and other scales by 2, the product takes (1, 0, 0) to (12, 0, 0);
// the opposite order would give 22.
CMatrix CMatrix::Multiply(const CMatrix& other) const
{
    CMatrix result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += other.GetAt(r, k) * GetAt(k, c);
            result.ElementAt(r, c) = sum;
        }
    }
    return result;
}

bool CMatrix::IsEqual(const CMatrix& other) const
{
    for (int i = 0; i < 16; ++i) {
        // Written as a negated < so that a NaN difference counts as unequal.
        if (!(std::fabs(m[i] - other.m[i]) < kMatrixTolerance))
            return false;
    }
    return true;
}

bool CMatrix::IsNotEqual(const CMatrix& other) const
{
    for (int i = 0; i < 16; ++i) {
        // A NaN difference fails this comparison and is passed over, so IsNotEqual is not simply
        // the negation of IsEqual.
        if (std::fabs(m[i] - other.m[i]) > kMatrixTolerance)
            return true;
    }
    return false;
}
