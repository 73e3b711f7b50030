// The wire's state: construction, its number, its ends and how they follow
// the objects they are tied to.
#include "elements/wire/skWire.h"

#include "core/ModelKinds.h"
#include "core/ModelServices.h"
#include "core/persist/ClassWords.h"
#include "core/skPrimitiveList.h"
#include "elements/wire/IWireDocument.h"

#include <algorithm>
#include <cmath>

TESSARO_IMPLEMENT_SERIAL(skWire, skPolyline, VERSIONABLE_SCHEMA | 25)
TESSARO_REGISTER_CLASS_WORD("Wire", skWire)

namespace {

// The counter of a process without a document that keeps one (tools and tests).
std::int32_t g_fallbackNextNumber = 1;

// The tolerance absorbs rounding noise in plan coordinates. Two equal points also count as
// vertical, so a run of no length takes the vertical branch in the callers.
bool isVertical(const skPoint& a, const skPoint& b) { return std::abs(a.x - b.x) < 1e-6; }

} // namespace

// Draws a number and moves the counter on: with the counter at 7 the caller gets 7 and the
// document holds 8. A null document, or one that is no IWireDocument, fails the cast and the
// process-wide counter serves instead.
std::int32_t TakeNextWireNumber()
{
    if (auto* document = dynamic_cast<IWireDocument*>(ModelServices::Document())) {
        const std::int32_t number = document->GetNextWireNumber();
        document->SetNextWireNumber(number + 1);
        return number;
    }
    return g_fallbackNextNumber++;
}

void ResetWireNumbersForTests(std::int32_t next) { g_fallbackNextNumber = next; }

std::int32_t HighestWireNumber(const skPrimitiveList& list)
{
    // Starting from 0 gives an empty list the result 0, and a negative number cannot lower it.
    std::int32_t highest = 0;
    list.ForEach([&](skPrimitive* object) {
        if (const IWireLink* wire = WireLinks::AsWire(object))
            highest = std::max(highest, wire->GetWireNumber());
    });
    return highest;
}

skWire::skWire() = default;

// The polyline base starts without points here. BuildPath reads the type, sides and rectangles
// from the members, so it can run only in the body, once the initialisers have set them.
skWire::skWire(COLORREF lineColor, std::uint8_t lineWidth, std::uint8_t lineStyle, std::int32_t wireType,
               std::int32_t startSide, std::int32_t endSide, std::int32_t layer, std::int32_t group,
               const skPoint& start, const skPoint& end, const skRect& startRect, const skRect& endRect)
    : skPolyline(layer, lineStyle, lineWidth, lineColor, group), m_wireType(wireType), m_number(TakeNextWireNumber()),
      m_startSide(startSide), m_endSide(endSide), m_startRect(startRect), m_endRect(endRect), m_startPoint(start),
      m_endPoint(end)
{
    BuildPath(start, end);
}

// Nothing is routed here: even with type 1 the wire keeps the polyline's points until a later
// BuildPath replaces them.
skWire::skWire(const skPolyline& line, std::int32_t wireType)
    : skPolyline(line.m_layer, line.m_lineStyle, line.m_lineWidth, line.m_lineColor, line.Points(), line.m_group),
      m_wireType(wireType), m_number(TakeNextWireNumber())
{
    InitBendsFromPoints();
}

// Only the polyline part, the link base and the number come across. The radius stays 0, the
// rectangles and their flags keep their defaults, and the sides and bends are worked out from the
// points. The m_olderImageCopy mark makes LoadSaveOle write this object directly; without it the
// save would convert the copy again without end.
skWire::skWire(const skWire& wire, OlderImageCopy)
    : skPolyline(wire), IWireLink(wire), m_wireType(kFree), m_number(wire.m_number), m_olderImageCopy(true)
{
    InitBendsFromPoints();
}

// Each use of this constructor advances the wire counter, even for a short-lived copy. Code that
// needs the same number has to go through CopyKeepingNumber.
skWire::skWire(const skWire& other) : skWire(other, TakeNextWireNumber()) {}

// Copies field by field, so a new member of skWire has to be added here or copies silently lose
// it. m_olderImageCopy is left out on purpose of the list: a copy starts with it false.
skWire::skWire(const skWire& other, std::int32_t number)
    : skPolyline(other), IWireLink(other), m_wireType(other.m_wireType), m_radius(other.m_radius), m_number(number),
      m_bends(other.m_bends), m_startSide(other.m_startSide), m_endSide(other.m_endSide),
      m_startRect(other.m_startRect), m_endRect(other.m_endRect), m_startRectFlag(other.m_startRectFlag),
      m_endRectFlag(other.m_endRectFlag), m_startPoint(other.m_startPoint), m_endPoint(other.m_endPoint)
{
}

skWire::~skWire() = default;

// The clone is a new wire with its own number, so connection points that name the original do not
// name the clone.
skPrimitive* skWire::Clone() const { return new skWire(*this); }
skWire* skWire::CopyKeepingNumber() const { return new skWire(*this, m_number); }

std::vector<skPrimitive*> skWire::ConvertForOldFormat(int selector)
{
    if (selector == SaveFormatVersion18)
        return {new skPolyline(m_layer, m_lineStyle, m_lineWidth, m_lineColor, m_points, m_group)};
    // The copy is what the file keeps of this wire: the connection points name it by this number.
    return {new skWire(*this, OlderImageCopy{})};
}

std::uint32_t skWire::GetKindMask() const { return ModelKind::MaskWire; }
std::uint32_t skWire::GetKindId() const { return ModelKind::IdWire; }

bool skWire::IsEditable() const { return skPolyline::IsEditable() && ModelServices::Document() != nullptr; }

// --- path and bends ---

void skWire::BuildPath(const skPoint& start, const skPoint& end)
{
    // Replaces the points and bends as a whole and does not touch m_startPoint or m_endPoint.
    // Callers therefore set the type, sides, rectangles and recorded ends first.
    WirePath path = BuildWirePath(start, end, m_wireType, m_startSide, m_endSide, m_startRect, m_endRect);
    m_points = std::move(path.points);
    m_bends = std::move(path.bends);
    RecomputeBounds();
}

// Bends are appended, not replaced, so the wire must have none yet, as in the two constructors
// that call this. A second call would double the list.
void skWire::InitBendsFromPoints()
{
    if (m_points.empty())
        return;
    RecordEndsFromPoints();
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        const skPoint& a = m_points[i - 1];
        const skPoint& b = m_points[i];
        // Each segment is recorded by the coordinate at which it starts along its run. The path
        // (0,0), (10,0), (10,5) gives kind 1 with value 0 for the first segment, then kind 0 with
        // value 0 for the second.
        if (isVertical(a, b))
            AddBend(0, a.y);
        else
            AddBend(1, a.x);
    }
    // A single point has no segment to take a direction from, so both sides keep their defaults.
    if (m_points.size() < 2)
        return;
    const skPoint& first = m_points[0];
    const skPoint& second = m_points[1];
    // The x difference decides before y is looked at, so a slanted segment leaves sideways: (0,0)
    // to (3,9) gives Right. Two equal points fall through to Bottom.
    m_startSide = second.x > first.x   ? WireExitSide::Right
                  : second.x < first.x ? WireExitSide::Left
                  : second.y > first.y ? WireExitSide::Top
                                       : WireExitSide::Bottom;
    const skPoint& last = m_points.back();
    const skPoint& before = m_points[m_points.size() - 2];
    // The end's side is seen from the last point back towards the one before it, hence the
    // mirrored tests: a line arriving rightwards, from (0,0) to (10,0), gives Left.
    m_endSide = last.x < before.x   ? WireExitSide::Right
                : last.x > before.x ? WireExitSide::Left
                : last.y < before.y ? WireExitSide::Top
                                    : WireExitSide::Bottom;
}

void skWire::AddBend(std::int32_t kind, double value) { m_bends.push_back(skWireSub{kind, value}); }

void skWire::RecordEndsFromPoints()
{
    if (m_points.empty())
        return;
    m_startPoint = m_points.front();
    m_endPoint = m_points.back();
}

// --- ends ---

std::int32_t skWire::TurnSide(std::int32_t side, int flipX, int flipY, int rotation)
{
    using namespace WireExitSide;
    // The flips come before the rotation, and the order matters: Right with flipX and rotation 1
    // becomes Left and then Bottom, while turning first would give Top.
    if (flipX && (side == Right || side == Left))
        side = side == Right ? Left : Right;
    if (flipY && (side == Top || side == Bottom))
        side = side == Top ? Bottom : Top;
    // A quarter turn counter-clockwise, or clockwise.
    static constexpr std::int32_t kCounterClockwise[4] = {Left, Right, Top, Bottom};
    // Both tables are indexed by the side's own code, so they depend on the values of the
    // WireExitSide constants and must change with them.
    static constexpr std::int32_t kClockwise[4] = {Right, Left, Bottom, Top};
    // A side outside 0 to 3 would read past the tables; it is returned unturned.
    if (side >= 0 && side < 4) {
        if (rotation == 1)
            side = kCounterClockwise[side];
        else if (rotation == 3)
            side = kClockwise[side];
    }
    return side;
}

// The end to move is found by position, not by index: from must equal the recorded end exactly,
// with no tolerance. When both ends lie on from, both move; when neither does, the wire is left
// alone.
void skWire::MoveEndPoint(const skRect* connectionRect, int flipX, int flipY, int rotation, const skPoint& from,
                          const skPoint& to)
{
    auto moveEnd = [&](skPoint& recorded, skRect& rect, std::int32_t& flag, std::int32_t& side, bool first) {
        if (recorded.x != from.x || recorded.y != from.y)
            return false;
        // The recorded end has to follow along with the point, because the next call compares its
        // from with it and the rebuild below starts from it.
        recorded = to;
        if (!m_points.empty())
            (first ? m_points.front() : m_points.back()) = to;
        if (connectionRect) {
            rect = *connectionRect;
            flag = 1;
        } else {
            flag = 0;
        }
        side = TurnSide(side, flipX, flipY, rotation);
        return true;
    };
    const bool startMoved = moveEnd(m_startPoint, m_startRect, m_startRectFlag, m_startSide, true);
    // Both ends are tried before the test below. Joining the two calls with || would skip the end
    // whenever the start had moved.
    const bool endMoved = moveEnd(m_endPoint, m_endRect, m_endRectFlag, m_endSide, false);
    if (startMoved || endMoved)
        BuildPath(m_startPoint, m_endPoint);
}

// Ties one end anew and rebuilds the path up to the opposite end's present point. The side,
// rectangle and recorded end are set before BuildPath, which reads the first two.
void skWire::SetPointAtEx(int index, const skPoint& point, skPrimitive* target)
{
    if (m_points.empty())
        return;
    auto tie = [&](skRect& rect, std::int32_t& flag) {
        if (target) {
            rect = target->m_bounds;
            flag = 1;
        } else {
            // An untied end gives up the former object's rectangle, so the routing no longer
            // receives it.
            rect = skRect();
            flag = 0;
        }
    };
    if (index != 0) {
        m_endSide = ClassifyWireExitSideAt(target, point, m_points.front());
        tie(m_endRect, m_endRectFlag);
        m_endPoint = point;
        BuildPath(m_points.front(), point);
    } else {
        m_startSide = ClassifyWireExitSide(target, &point);
        tie(m_startRect, m_startRectFlag);
        m_startPoint = point;
        BuildPath(point, m_points.back());
    }
}

void skWire::SetPointAt(int index, const skPoint& point)
{
    CheckIndex(index);
    const std::size_t i = std::size_t(index);
    const std::size_t last = m_points.size() - 1;
    if (m_wireType == kFree) {
        m_points[i] = point;
    } else {
        // The neighbour of an end keeps the end's run axis-parallel.
        auto follow = [&](const skPoint& end, skPoint& neighbour) {
            // The old end tells the direction of the run, so this has to happen before the point
            // itself is overwritten. With (0,0), (10,0), (10,5), moving the start to (0,2) shifts
            // the neighbour to (10,2) and leaves the last point alone.
            if (isVertical(end, neighbour))
                neighbour.x = point.x;
            else
                neighbour.y = point.y;
        };
        if (i == 0 && last > 0) {
            follow(m_points[0], m_points[1]);
        } else if (i == last && last > 0) {
            follow(m_points[last], m_points[last - 1]);
        } else if (i > 0 && i < last) {
            // The run into the point keeps its direction; the run out of it follows.
            skPoint& next = m_points[i + 1];
            if (isVertical(m_points[i - 1], m_points[i]))
                next.y = point.y;
            else
                next.x = point.x;
        }
        m_points[i] = point;
        // Needed for either end: in a path of two points the neighbour is the opposite end, and
        // following the move has shifted it too.
        RecordEndsFromPoints();
    }
    // Four or more points on one straight line shrink to the two ends; a path of three keeps its
    // middle point. The braces copy both ends before the vector is overwritten.
    if (m_points.size() > 3 && IsStraight())
        m_points = {m_points.front(), m_points.back()};
    RecomputeBounds();
}

// True as soon as one live object holds a control point linked to this number, whichever end it
// sits on. Without a document or a list the answer is false.
bool skWire::IsEndConnected() const
{
    const IModelDocument* document = ModelServices::Document();
    const skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
    if (!list)
        return false;
    bool connected = false;
    list->ForEach([&](skPrimitive* object) {
        // The callback cannot end the walk, so the flag spares the remaining objects the link test
        // once one was found.
        if (!connected && object != this && list->IsLive(object) && object->HasControlPointLinkedTo(m_number))
            connected = true;
    });
    return connected;
}

skPoint skWire::GetWirePoint(int index) const
{
    CheckIndex(index);
    return m_points[std::size_t(index)];
}

void skWire::ApplyWireChange(const skWireChange& change)
{
    if (change.setLineStyle)
        m_lineStyle = change.lineStyle;
    if (change.setLineWidth)
        m_lineWidth = change.lineWidth;
    if (change.setColor)
        m_lineColor = COLORREF(change.color);
    if (change.setWireType)
        m_wireType = change.wireType;
    if (change.setRadius)
        m_radius = change.radius;
    // The path is rebuilt from its two ends whatever was changed, and after the type is set, since
    // the routing depends on it. The radius plays no part in the path; drawing reads it.
    if (!m_points.empty())
        BuildPath(m_points.front(), m_points.back());
}
