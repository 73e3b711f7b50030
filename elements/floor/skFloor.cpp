// The floor's state: construction and copies, default names, attribute
// records, the geometry handed to the shape, kinds, face colours and the
// offset copy.
#include "elements/floor/skFloor.h"

#include "core/persist/ClassWords.h"
#include "core/geometry/Geometry2D.h"
#include "elements/floor/DefaultAreaNames.h"
#include "elements/floor/FloorTotals.h"
#include "elements/floor/IFloorDocument.h"
#include "elements/floor/skFloorAttr.h"
#include "elements/slope/skRectangle.h"
#include "elements/slope/skShapeAttr.h"
#include "platform/ui/Strings.h"

#include <cmath>
#include <numbers>

TESSARO_IMPLEMENT_SERIAL(skFloor, skPolygon, VERSIONABLE_SCHEMA | 25)
TESSARO_REGISTER_CLASS_WORD("Floor", skFloor)

namespace {

constexpr unsigned kLabelFaceString = 37103;
constexpr std::uint8_t kFloorLineWidth = 1;

// Label font attribute bits.
constexpr std::int32_t kItalic = 1;
// The bits combine: bold and italic together are 3.
constexpr std::int32_t kBold = 2;
constexpr std::int32_t kUnderline = 4;

} // namespace

// Bypasses FinishConstruction, so it neither uses up a number of the floor-name counter nor loads
// the label font.
skFloor::skFloor() = default;

skFloor::skFloor(const Attrs& attrs)
    : skPolygon(attrs.group, attrs.lineColor, kFloorLineWidth, 0, attrs.hatchStyle, 0, attrs.hatchColor, attrs.layer)
{
    FinishConstruction(attrs);
}

// The outline comes along with the polygon copy; only the line style and width are then forced to
// the floor's own.
skFloor::skFloor(const skPolygon& input, const Values& values) : skPolygon(input)
{
    m_lineStyle = 0;
    m_lineWidth = kFloorLineWidth;
    FinishConstruction(values);
}

// Takes the drawing properties of `input` but not its points, since the outline belongs to the
// cloned shape. Height and thickness are zeroed after FinishConstruction, which would otherwise
// put those of `values` back.
skFloor::skFloor(const skPolygon& input, const skShape& shape, const Values& values)
    : skPolygon(input.m_group, input.m_lineColor, kFloorLineWidth, 0, input.m_hatchStyle, input.m_hatchWidth,
                input.m_hatchColor, input.m_layer)
{
    FinishConstruction(values);
    m_height = 0.0;
    m_thickness = 0.0;
    m_shape.reset(shape.Clone());
}

// The values go in first, because an empty first name is what asks for a default one. Taking that
// name advances the document's counter, so this must run once per new floor.
void skFloor::FinishConstruction(const Values& values)
{
    ApplyValues(values);
    if (m_name1.isEmpty())
        m_name1 = NextDefaultFloorName();
    SetDefaultLabelFont();
}

void skFloor::ApplyValues(const Values& values)
{
    m_name1 = values.name1;
    m_name2 = values.name2;
    m_nameDisplay = values.nameDisplay;
    m_colorUpper = values.colorUpper;
    m_colorLower = values.colorLower;
    m_height = values.height;
    m_thickness = values.thickness;
}

// The shape is cloned so that each floor owns its own and a change to one leaves the other alone.
// The name is copied as it is, without taking a new number from the counter.
skFloor::skFloor(const skFloor& other)
    : skPolygon(other), IFloorLevelSource(), m_labelCorners(other.m_labelCorners), m_name1(other.m_name1),
      m_name2(other.m_name2), m_seats(other.m_seats), m_height(other.m_height), m_thickness(other.m_thickness),
      m_colorUpper(other.m_colorUpper), m_colorLower(other.m_colorLower), m_upperSlab(other.m_upperSlab),
      m_lowerSlab(other.m_lowerSlab), m_shape(other.m_shape ? other.m_shape->Clone() : nullptr),
      m_nameDisplay(other.m_nameDisplay), m_labelPos(other.m_labelPos), m_fontSize(other.m_fontSize),
      m_fontAttr(other.m_fontAttr), m_fontAngle(other.m_fontAngle), m_fontColor(other.m_fontColor),
      m_labelSelected(other.m_labelSelected)
{
    SetLabelFontName(other.m_fontName);
}

skFloor::~skFloor() = default;

skPrimitive* skFloor::Clone() const { return new skFloor(*this); }

void skFloor::SetLabelFontName(const QString& face) { m_fontName = face; }

void skFloor::SetDefaultLabelFont()
{
    SetLabelFontName(platform::ui::LoadString(kLabelFaceString));
    m_fontSize = 3.0;
    m_fontAttr = 0;
    m_fontColor = 0;
    m_fontAngle = 0.0;
}

// Lends the shape's corners to m_points for the lifetime of this object, so that code working on
// polygon points can serve a floor with a shape. Two of these must not overlap on one floor: the
// end of the inner one would empty the points the outer one still needs.
skFloor::ShapeOutline::ShapeOutline(skFloor& floor) : m_floor(floor)
{
    if (m_floor.m_shape)
        m_floor.m_shape->GetCorners(m_floor.m_points);
}

// Without a shape m_points is the floor's real outline and has to stay.
skFloor::ShapeOutline::~ShapeOutline()
{
    if (m_floor.m_shape)
        m_floor.m_points.clear();
}

// --- attribute records ---

bool skFloor::AcceptsAttr(const skPrimitiveAttr* attr) const { return dynamic_cast<const skFloorAttr*>(attr); }

// The caller owns the returned record, which in turn holds the shape's record, or null for a plain
// polygon floor. The seats flag is raised here because GetAttrValues copies values only and
// touches no validity flag.
skPrimitiveAttr* skFloor::CreateAttr() const
{
    auto* attr = new skFloorAttr(m_shape ? m_shape->CreateAttr() : nullptr);
    GetAttrValues(*attr);
    attr->m_seatsValid = 1;
    return attr;
}

void skFloor::GetAttrValues(skFloorAttr& attr) const
{
    attr.m_lineStyle = m_lineStyle;
    attr.m_lineWidth = m_lineWidth;
    attr.m_lineColor = std::int32_t(m_lineColor);
    attr.m_hatchStyle = m_hatchStyle;
    attr.m_hatchWidth = m_hatchWidth;
    attr.m_hatchColor = std::int32_t(m_hatchColor);
    attr.m_name1 = m_name1;
    attr.m_name2 = m_name2;
    attr.m_seats = m_seats;
    attr.m_height = m_height;
    attr.m_thickness = m_thickness;
    attr.m_colorUpper = m_colorUpper;
    attr.m_colorLower = m_colorLower;
    attr.m_nameDisplay = m_nameDisplay;
    attr.m_fontName = m_fontName;
    attr.m_fontSize = m_fontSize;
    attr.m_fontColor = m_fontColor;
    attr.m_fontAngle = m_fontAngle;
    // The font bits are split into separate 0 or 1 fields, which SetAttrValues packs again: an
    // m_fontAttr of 3 gives bold 1, italic 1 and underline 0.
    attr.m_bold = (m_fontAttr & kBold) ? 1 : 0;
    attr.m_italic = (m_fontAttr & kItalic) ? 1 : 0;
    attr.m_underline = (m_fontAttr & kUnderline) ? 1 : 0;
}

// Only flagged values are taken over, so a record confirmed for several floors can leave their
// differing values alone.
void skFloor::SetAttrValues(const skFloorAttr& a)
{
    if (a.m_lineStyleValid)
        m_lineStyle = a.m_lineStyle;
    if (a.m_lineWidthValid)
        m_lineWidth = a.m_lineWidth;
    if (a.m_lineColorValid)
        m_lineColor = COLORREF(a.m_lineColor);
    if (a.m_hatchStyleValid)
        m_hatchStyle = a.m_hatchStyle;
    if (a.m_hatchWidthValid)
        m_hatchWidth = a.m_hatchWidth;
    if (a.m_hatchColorValid)
        m_hatchColor = COLORREF(a.m_hatchColor);
    if (a.m_name1Valid)
        m_name1 = a.m_name1;
    if (a.m_name2Valid)
        m_name2 = a.m_name2;
    if (a.m_seatsValid)
        m_seats = a.m_seats;
    if (a.m_heightValid)
        m_height = a.m_height;
    if (a.m_thicknessValid)
        m_thickness = a.m_thickness;
    if (a.m_colorUpperValid)
        m_colorUpper = a.m_colorUpper;
    if (a.m_colorLowerValid)
        m_colorLower = a.m_colorLower;
    if (a.m_nameDisplayValid)
        m_nameDisplay = a.m_nameDisplay;
    // The one font flag covers the whole group and the name display too, even if
    // m_nameDisplayValid is clear. Whoever raises it must therefore have filled in m_nameDisplay.
    // The bits are distinct, so adding them equals combining them: bold and underline give 2 + 4 =
    // 6.
    if (a.m_fontValid) {
        m_nameDisplay = a.m_nameDisplay;
        SetLabelFontName(a.m_fontName);
        m_fontSize = a.m_fontSize;
        m_fontAngle = a.m_fontAngle;
        m_fontColor = a.m_fontColor;
        m_fontAttr = (a.m_bold ? kBold : 0) + (a.m_italic ? kItalic : 0) + (a.m_underline ? kUnderline : 0);
    }
}

// A record of another type, or null, is refused before anything changes. The shape's part is
// applied only when both the floor and the record have one.
bool skFloor::ApplyAttr(const skPrimitiveAttr* attr)
{
    const auto* record = dynamic_cast<const skFloorAttr*>(attr);
    if (!record)
        return false;
    SetAttrValues(*record);
    if (m_shape && record->m_shape)
        m_shape->ApplyAttr(record->m_shape.get());
    return true;
}

// --- bounds, measures and geometry ---

void skFloor::CalcBounds(skRect& out, const skMatrix2D* matrix)
{
    if (m_shape)
        m_shape->CalcBounds(out, matrix);
    else
        skPolygon::CalcBounds(out, matrix);
}

// Here and in the neighbouring methods the shape answers when there is one, because m_points is
// then filled only while a ShapeOutline lives.
double skFloor::GetArea() const { return m_shape ? m_shape->GetArea() : skPolygon::GetArea(); }

double skFloor::GetLength() const { return m_shape ? m_shape->GetLength() : skPolygon::GetLength(); }

skPoint skFloor::GetPoint(int index) const { return m_shape ? m_shape->GetCorner(index) : skPolygon::GetPoint(index); }

void skFloor::SetPointAt(int index, const skPoint& point)
{
    if (!m_shape) {
        skPolygon::SetPointAt(index, point);
        return;
    }
    // The floor keeps its bounds apart from the shape, so they have to be renewed after the shape
    // changes.
    m_shape->MoveHandle(index, point);
    RecomputeBounds();
}

// Defines one forwarding method for each entry of the operation list. `params` and `args` arrive
// with their parentheses, so an operation added to the list must exist under the same name, taking
// the same arguments, in both skPolygon and the shape class.
#define TESSARO_FLOOR_OP(name, params, args)                                                           \
    void skFloor::name params                                                                          \
    {                                                                                                  \
        if (!m_shape) {                                                                                \
            skPolygon::name args;                                                                      \
            return;                                                                                    \
        }                                                                                              \
        m_shape->name args;                                                                            \
        RecomputeBounds();                                                                             \
    }
TESSARO_SHAPE_GEOMETRY_OPS(TESSARO_FLOOR_OP)
#undef TESSARO_FLOOR_OP

bool skFloor::GetRectangleSize(double* width, double* depth) const
{
    if (!m_shape)
        return skPolygon::GetRectangleSize(width, depth);
    // With a shape the size is written whether or not it is a rectangle; the return value alone
    // tells which. Either pointer may be null.
    const skPoint size = m_shape->GetSize();
    if (width)
        *width = size.x;
    if (depth)
        *depth = size.y;
    return m_shape->IsRectangle();
}

bool skFloor::SetRectangleSize(double width, double depth)
{
    if (!m_shape)
        return skPolygon::SetRectangleSize(width, depth);
    // Unlike GetRectangleSize, this reports true for any kind of shape.
    m_shape->SetSize(width, depth);
    RecomputeBounds();
    return true;
}

// --- kinds, locks, selection and faces ---

std::uint32_t skFloor::GetKindMask() const { return ModelKind::MaskFloor; }

std::uint32_t skFloor::GetKindId() const { return ModelKind::IdFloor; }

bool skFloor::IsPlainPolyline() const { return false; }

QString skFloor::GetTypeName() const { return QStringLiteral("floor"); }

bool skFloor::IsEditable() const
{
    if (!ModelServices::Document() || !skPrimitive::IsEditable())
        return false;
    // The cast gives null for a document without floor locks, and such a floor counts as unlocked.
    // Having no document at all makes it not editable, as tested above.
    const auto* document = dynamic_cast<const IFloorDocument*>(ModelServices::Document());
    return !document || !document->IsFloorLocked();
}

void skFloor::Deselect()
{
    // Other status bits stay set. The label's selection is kept in a field of its own and needs
    // clearing separately.
    m_status &= ~(StatusSelected | StatusPrimary);
    m_labelSelected = 0;
}

void skFloor::SetFaceColor(const skFacePick& pick)
{
    // Only a floor without a shape has a lower face of its own. A pick that is not the lower slab
    // falls to the upper colour, so GetFaceColor has to use the same test to read back what was
    // set here.
    if (!m_shape && pick.engineObject == m_lowerSlab)
        m_colorLower = pick.colorIndex;
    else
        m_colorUpper = pick.colorIndex;
}

std::int32_t skFloor::GetFaceColor(std::int32_t engineObject) const
{
    return !m_shape && engineObject == m_lowerSlab ? m_colorLower : m_colorUpper;
}

// --- offset copies ---

void skFloor::OffsetSegment(skPoint out[2], double x1, double y1, double x2, double y2, double angle,
                            double distance) const
{
    // The unmoved ends are stored first, so an edge of no length, from two equal corners, returns
    // them as they are and never reaches the division.
    out[0] = skPoint(x1, y1);
    out[1] = skPoint(x2, y2);
    skPoint u(x2 - x1, y2 - y1);
    const double length = std::hypot(u.x, u.y);
    if (length == 0.0)
        return;
    u = skPoint(u.x / length, u.y / length);
    // Turns the unit direction by `angle` degrees and stretches it to `distance`. For the edge
    // (0,0) to (1000,0) with -90 and 100, the direction (1,0) becomes (0,-1), the shift is
    // (0,-100) and the edge ends up from (0,-100) to (1000,-100).
    const double a = angle * std::numbers::pi / 180.0;
    const skPoint shift((u.x * std::cos(a) - u.y * std::sin(a)) * distance,
                        (u.x * std::sin(a) + u.y * std::cos(a)) * distance);
    for (int i = 0; i < 2; ++i)
        out[i] = skPoint(out[i].x + shift.x, out[i].y + shift.y);
}

// `distance` is the growth across the whole floor, so each side moves by half of it. The caller
// owns the copy, which is null without a document.
skFloor* skFloor::CopyOffset(double distance)
{
    if (!ModelServices::Document())
        return nullptr;
    auto* copy = static_cast<skFloor*>(Clone());
    if (m_shape) {
        // Only a rectangle is resized; a copy with another kind of shape is returned at its
        // original size.
        if (auto* rectangle = dynamic_cast<skRectangle*>(copy->m_shape.get())) {
            rectangle->Inflate(distance / 2.0, distance / 2.0);
            copy->RecomputeBounds();
        }
        return copy;
    }
    const std::size_t n = m_points.size();
    // Two points or fewer enclose no area and have no outward side, so the copy stays unchanged.
    if (n <= 2)
        return copy;
    // Outward is right of the edges of a counter-clockwise outline and left of
    // a clockwise one. The outline keeps its order, so that edge i of the copy
    // lies beside edge i of this floor (a room's wall links go by edge).
    const double angle = skPolygon::GetArea() >= 0 ? -90.0 : 90.0;
    // Each edge is shifted on its own before any corner is set, because a corner needs the shifted
    // edges on both sides of it. The modulo closes the outline: with four points, edge 3 runs from
    // point 3 to point 0.
    std::vector<std::array<skPoint, 2>> moved(n);
    for (std::size_t i = 0; i < n; ++i) {
        const skPoint& a = m_points[i];
        const skPoint& b = m_points[(i + 1) % n];
        OffsetSegment(moved[i].data(), a.x, a.y, b.x, b.y, angle, distance / 2.0);
    }
    // Corner i is where the shifted edges i - 1 and i cross. Adding n first keeps the unsigned
    // index from wrapping below zero: for i = 0 and n = 4 it gives 3. For a counter-clockwise
    // square from (0,0) to (1000,1000) and a distance of 100, edge 3 moves to x = -50 and edge 0
    // to y = -50, so corner 0 becomes (-50,-50).
    for (std::size_t i = 0; i < n; ++i) {
        const auto& before = moved[(i + n - 1) % n];
        const auto& after = moved[i];
        skPoint vertex;
        // Parallel lines have no single crossing. Where the two edges continue in one line, the
        // end of the first and the start of the second were shifted alike, so that common point is
        // the corner.
        if (IntersectLines(before[0], before[1], after[0], after[1], vertex) & kLinesParallel)
            vertex = before[1];
        copy->m_points[i] = vertex;
    }
    copy->RecomputeBounds();
    return copy;
}

// --- the floor list table ---

void skFloor::ComputeTableTotals(FloorTableRow& row) const
{
    // Without an application, a document or a list the row keeps what it held.
    const IModelDocument* document = ModelServices::Application() ? ModelServices::Document() : nullptr;
    const skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
    if (!list)
        return;
    // Summing starts from zero in a separate row, so repeated calls do not add up. The floor area
    // is carried over because the finished sums replace the caller's whole row.
    FloorTableRow sums;
    sums.floorArea = row.floorArea;
    // Objects whose centre lies outside the floor's box are passed over before anything else.
    const skRect box = PointBox(0.1);
    list->ForEach([&](skPrimitive* object) {
        const skPoint centre = object->m_bounds.Center();
        if (!box.Contains(centre) || !list->IsLive(object))
            return;
        // The centre decides for the whole part: one that reaches over the floor's edge adds its
        // full amounts or nothing. The box lets through centres that lie outside an outline which
        // does not fill it, hence the second test against the outline itself.
        auto* part = dynamic_cast<IFloorTotalsPart*>(object);
        if (!part || !part->IsCountedInTotal() || !ContainsPoint(centre, 0.1))
            return;
        sums.solidArea += part->GetSolidArea();
        sums.movableArea += part->GetMovableArea();
        sums.workArea += part->GetWorkArea();
        sums.storageAmount += part->GetStorageSize();
        sums.storageLitres += part->GetStorageSizeLiter();
    });
    row = sums;
}
