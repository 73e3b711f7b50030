// The walk-through track: a camera per vertex that every edit keeps on its vertex, its stored
// forms and the document's list of tracks.
#include "View3DFixture.h"

#include "support/ArchiveBytes.h"
#include "support/HostileNumbers.h"

#include "platform/classlib/Exceptions.h"
#include "platform/gdi/RecordingDC.h"

#include <cmath>
#include <numbers>
#include <string_view>

namespace {

using view3dtest::View3DTest;

// Gives the camera's plan heading in degrees, counter-clockwise from +x, in atan2's range of -180
// to 180. Height is ignored, and a zero direction reads as 0, so a result of 0 alone does not
// prove that the camera looks along x.
double heading(const sk3DViewPoint& camera)
{
    return std::atan2(camera.Direction[1], camera.Direction[0]) * 180 / std::numbers::pi;
}

// The cameras are made while the track is built from this temporary polyline. Tests therefore get
// a track that already has one camera per vertex and make no separate call to create them.
std::unique_ptr<skTrack> track(std::vector<skPoint> points)
{
    skPolyline input(0, 0, 1, 0x0000FF, points);
    return std::make_unique<skTrack>(input);
}

class TrackTest : public View3DTest
{
};

// A camera is expected to look along the segment that starts at its vertex, from a distance of
// half that segment: 1000 / 2 = 500, then 2000 / 2 = 1000. The last vertex starts no segment, so
// its camera repeats the heading and distance of the segment that ends there.
TEST_F(TrackTest, CamerasFromTheGeometry)
{
    const auto t = track({{0, 0}, {1000, 0}, {1000, 2000}});
    ASSERT_EQ(t->ViewPoints.GetSize(), 3);
    const double headings[] = {0, 90, 90}, distances[] = {500, 1000, 1000};
    for (int i = 0; i < 3; ++i) {
        const sk3DViewPoint& c = t->ViewPoints.GetAt(i);
        EXPECT_NEAR(heading(c), headings[i], 1e-9) << i;
        EXPECT_DOUBLE_EQ(c.Distance, distances[i]) << i;
        EXPECT_EQ(c.Eye[2], 1500.0);
        EXPECT_EQ(c.ViewAngle, 80.0);
        EXPECT_EQ(c.Eye[0], t->GetPoint(i).x);
    }
    // Two equal vertices give a segment without length or direction. The heading must still be a
    // usable 0, and the first camera gets a distance of 6000 instead of half of nothing, while the
    // last one gets 0.
    const auto same = track({{5, 5}, {5, 5}});
    EXPECT_EQ(heading(same->ViewPoints.GetAt(0)), 0.0);
    EXPECT_EQ(same->ViewPoints.GetAt(0).Distance, 6000.0);
    EXPECT_EQ(same->ViewPoints.GetAt(1).Distance, 0.0);
}

// Moving a vertex must add the segment's turn to the previous camera's heading, not reset the
// heading to the segment. Segment 1 goes from 90 degrees to the heading of (2000, 2000), which is
// 45, a turn of -45. The camera at 100 degrees therefore ends at 55, still ten degrees off its
// segment.
TEST_F(TrackTest, MovingAVertexTurnsThePreviousCameraByTheSegmentsTurn)
{
    auto t = track({{0, 0}, {1000, 0}, {1000, 2000}});
    // The user had turned camera 1 ten degrees off its segment.
    sk3DViewPoint& c1 = t->ViewPoints.GetAt(1);
    // A unit vector at 100 degrees, written straight into the track's own camera. The checks after
    // the move fetch the cameras again instead of using this reference.
    c1.Direction = {std::cos(100 * std::numbers::pi / 180), std::sin(100 * std::numbers::pi / 180), 0};
    t->SetPointAt(2, {3000, 2000});
    EXPECT_NEAR(heading(t->ViewPoints.GetAt(1)), 55.0, 1e-6);
    // The camera of the moved vertex travels with it, so its eye takes the new position.
    EXPECT_EQ(t->ViewPoints.GetAt(2).Eye[0], 3000.0);
    EXPECT_EQ(t->ViewPoints.GetAt(2).Eye[1], 2000.0);
}

TEST_F(TrackTest, WholeTrackTransformsKeepOrRebuildTheCameras)
{
    auto t = track({{0, 0}, {1000, 0}, {1000, 2000}});
    // The arguments are cosine and sine, so (0, 1) is a quarter turn about the origin. Vertex 1
    // goes from (1000, 0) to (0, 1000), and the headings 0 and 90 become 90 and 180. The value 180
    // sits on the edge of atan2's range: a slightly negative y component would read as about -180.
    t->RotateCosSin(0, 1);
    EXPECT_NEAR(heading(t->ViewPoints.GetAt(0)), 90, 1e-9);
    EXPECT_NEAR(heading(t->ViewPoints.GetAt(1)), 180, 1e-9);
    EXPECT_NEAR(t->ViewPoints.GetAt(1).Eye[1], 1000, 1e-9);

    // The same mirror axis, the x axis, is given once in each direction, because the result must
    // not depend on which end of the line comes first. The slope 577.35 / 1000 is the tangent of
    // 30 degrees, so the mirrored heading is -30 both times.
    for (const bool reversed : {false, true}) {
        auto m = track({{0, 0}, {1000, 577.35026918962576}});
        ASSERT_NEAR(heading(m->ViewPoints.GetAt(0)), 30, 1e-6);
        if (reversed)
            m->MirrorLineXY(10, 0, 0, 0);
        else
            m->MirrorLineXY(0, 0, 10, 0);
        EXPECT_NEAR(heading(m->ViewPoints.GetAt(0)), -30, 1e-6) << reversed;
    }

    // Scaling rebuilds the cameras from the geometry: a turned heading goes back.
    auto s = track({{0, 0}, {1000, 0}});
    // Both values differ from what the geometry gives (heading 0, eye height 1500), so the checks
    // can tell a rebuilt value from a kept one. After Scale(2) the segment is 2000 long, and half
    // of that is the expected distance of 1000.
    s->ViewPoints.GetAt(0).Direction = {0, 1, 0};
    s->ViewPoints.GetAt(0).Eye[2] = 1150;
    s->Scale(2);
    EXPECT_NEAR(heading(s->ViewPoints.GetAt(0)), 0, 1e-9);
    EXPECT_EQ(s->ViewPoints.GetAt(0).Distance, 1000.0);
    EXPECT_EQ(s->ViewPoints.GetAt(0).Eye[2], 1150.0) << "the eye height is kept";
}

// Each edit has to keep the camera array as long as the vertex list and also refresh the neighbour
// whose segment changed. Camera 1 is the last one at first, with heading 0; once (1000, 1000) is
// added it has a segment of its own and turns to 90.
TEST_F(TrackTest, VerticesComeAndGoWithTheirCameras)
{
    auto t = track({{0, 0}, {1000, 0}});
    t->AddPoint({1000, 1000});
    ASSERT_EQ(t->ViewPoints.GetSize(), 3);
    EXPECT_NEAR(heading(t->ViewPoints.GetAt(1)), 90, 1e-9);
    // The new vertex splits the first segment, which is now 500 long, so camera 0's distance drops
    // to 250.
    t->InsertPoints(1, {500, 0}, 1);
    ASSERT_EQ(t->ViewPoints.GetSize(), 4);
    EXPECT_EQ(t->ViewPoints.GetAt(1).Eye[0], 500.0);
    EXPECT_EQ(t->ViewPoints.GetAt(0).Distance, 250.0);
    // Takes out the two middle vertices with their cameras. What remains is (0, 0) to (1000,
    // 1000), so camera 0 has to turn to 45 degrees.
    t->RemovePoints(1, 2);
    ASSERT_EQ(t->ViewPoints.GetSize(), 2);
    EXPECT_NEAR(heading(t->ViewPoints.GetAt(0)), 45, 1e-9);
}

TEST_F(TrackTest, TheActiveVertexIsDrawnYellowAndItsGripFollowsItsDrag)
{
    using platform::gdi::Op;
    auto t = track({{0, 0}, {1000, 0}, {1000, 2000}});
    ViewTransform view;
    // At this scale ten plan units make one pixel, so vertex 1 at (1000, 0) is drawn at pixel
    // (100, 0).
    view.scale = 10;
    // Grips are drawn as rectangles. Each one is paired with the brush in force at the time of its
    // call, in drawing order, so the tests can check colour and which grip lies on top.
    const auto brushes = [](const platform::gdi::RecordingDC& dc) {
        std::vector<std::pair<platform::gdi::Rect, platform::gdi::Brush>> out;
        for (const auto& call : dc.CallsOf(Op::Rectangle))
            out.emplace_back(call.rect, call.state.brush);
        return out;
    };
    const auto yellow = platform::gdi::Brush::Solid(platform::gdi::COLORREF(skPrimitive::ColorActiveHandle));
    const auto red = platform::gdi::Brush::Solid(platform::gdi::COLORREF(skPrimitive::ColorPrimary));
    t->SelectPrimary();
    t->SetActiveHandle(1);
    platform::gdi::RecordingDC selection;
    t->Draw(view, selection, 0, 2, nullptr, skPrimitive::ColorPrimary);
    const auto grips = brushes(selection);
    ASSERT_EQ(grips.size(), 4u) << "three vertices, then the active one again";
    EXPECT_EQ(grips[0].second, red);
    // The active grip comes last and so paints over the red one at the same place. It reaches 3
    // pixels to either side of pixel (100, 0); the right and bottom edges are one further because
    // a rectangle excludes them, hence 104 and 4.
    EXPECT_EQ(grips[3].first, (platform::gdi::Rect{97, -3, 104, 4}));
    EXPECT_EQ(grips[3].second, yellow);
    // Either kind of call satisfies the check, so the cone may be drawn filled or as an outline.
    EXPECT_FALSE(selection.CallsOf(Op::Polygon).empty() && selection.CallsOf(Op::Polyline).empty())
        << "the active camera's cone";

    // Dragging vertex 2 (not the active one): the rubber band and the dragged grip, yellow, at the pointer.
    platform::gdi::RecordingDC drag;
    // The pointer at (2000, 3000) falls on pixel (200, 300), the centre of the expected grip.
    // Vertex 2 is the end of the track and has one neighbour, so one rubber-band line is enough.
    t->DrawVertexDragFeedback(view, drag, 2, {2000, 3000}, 0);
    ASSERT_EQ(brushes(drag).size(), 1u);
    EXPECT_EQ(brushes(drag)[0].first, (platform::gdi::Rect{197, 297, 204, 304}));
    EXPECT_EQ(brushes(drag)[0].second, yellow);
    EXPECT_EQ(drag.CallsOf(Op::LineTo).size(), 1u);
    EXPECT_EQ(t->GetActiveHandle(), 1) << "the active vertex is the dragged one only while drawing";

    // Without a selection the drag must draw no grip at all; the rubber band is not checked here.
    t->Deselect();
    platform::gdi::RecordingDC unselected;
    t->DrawVertexDragFeedback(view, unselected, 2, {2000, 3000}, 0);
    EXPECT_TRUE(unselected.CallsOf(Op::Rectangle).empty());
}

// Runs the same three tracks through two image versions. Version 103 keeps all of them with their
// names, while version 25 keeps only the track at index 0 and loses its name.
TEST_F(TrackTest, StoredWithNameExceptInAVersion25Image)
{
    for (const int version : {103, 25}) {
        modeltest::Image image(version);
        std::vector<std::unique_ptr<skTrack>> written;
        for (int i = 0; i < 3; ++i) {
            // The first vertex differs by i, so the tracks are not equal and one read from the
            // wrong storage would show in its cameras.
            written.push_back(track({{0, double(i)}, {1000, 0}, {1000, 2000}}));
            written.back()->Name = QStringLiteral("動線%1").arg(i);
            // A storage is created even for a track that the version leaves out, so the reading
            // loop can open all three by name.
            ASSERT_TRUE(image.cs.CreateStorage(QStringLiteral("Object.%1").arg(i)));
            // The flag true means save, and the result tells whether the track was written. At
            // version 25 that is true for index 0 only.
            const bool stored = written.back()->LoadSaveOle(image.cs, true, i);
            image.cs.LeaveStorage();
            EXPECT_EQ(stored, version != 25 || i == 0) << version << " " << i;
        }
        // Turns the image from writing to reading, so it has to come after the last storage is
        // left.
        image.Reopen();
        for (int i = 0; i < 3; ++i) {
            skTrack read;
            ASSERT_TRUE(image.cs.OpenStorage(QStringLiteral("Object.%1").arg(i)));
            // The result is not checked here, because a left-out track has nothing to read; the
            // number of cameras tells the two cases apart.
            read.LoadSaveOle(image.cs, false, i);
            image.cs.LeaveStorage();
            if (version == 25 && i > 0) {
                EXPECT_EQ(read.ViewPoints.GetSize(), 0);
                continue;
            }
            EXPECT_EQ(read.Points().size(), 3u);
            ASSERT_EQ(read.ViewPoints.GetSize(), 3);
            EXPECT_EQ(read.ViewPoints.GetAt(1), written[std::size_t(i)]->ViewPoints.GetAt(1));
            EXPECT_EQ(read.Name, version == 25 ? QString() : written[std::size_t(i)]->Name) << version;
        }
    }
}

// The archive form carries the name together with the cameras, and the track is read into an empty
// object so that nothing can be left over from the written one.
TEST_F(TrackTest, ArchiveKeepsTheName)
{
    const auto t = track({{0, 0}, {1000, 0}});
    t->Name = QStringLiteral("受付まで");
    skTrack read;
    EXPECT_TRUE(unarchived(stored([&](CArchive& ar) { t->Serialize(ar); }), [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(read.Name, t->Name);
    EXPECT_EQ(read.ViewPoints.GetSize(), 2);
}

// A camera whose eye is no place within the plan's reach, or whose other values are not numbers
// a float holds, cannot be walked to: both stored forms take such a track as damaged (the layout
// then leaves it out and says so). A track across the whole reach reads back.
TEST_F(TrackTest, ACameraThatIsNoPlaceOnThePlanMakesTheTrackDamaged)
{
    struct Field
    {
        // More than a label for messages: a name that starts with "eye" selects the narrower limit
        // in the loop below, so a new field must be named accordingly.
        const char* name;
        // Returns a reference into the camera, so one loop can overwrite any of the fields. The
        // lambdas in the table capture nothing, which is what lets them convert to this plain
        // function pointer.
        double& (*at)(sk3DViewPoint&);
    };
    const Field fields[] = {
        {"eye x", [](sk3DViewPoint& c) -> double& { return c.Eye[0]; }},
        {"eye y", [](sk3DViewPoint& c) -> double& { return c.Eye[1]; }},
        {"eye height", [](sk3DViewPoint& c) -> double& { return c.Eye[2]; }},
        {"direction", [](sk3DViewPoint& c) -> double& { return c.Direction[1]; }},
        {"view angle", [](sk3DViewPoint& c) -> double& { return c.ViewAngle; }},
        {"twist", [](sk3DViewPoint& c) -> double& { return c.Twist; }},
        {"distance", [](sk3DViewPoint& c) -> double& { return c.Distance; }},
    };
    // Writes one track to a fresh image, reopens it and returns what the load reports. The steps
    // use EXPECT because gtest's ASSERT macros return without a value, which a lambda returning
    // bool does not allow.
    const auto readBack = [](skTrack& written, skTrack& read) {
        modeltest::Image image(103);
        EXPECT_TRUE(image.cs.CreateStorage(QStringLiteral("Object.0")));
        written.LoadSaveOle(image.cs, true, 0);
        image.cs.LeaveStorage();
        image.Reopen();
        EXPECT_TRUE(image.cs.OpenStorage(QStringLiteral("Object.0")));
        const bool whole = read.LoadSaveOle(image.cs, false, 0);
        image.cs.LeaveStorage();
        return whole;
    };
    for (const Field& field : fields)
        for (const double value : testsupport::kHostileNumbers) {
            const auto t = track({{0, 0}, {1000, 0}, {1000, 2000}});
            field.at(t->ViewPoints.GetAt(1)) = value;
            const bool eye = std::string_view(field.name).starts_with("eye");
            // Eyes are limited to the plan's reach of 1e9 and the other values to 1e38, below a
            // float's maximum of about 3.4e38. A value of 1e10 is thus fine as a distance but not
            // as an eye coordinate. Infinity exceeds both limits, and NaN fails the comparison, so
            // it counts as unusable too.
            const bool usable = std::fabs(value) <= (eye ? 1e9 : 1e38);
            skTrack read;
            EXPECT_EQ(readBack(*t, read), usable) << field.name << " " << value;
            const QByteArray bytes = stored([&](CArchive& ar) { t->Serialize(ar); });
            skTrack unpacked;
            // The two forms report damage differently: the storage load returns false, while the
            // archive throws. Writing goes through in both, so the refusal happens on reading.
            if (usable)
                EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { unpacked.Serialize(ar); })) << field.name << " " << value;
            else
                EXPECT_THROW(unarchived(bytes, [&](CArchive& ar) { unpacked.Serialize(ar); }), CArchiveException)
                    << field.name << " " << value;
        }
    // Vertices exactly on the limit still count as within reach. Camera 0's distance is half the
    // diagonal, about 1.41e9, which is allowed because the limit of 1e9 applies to the eye only.
    auto edge = track({{-1e9, -1e9}, {1e9, 1e9}});
    skTrack read;
    EXPECT_TRUE(readBack(*edge, read));
    EXPECT_EQ(read.ViewPoints.GetAt(1), edge->ViewPoints.GetAt(1));
}

// The count comes from the list alone, before anything is written. Of three tracks version 18
// drops all, version 25 drops two because it keeps the first, and version 28 and the current
// format drop none.
TEST_F(TrackTest, OldFormatsThatLeaveTracksOutAreKnownBeforeTheSave)
{
    EXPECT_EQ(CountTracksLeftOutBySave(list, SaveFormatVersion18), 0);
    Add(track({{0, 0}, {1, 0}}));
    Add(track({{0, 0}, {2, 0}}));
    Add(track({{0, 0}, {3, 0}}));
    EXPECT_EQ(CountTracksLeftOutBySave(list, SaveFormatVersion18), 3);
    EXPECT_EQ(CountTracksLeftOutBySave(list, SaveFormatVersion25), 2);
    EXPECT_EQ(CountTracksLeftOutBySave(list, SaveFormatVersion28), 0);
    EXPECT_EQ(CountTracksLeftOutBySave(list, SaveFormatCurrent), 0);
}

TEST_F(TrackTest, TrackListFollowsTheLiveTracks)
{
    skTrack* a = Add(track({{0, 0}, {1, 0}}));
    skTrack* b = Add(track({{0, 0}, {2, 0}}));
    skTrack* c = Add(track({{0, 0}, {3, 0}}));
    skTrack* d = Add(track({{0, 0}, {4, 0}}));
    // The list of tracks stores IDs, not pointers, so the expectations are written in IDs.
    const std::uint64_t A = a->m_id.GetValue(), B = b->m_id.GetValue(), C = c->m_id.GetValue(), D = d->m_id.GetValue();
    list.NextStep();
    c->MarkDeleted(list);
    // C is deleted and has to go, A stays, and the live tracks that are not listed, B and D, are
    // appended in the order they were added. This gives A, B, D.
    document.tracks.IDs = {C, A};
    document.tracks.RemoveMissing();
    EXPECT_EQ(document.tracks.IDs, (std::vector<std::uint64_t>{A, B, D}));
    // An order already in the list must survive: B stays before A instead of being sorted, and
    // only D is appended.
    document.tracks.IDs = {B, A};
    document.tracks.RemoveMissing();
    EXPECT_EQ(document.tracks.IDs, (std::vector<std::uint64_t>{B, A, D}));
    EXPECT_EQ(FindTrackByID(C), nullptr);
    EXPECT_EQ(FindTrackByID(B), b);
}

} // namespace
