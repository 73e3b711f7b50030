// The walk-through track: a polyline whose vertices carry cameras; its vertices and the moves
// of the whole track.
#include "elements/track/skTrack.h"

#include "core/ModelKinds.h"
#include "core/persist/ClassWords.h"
#include "elements/track/TrackGeometry.h"

#include <cmath>

// A number below kSchemaWithName would leave the name, which Serialize writes in any case, unread
// on loading.
TESSARO_IMPLEMENT_SERIAL(skTrack, skPolyline, VERSIONABLE_SCHEMA | 28)
TESSARO_REGISTER_CLASS_WORD("Track", skTrack)

using namespace trackgeometry;

// The result lies above -180 and up to 180. The arctangent of the slope covers only the right half
// plane, so a target to the left is shifted by half a turn: from (0, 0) to (-1, -1) the slope
// gives 45 and the result is -135; to (-1, 1) it gives -45 and the result is 135. A dx under 1e-6
// counts as vertical, which keeps the division away from zero.
std::optional<double> HeadingBetween(const skPoint& a, const skPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (std::abs(dx) < 1e-6) {
        if (std::abs(dy) < 1e-6)
            return std::nullopt;
        return dy > 0 ? 90.0 : -90.0;
    }
    if (std::abs(dy) < 1e-6)
        return a.x < b.x ? 0.0 : 180.0;
    const double f = std::atan(dy / dx) / kDegree;
    if (b.x < a.x)
        return b.y < a.y ? f - 180.0 : f + 180.0;
    return f;
}

skTrack::skTrack() = default;

skTrack::skTrack(const skPolyline& input) : skPolyline(input)
{
    RebuildViewPoints();
}

skTrack::skTrack(const skTrack& other) : skPolyline(other), Name(other.Name)
{
    ViewPoints.CopyFrom(other.ViewPoints);
    if (other.ViewCone)
        ViewCone = std::make_unique<skPolygon>(*other.ViewCone);
    if (other.PreviousViewCone)
        PreviousViewCone = std::make_unique<skPolygon>(*other.PreviousViewCone);
}

skTrack::~skTrack() = default;

skPrimitive* skTrack::Clone() const { return new skTrack(*this); }
std::vector<skPrimitive*> skTrack::ConvertForOldFormat(int) { return {}; }

std::uint32_t skTrack::GetKindMask() const { return ModelKind::MaskTrack; }
std::uint32_t skTrack::GetKindId() const { return ModelKind::IdTrack; }
bool skTrack::IsPlainPolyline() const { return false; }
void skTrack::ExportDxf(CDxfFile&, const skMatrix2D&) {}
void skTrack::WriteCbsSection(CFile&) {}

// --- vertices ------------------------------------------------------------------------------

void skTrack::SetPointAt(int index, const skPoint& point)
{
    CheckIndex(index);
    // The camera before the vertex turns by as much as its segment does, so a heading set off the
    // segment keeps its offset: when the segment swings from 0 to 90 degrees, a camera at 10 goes
    // to 100. This must precede the base call, which overwrites the old point that the first angle
    // needs.
    if (index > 0 && index - 1 < ViewPoints.GetSize()) {
        const skPoint& previous = m_points[std::size_t(index - 1)];
        const double before = segmentAngle(minus(previous, m_points[std::size_t(index)]));
        const double after = segmentAngle(minus(previous, point));
        sk3DViewPoint& camera = ViewPoints.GetAt(index - 1);
        SetHeading(camera, std::atan2(camera.Direction[1], camera.Direction[0]) + (after - before) * kDegree);
    }
    skPolyline::SetPointAt(index, point);
    if (index < ViewPoints.GetSize()) {
        ViewPoints.GetAt(index).Eye[0] = point.x;
        ViewPoints.GetAt(index).Eye[1] = point.y;
    }
    UpdateViewCone();
}

int skTrack::AddPoint(const skPoint& point)
{
    const int index = skPolyline::AddPoint(point);
    double heading = 0, distance = 0;
    GeometryOf(index, heading, distance);
    if (m_points.size() < 2)
        distance = kLoneDistance;
    ViewPoints.Add(MakeViewPoint(point.x, point.y, heading * kDegree, distance));
    // The former last camera looked along the segment behind it; now that a segment starts at its
    // vertex, it is rebuilt to follow that one.
    if (index > 0 && index - 1 < ViewPoints.GetSize())
        RebuildViewPoint(index - 1);
    return index;
}

void skTrack::InsertPoints(int index, const skPoint& point, int count)
{
    if (count < 1 || index < 0 || index > int(m_points.size()))
        return;
    if (index == int(m_points.size())) {
        for (int i = 0; i < count; ++i)
            AddPoint(point);
        return;
    }
    skPolyline::InsertPoints(index, point, count);
    // The new cameras aim at vertex index + count, which stood at index before, and not at one
    // another: two points inserted at 1 become vertices 1 and 2, and both cameras look at vertex
    // 3.
    for (int i = 0; i < count; ++i)
        ViewPoints.InsertAt(index + i, MakeSegmentViewPoint(index + i, index + count));
    if (index > 0)
        RebuildViewPoint(index - 1);
}

void skTrack::RemovePoints(int index, int count)
{
    skPolyline::RemovePoints(index, count);
    // Each removal moves the later cameras down, so the same index is removed again.
    for (int i = 0; i < count && index < ViewPoints.GetSize(); ++i)
        ViewPoints.RemoveAt(index);
    if (m_activeHandle >= index && m_activeHandle < index + count) {
        // The cone is kept here so that GetDrawRect still covers the area it occupied.
        PreviousViewCone = std::move(ViewCone);
        m_activeHandle = -1;
    }
    RebuildEachViewPoint();
}

void skTrack::MoveActiveHandle(const skPoint& point)
{
    if (m_activeHandle < 0 || m_activeHandle >= ViewPoints.GetSize())
        return;
    const skPoint apex = GetPoint(m_activeHandle);
    SetHeading(ViewPoints.GetAt(m_activeHandle), HeadingBetween(apex, point).value_or(0.0) * kDegree);
    UpdateViewCone();
}

// --- whole-track transforms ----------------------------------------------------------------

void skTrack::MirrorHeadings(double lineRadians)
{
    // A heading h mirrored across a line at angle l becomes 2l - h: 30 degrees across a line at 90
    // gives 150.
    for (const auto& camera : ViewPoints)
        SetHeading(*camera, 2 * lineRadians - std::atan2(camera->Direction[1], camera->Direction[0]));
}

void skTrack::RebuildEachViewPoint()
{
    for (int i = 0; i < ViewPoints.GetSize() && i < int(m_points.size()); ++i)
        RebuildViewPoint(i);
}

void skTrack::ApplyMap(const PlanMap& map)
{
    // The points are mapped first, because the camera steps below work from the new vertices.
    skPolyline::ApplyMap(map);
    // ScaleAtEx has come back as ScaleAt, cameras and all.
    if (map.slot == 108)
        return;
    // Moves, turns and mirrors keep the segment lengths, so camera distances stay valid and
    // headings set by hand are carried along. The rebuilding cases take the headings from the
    // segments instead.
    switch (map.kind) {
    case PlanMap::Offset:
        break;
    case PlanMap::Rotation:
        TurnHeadings(map.turn);
        break;
    case PlanMap::MirrorLine:
        // The line a x + b y + c = 0 runs along (b, -a).
        MirrorHeadings(map.slot == 89 ? std::atan2(-map.a, map.b)
                                      : std::atan2(map.to.y - map.from.y, map.to.x - map.from.x));
        break;
    case PlanMap::Matrix:
        RebuildEachViewPoint();
        return;
    default:
        // Reflections and axis mirrors, scales and the division.
        if (map.slot != 118 && std::abs(map.factors.x) == 1.0 && std::abs(map.factors.y) == 1.0) {
            // A reflection: the cameras turn with the track.
            for (const auto& camera : ViewPoints) {
                // The factors are 1 or -1 here, so the direction keeps its length: (-1, 1) turns
                // (0.6, 0.8) into (-0.6, 0.8).
                camera->Direction[0] *= map.factors.x;
                camera->Direction[1] *= map.factors.y;
            }
            break;
        }
        RebuildEachViewPoint();
        return;
    }
    SyncViewPointPositions();
}

skTrackIDArray* ITrackDocument::OpenTrackIDs()
{
    // Casting a null document gives null too, so one test covers both no document and one without
    // a track list.
    auto* document = dynamic_cast<ITrackDocument*>(ModelServices::Document());
    return document ? &document->GetTrackIDs() : nullptr;
}
