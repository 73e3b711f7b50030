// The polyline's state: constructors and copies, the pen and line-end
// accessors, point access, the rectangle operations and the measures.
#include "elements/polyline/skPolyline.h"

#include "core/util/ColorConvert.h"
#include "core/geometry/Geometry2D.h"
#include "core/persist/ClassWords.h"
#include "elements/polyline/RectangleShape.h"
#include "platform/classlib/Exceptions.h"

#include <algorithm>
#include <cmath>

TESSARO_IMPLEMENT_SERIAL(skPolyline, skPrimitive, VERSIONABLE_SCHEMA | 25)
TESSARO_REGISTER_CLASS_WORD("Polyline", skPolyline)

namespace {

using platform::gdi::kWhite;
using platform::gdi::kRed;

} // namespace

skPolyline::skPolyline() = default;

skPolyline::skPolyline(std::int32_t layer, std::uint8_t lineStyle, std::uint8_t lineWidth, COLORREF lineColor,
                       std::int32_t group)
    : skMappedPrimitive(layer, group), m_lineColor(lineColor), m_lineStyle(lineStyle), m_lineWidth(lineWidth)
{
}

skPolyline::skPolyline(std::int32_t layer, std::uint8_t lineStyle, std::uint8_t lineWidth, COLORREF lineColor,
                       const std::vector<skPoint>& points, std::int32_t group)
    : skPolyline(layer, lineStyle, lineWidth, lineColor, group)
{
    m_points = points;
    // While this constructor runs, virtual calls resolve to skPolyline's own versions, so a
    // derived class with different bounds has to recompute them in its own constructor.
    RecomputeBounds();
}

// The members are listed by hand: a field added to the class must be added here and in operator=,
// or copies will silently start with its default.
skPolyline::skPolyline(const skPolyline& other)
    : skMappedPrimitive(other), m_lineStartStyle(other.m_lineStartStyle), m_lineStartSize(other.m_lineStartSize),
      m_lineEndSize(other.m_lineEndSize), m_lineColor(other.m_lineColor), m_lineEndStyle(other.m_lineEndStyle),
      m_lineStyle(other.m_lineStyle), m_lineWidth(other.m_lineWidth), m_points(other.m_points)
{
}

skPolyline& skPolyline::operator=(const skPolyline& other)
{
    // Assigning an object to itself returns before the reset below, so its fine pattern is kept.
    if (&other == this)
        return *this;
    CopyFrom(other);
    m_finePattern = 0;
    m_lineStartStyle = other.m_lineStartStyle;
    m_lineStartSize = other.m_lineStartSize;
    m_lineEndStyle = other.m_lineEndStyle;
    m_lineEndSize = other.m_lineEndSize;
    m_lineStyle = other.m_lineStyle;
    m_lineWidth = other.m_lineWidth;
    m_lineColor = other.m_lineColor;
    m_points = other.m_points;
    return *this;
}

skPolyline::~skPolyline() = default;

// The caller owns the result. A derived class needs its own override, or its clone would be a bare
// skPolyline.
skPrimitive* skPolyline::Clone() const { return new skPolyline(*this); }

// --- pen ---

void skPolyline::CreateLinePen(Pen& pen, int dimmed, const ViewTransform& view)
{
    // An invisible line still gets a pen, dotted, so that it can be seen where this pen is used.
    const int style = m_lineStyle == platform::gdi::PS_NULL ? int(platform::gdi::PS_DOT) : int(m_lineStyle);
    // GetPenWidth is virtual, so a derived class's width rule reaches the pen too.
    int width = GetPenWidth(view);
    if (view.outputMode == 1)
        width += 2;
    else if (view.outputMode == 2)
        width += 4;
    COLORREF color = dimmed ? MapDisplayColor(m_lineColor) : m_lineColor;
    // Tested after the dimming, so a colour that only becomes white through the display mapping
    // turns red as well.
    if (color == kWhite)
        color = kRed;
    pen = Pen::Create(style, width, color);
}

void skPolyline::DeletePen(Pen& pen) { pen = Pen::Null(); }

platform::gdi::COLORREF skPolyline::GetLineColor() const { return m_lineColor; }

void skPolyline::SetLineColor(COLORREF color) { m_lineColor = color; }

std::uint8_t skPolyline::GetLineStyle() const { return m_lineStyle; }

int skPolyline::GetPenWidth(const ViewTransform& view) const { return PenWidthFor(m_lineWidth, view); }

std::uint8_t skPolyline::LineWidthByte(double width)
{
    // The range is tested before the cast because converting an out-of-range double to an integer
    // is undefined. NaN fails both comparisons and gives 0; 2.9 gives 2, 255.9 gives 255 and 256
    // gives 0.
    return width >= 0 && width < 256 ? std::uint8_t(int(width)) : 0;
}

int skPolyline::PenWidthFor(std::uint8_t lineWidth, const ViewTransform& view)
{
    double w = lineWidth;
    if (view.outputMode != 3)
        w *= 5;
    // The additions follow the division, so they do not shrink with the scale. Width code 3 at
    // scale 5 gives 15 / 5 = 3 in mode 0, 5 in mode 1 and 7 in mode 2. The scale must not be zero.
    int width = platform::gdi::TruncToInt(w / view.scale);
    if (view.outputMode == 1)
        width += 2;
    else if (view.outputMode == 2)
        width += 4;
    return width;
}

std::uint8_t skPolyline::GetLineWidth() const { return m_lineWidth; }

void skPolyline::SetLineStyle(std::uint8_t style) { m_lineStyle = style; }

void skPolyline::SetLineWidth(std::uint8_t width) { m_lineWidth = width; }

platform::gdi::COLORREF skPolyline::GetEdgeColor() const { return m_lineColor; }

void skPolyline::SetLineEnds(const std::uint8_t* startStyle, bool setStartStyle, const float* startSize,
                             bool setStartSize, const std::uint8_t* endStyle, bool setEndStyle, const float* endSize,
                             bool setEndSize)
{
    // A value is taken only when its flag is set and its pointer is not null; a flag with a null
    // pointer leaves the field as it was.
    if (setStartStyle && startStyle)
        m_lineStartStyle = *startStyle;
    if (setStartSize && startSize)
        m_lineStartSize = *startSize;
    if (setEndStyle && endStyle)
        m_lineEndStyle = *endStyle;
    if (setEndSize && endSize)
        m_lineEndSize = *endSize;
}

// --- rectangles ---

bool skPolyline::GetRectangleSize(double* width, double* depth) const
{
    // The size test comes first, so point 4 exists when it is read. Closure is compared exactly,
    // without tolerance: a fifth point that is merely close to the first does not count.
    if (m_points.size() != 5 || m_points[4].x != m_points[0].x || m_points[4].y != m_points[0].y)
        return false;
    double a = 0, b = 0;
    if (!RectangleShape::SideLengths(m_points.data(), a, b))
        return false;
    // With either pointer null nothing is written, yet the result is still true, so a call with
    // nulls simply asks whether this is a rectangle.
    RectangleShape::WidthAndDepth(m_points.data(), a, b, width, depth);
    return true;
}

bool skPolyline::SetRectangleSize(double width, double depth)
{
    if (m_points.size() != 5 || m_points[4].x != m_points[0].x || m_points[4].y != m_points[0].y)
        return false;
    double a = 0, b = 0;
    if (!RectangleShape::SideLengths(m_points.data(), a, b))
        return false;
    // Resize leaves the fifth point equal to the first in both of its branches, so the shape still
    // passes the exact closure test next time.
    RectangleShape::Resize(m_points, a, b, width, depth);
    RecomputeBounds();
    return true;
}

// --- points ---

void skPolyline::CheckIndex(int index) const
{
    // On an empty polyline every index is refused, 0 included.
    if (index < 0 || index >= GetPointCount())
        throw CInvalidArgException();
}

skPoint skPolyline::GetPoint(int index) const
{
    CheckIndex(index);
    return m_points[std::size_t(index)];
}

int skPolyline::AddPoint(const skPoint& point)
{
    m_points.push_back(point);
    RecomputeBounds();
    return GetPointCount() - 1;
}

void skPolyline::InsertPoints(int index, const skPoint& point, int count)
{
    // An index equal to the point count is valid and appends. A count of 0 inserts nothing.
    if (index < 0 || index > GetPointCount() || count < 0)
        throw CInvalidArgException();
    m_points.insert(m_points.begin() + index, std::size_t(count), point);
    RecomputeBounds();
}

void skPolyline::RemovePoints(int index, int count)
{
    // Subtracting avoids the overflow that index + count could cause. With 5 points, index 3 and
    // count 2 pass, while index 6 is refused even with count 0, since 0 > -1.
    if (index < 0 || count < 0 || count > GetPointCount() - index)
        throw CInvalidArgException();
    m_points.erase(m_points.begin() + index, m_points.begin() + index + count);
    RecomputeBounds();
}

int skPolyline::GetMinPointCount() const { return 2; }

bool skPolyline::CanInsertVertex() const { return true; }

bool skPolyline::IsStraight() const
{
    // Written as i + 2 < size because size - 2 would wrap around for fewer than two points.
    for (std::size_t i = 0; i + 2 < m_points.size(); ++i) {
        double angle = 0;
        // A zero-length ray has no angle and does not break straightness.
        if (AngleAtVertex(m_points[i + 1], m_points[i + 2], m_points[i], angle, false)
            && std::fabs(angle - 180.0) > 1e-6)
            return false;
    }
    return true;
}

skPolyline* skPolyline::CopyRange(int first, int last)
{
    CheckIndex(first);
    CheckIndex(last);
    // Both indexes are checked before the allocation, so a throw leaks nothing. The result is a
    // plain skPolyline even when called on a derived object, and the caller owns it.
    auto* copy = new skPolyline(*this);
    // If last is before first, the range shrinks to the single point at first: 3 and 1 give point
    // 3 alone.
    copy->m_points.assign(m_points.begin() + first, m_points.begin() + std::max(first, last) + 1);
    copy->RecomputeBounds();
    m_finePattern = 0;
    return copy;
}

void skPolyline::Reverse()
{
    // Only the points turn round. The start style and size stay with index 0, so the marks swap
    // places on the plan, and the bounds can change although the points are the same.
    std::reverse(m_points.begin(), m_points.end());
    RecomputeBounds();
}

// --- measures, kinds and the rest ---

double skPolyline::GetLength() const
{
    double length = 0;
    // Fewer than two points give 0, and no edge back to the first point is counted. (0,0), (3,4),
    // (3,10) measures 5 + 6 = 11.
    for (std::size_t i = 1; i < m_points.size(); ++i)
        length += PointDistance(m_points[i - 1], m_points[i]);
    return length;
}

double skPolyline::DistanceTo(const skPoint& point) const
{
    // Declared outside the Read call because points is a reference that may refer to it and is
    // used until the end.
    std::vector<skPoint> scratch;
    const std::vector<skPoint>& points = m_points.Read(scratch);
    // Without a segment nothing is near.
    double nearest = points.size() < 2 ? HUGE_VAL : 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        double distance = 0;
        DistancePointToSegment(point, points[i - 1], points[i], distance);
        // The first segment replaces the starting 0, which would otherwise win every minimum.
        nearest = i == 1 ? distance : std::min(nearest, distance);
    }
    return nearest;
}

bool skPolyline::IsEditable() const
{
    if (!skPrimitive::IsEditable())
        return false;
    // Elements on layer 1 stay editable whatever the display switch says; on other layers, lines
    // that are not displayed cannot be edited.
    return m_layer == 1 || ModelServices::Document()->IsDisplayOn(IModelDocument::DisplayLines);
}

void skPolyline::GetDrawRect(skRect& out) const
{
    // LineBounds is not virtual, so a derived class that only overrides CalcBounds still gets the
    // box of the points and end marks here.
    out = LineBounds(nullptr);
}

std::int32_t skPolyline::GetShapeCode(int) const { return ModelKind::ShapeCodeOther; }

std::uint32_t skPolyline::GetKindMask() const { return ModelKind::MaskPolyline; }

std::uint32_t skPolyline::GetKindId() const { return ModelKind::IdPolyline; }

bool skPolyline::IsPlainPolyline() const { return true; }

QString skPolyline::GetTypeName() const { return QStringLiteral("polyline"); }
