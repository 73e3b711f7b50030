// The shape base: no data, empty answers, nothing done.
#include "elements/slope/skShape.h"

#include "elements/slope/skShapeAttr.h"

TESSARO_IMPLEMENT_SERIAL(skShape, CObject, VERSIONABLE_SCHEMA | 17)

namespace {

// Gives the generated empty operations below a use for their parameters, which keeps the compiler
// from warning about them.
template <class... T>
void unused(const T&...)
{
}

} // namespace

// The caller owns the copy.
skShape* skShape::Clone() const { return new skShape; }

// Takes any record but null; skRectangle narrows this to its own record type.
bool skShape::AcceptsAttr(const skShapeAttr* attr) const { return attr != nullptr; }

bool skShape::ApplyAttr(const skShapeAttr* attr) { return AcceptsAttr(attr); }

// Null tells the caller that the shape has no attributes to offer.
skShapeAttr* skShape::CreateAttr() const { return nullptr; }

bool skShape::LoadSaveOle(CCompoundStorage&, bool, int) { return true; }

void skShape::WriteCbsKeys(CFile&) {}

skPoint skShape::GetCorner(int) const { return {}; }

int skShape::CollectSnapPoints(SnapList&, const skRect&, skPrimitive*) { return 0; }

int skShape::CollectSnapSegments(SnapList&, const skRect&, skPrimitive*) { return 0; }

void skShape::GetCorners(std::vector<skPoint>&) const {}

// Leaves the output untouched, so a caller sees whatever it put there.
void skShape::CalcBounds(skRect&, const skMatrix2D*) const {}

// Goes through the virtual CalcBounds, so a derived shape that overrides only that method gets a
// bounding box test here and in ContainsPoint.
bool skShape::CrossesRect(const skRect& rect) const
{
    skRect bounds;
    CalcBounds(bounds, nullptr);
    return bounds.Intersects(rect);
}

bool skShape::ContainsPoint(const skPoint& point, double tolerance) const
{
    // The point becomes a square of twice the tolerance: (10, 10) with tolerance 2 tests 8 to 12
    // on both axes.
    return CrossesRect(skRect(point.x - tolerance, point.y - tolerance, point.x + tolerance, point.y + tolerance));
}

bool skShape::HitTestHandle(const ViewTransform&, DC&, const platform::gdi::Point&, int&, int) { return false; }

int skShape::GetHandleCursor(const ViewTransform&, DC&, const platform::gdi::Point&, int) { return 0; }

skPoint skShape::GetSize() const { return {}; }

bool skShape::IsRectangle() const { return false; }

void skShape::SetSize(double, double) {}

double skShape::GetArea() const { return 0.0; }

double skShape::GetLength() const { return 0.0; }

void skShape::DrawOutline(const ViewTransform&, DC&, const skMatrix2D*, bool) {}

void skShape::DrawHatch(const ViewTransform&, DC&, const skMatrix2D*, int, int, int, platform::gdi::COLORREF, bool) {}

void skShape::DrawSlopeArrow(const ViewTransform&, DC&, const skMatrix2D*, bool) {}

void skShape::DrawHandles(const ViewTransform&, DC&, int, const skMatrix2D*, bool) {}

int skShape::Set3DData(std::int32_t, std::int32_t, std::int32_t) { return 0; }

void skShape::Normalize() {}

void skShape::MoveHandle(int, const skPoint&) {}

// The args entry brings its own brackets, so "unused args" expands to a call. A derived shape that
// does not override an operation ignores it silently.
#define TESSARO_SHAPE_BASE_OP(name, params, args)                                                      \
    void skShape::name params { unused args; }
TESSARO_SHAPE_GEOMETRY_OPS(TESSARO_SHAPE_BASE_OP)
#undef TESSARO_SHAPE_BASE_OP
