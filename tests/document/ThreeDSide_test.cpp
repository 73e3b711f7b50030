// The layout's 3D side: view points, lights and the walk-through track list
// belong to the document, go into every save format that has room for them,
// and come back when the file is opened again.
#include "DocumentFixture.h"
#include "ImageEditing.h"

#include "elements/polyline/skPolyline.h"
#include "elements/track/skTrack.h"
#include "elements/viewpoint/sk3DLight.h"
#include "elements/viewpoint/sk3DViewPoint.h"

using namespace doctest;

namespace {

// Fills a document with a known view point, edited lights and two tracks, sends them through
// saving and opening, and compares what comes back. Build3DSide makes the content, SaveAndReopen
// takes it through one save format into a second document, and TrackNames turns the track ID list
// into names. The damage cases cut or remove single streams in the bytes of one sound file
// instead. While a second document opens a file it is application.document, and the fixture's own
// document is put back afterwards. The remaining tests cover what a new or opened document
// forgets, the interior view and the ceiling layer.
class ThreeDSideTest : public DocumentTest
{
protected:
    // A track has to be in two places: among the document's objects and, by its ID, in the track
    // list. The ID is drawn from the document's creator before it is listed, so both refer to the
    // same object.
    skTrack* AddTrack(const QString& name, double length)
    {
        auto* track = new skTrack(skPolyline(0, 0, 1, 0x0000FF, std::vector<skPoint>{{0, 0}, {length, 0}}));
        track->Name = name;
        add(track);
        track->m_id.SetValue(document->GetIDCreator().Next());
        document->GetTrackIDs().IDs.push_back(track->m_id.GetValue());
        return track;
    }
    // The 3D side of a layout: a view point with its light switches, the lights edited, two tracks.
    void Build3DSide()
    {
        auto seat = std::make_unique<sk3DViewPoint>(QStringLiteral("窓際の席"), std::array<double, 3>{1000, 2000, 1150},
                                                    std::array<double, 3>{0, 1, 0}, 60.0, 0.0, 3000.0);
        seat->IntList = {1, 0, 1, 1};
        document->GetViewPoints().Add(std::move(seat));
        sk3DLightArray& lights = document->GetLights();
        // A failed ASSERT leaves only this helper, and the calling test runs on with a half-built
        // 3D side.
        ASSERT_EQ(lights.GetSize(), 4);
        // Grey value, name and count all move away from the defaults, so lights that were carried
        // over can be told from default ones. Four lights less one leaves the three that the
        // damage cases expect.
        lights.GetAt(0).SetGrey(0.25);
        lights.GetAt(0).Name = QStringLiteral("主光源（夕方）");
        lights.RemoveAt(3);
        AddTrack(QStringLiteral("受付から"), 4000.0);
        AddTrack(QStringLiteral("会議室へ"), 2500.0);
    }
    // Saves a copy in the format and opens it in a second document; `said` is what the save said.
    std::unique_ptr<CCorbelDoc> SaveAndReopen(std::int32_t selector, QStringList& said)
    {
        // The selector is part of the name, so each format gets its own file.
        const QString target = path(QStringLiteral("side%1.q3d").arg(selector));
        host.messages.clear();
        document->SetSaveFormatSelector(selector);
        // Saving with false writes a copy and leaves the document's own path alone.
        EXPECT_TRUE(document->DoSave(target, false));
        document->SetSaveFormatSelector(SaveFormatCurrent);
        // Taking the messages out here keeps those of the opening below from mixing with those of
        // the save.
        said = std::exchange(host.messages, {});
        auto reopened = std::make_unique<CCorbelDoc>();
        application.document = reopened.get();
        EXPECT_TRUE(reopened->OnOpenDocument(target));
        application.document = document.get();
        return reopened;
    }
    static std::vector<QString> TrackNames(CCorbelDoc& doc)
    {
        std::vector<QString> names;
        // The list holds 64-bit IDs, while FindByID takes the low and the high half:
        // 0x0000000200000005 is looked up as 5 and 2. An ID without a track behind it still yields
        // an entry, so a dangling ID shows up in the comparison.
        for (const std::uint64_t id : doc.GetTrackIDs().IDs) {
            auto* track = dynamic_cast<skTrack*>(
                doc.GetPrimitiveList()->FindByID(std::uint32_t(id), std::uint32_t(id >> 32)));
            names.push_back(track ? track->Name : QStringLiteral("(missing)"));
        }
        return names;
    }
};

TEST_F(ThreeDSideTest, ANewLayoutHasTheDefaultLightsNoViewPointsAndNoTracks)
{
    // Everything is filled first, so the checks prove that OnNewDocument clears it and do not
    // merely see a fresh document.
    Build3DSide();
    document->SetSavedCamera(document->GetViewPoints().GetAt(0));
    document->GetTrackIDs().CurrentID = document->GetTrackIDs().IDs[0];
    document->OnNewDocument();
    EXPECT_EQ(document->GetViewPoints().GetSize(), 0);
    sk3DLightArray defaults;
    defaults.CreateDefaultLights();
    ASSERT_EQ(document->GetLights().GetSize(), defaults.GetSize());
    for (int i = 0; i < defaults.GetSize(); ++i)
        EXPECT_TRUE(document->GetLights().GetAt(i) == defaults.GetAt(i)) << "light " << i;
    EXPECT_TRUE(document->GetTrackIDs().IDs.empty());
    EXPECT_EQ(document->GetCurrentTrackID(), 0u);
    sk3DViewPoint camera;
    EXPECT_FALSE(document->GetSavedCamera(camera));
}

TEST_F(ThreeDSideTest, EveryFormatCarriesWhatItHasRoomFor)
{
    Build3DSide();
    const sk3DViewPoint seat = document->GetViewPoints().GetAt(0);
    sk3DLightArray defaults;
    defaults.CreateDefaultLights();
    struct Format
    {
        std::int32_t selector;
        bool ownLights;               // the oldest format carries the default lights
        bool lightSwitches;           // and no light switches of the view points
        std::vector<QString> tracks;  // the tracks listed after the reopening
        bool warned;
    };
    const std::vector<QString> both{QStringLiteral("受付から"), QStringLiteral("会議室へ")};
    // {QString()} is a list of one track with an empty name, while {} means no track at all.
    for (const Format& format : {Format{SaveFormatCurrent, true, true, both, false},
                                 Format{SaveFormatVersion28, true, true, both, false},
                                 Format{SaveFormatVersion25, true, true, {QString()}, true},
                                 Format{SaveFormatVersion18, false, false, {}, true}}) {
        SCOPED_TRACE(format.selector);
        QStringList said;
        std::unique_ptr<CCorbelDoc> reopened = SaveAndReopen(format.selector, said);
        // One save gives one message at most, however much is lost: version 18 drops the edited
        // lights, the switches and the tracks, and still warns once.
        EXPECT_EQ(said.size(), format.warned ? 1 : 0) << said.join(u'\n').toStdString();
        EXPECT_TRUE(reopened->GetLoadWarnings().isEmpty()) << "what a format leaves out is no damage";

        ASSERT_EQ(reopened->GetViewPoints().GetSize(), 1);
        sk3DViewPoint expected = seat;
        if (!format.lightSwitches)
            expected.IntList.clear();
        EXPECT_TRUE(reopened->GetViewPoints().GetAt(0) == expected);

        // Edited lights are three and default ones four, so the size check alone already catches
        // the wrong set.
        const sk3DLightArray& lights = format.ownLights ? document->GetLights() : defaults;
        ASSERT_EQ(reopened->GetLights().GetSize(), lights.GetSize());
        for (int i = 0; i < lights.GetSize(); ++i)
            EXPECT_TRUE(reopened->GetLights().GetAt(i) == lights.GetAt(i)) << "light " << i;

        // A version-25 image holds the first track alone, without its name.
        EXPECT_EQ(TrackNames(*reopened), format.tracks);
        EXPECT_EQ(reopened->GetCurrentTrackID(), 0u);
    }
}

TEST_F(ThreeDSideTest, CutOrMissingStreamsOfTheThreeDSideAreReportedAsDamage)
{
    Build3DSide();
    const QString saved = path(QStringLiteral("sound.q3d"));
    ASSERT_TRUE(document->DoSave(saved, false));
    const QByteArray sound = fileBytes(saved);
    const QString viewPoints = DocumentMessages::Text(DocumentMessages::ViewPointsDamaged);
    const QString lights = DocumentMessages::Text(DocumentMessages::LightsDamaged);
    const QString trackList = DocumentMessages::Text(DocumentMessages::TracksListedAnew);
    const QString oneObject = DocumentMessages::Text(DocumentMessages::ObjectsLeftOut).arg(1);
    // Storage names from the root down to the first track; the second track's path differs only in
    // its Data index.
    const QStringList firstTrack{QStringLiteral("skPrimitiveList"), QStringLiteral("DataList"), QStringLiteral("Data.0"),
                                 QStringLiteral("Track")};
    QStringList secondTrack = firstTrack;
    secondTrack[2] = QStringLiteral("Data.1");
    struct Case
    {
        const char* what;
        QByteArray file;
        QString warning;
        int viewPoints, lights;
        std::vector<QString> tracks;
    };
    const std::vector<QString> both{QStringLiteral("受付から"), QStringLiteral("会議室へ")};
    // Damage costs the smallest whole unit. A view point with cut switches is dropped entirely (0
    // left), a missing light leaves 2 of 3, and an unreadable light count gives 4, as many as the
    // default set. A cut name or camera costs that one track. With a track ID missing both tracks
    // survive, but the one still listed comes first and the other follows it.
    const Case cases[] = {
        {"a view point cut inside its fields", CutStream(sound, {"3DViewPointArray", "3DViewPoint", "3DViewPoint.0"}, 10),
         viewPoints, 0, 3, both},
        {"a view point's light switches cut", CutStream(sound, {"3DViewPointArray", "3DViewPoint", "3DViewPoint.0.1"}, 6),
         viewPoints, 0, 3, both},
        {"a light missing", RemoveElement(sound, {"3DLightArray", "3DLight", "3DLight.1"}), lights, 1, 2, both},
        {"the light count cut", CutStream(sound, {"3DLightArray", "Size"}, 2), lights, 1, 4, both},
        {"a track's name cut", CutStream(sound, firstTrack + QStringList{"Track"}, 3), oneObject, 1, 3,
         {QStringLiteral("会議室へ")}},
        {"a track's camera cut",
         CutStream(sound, secondTrack + QStringList{"3DViewPointArray", "3DViewPoint", "3DViewPoint.1"}, 20), oneObject,
         1, 3, {QStringLiteral("受付から")}},
        {"a track ID missing", RemoveElement(sound, {"TrackIDArray", "skPrimitiveID", "skPrimitiveID.0"}), trackList, 1,
         3, {QStringLiteral("会議室へ"), QStringLiteral("受付から")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString damaged = path(QStringLiteral("damaged.q3d"));
        WriteFile(damaged, c.file);
        auto reopened = std::make_unique<CCorbelDoc>();
        application.document = reopened.get();
        host.messages.clear();
        // Damage in these streams does not fail the opening; it is only reported.
        EXPECT_TRUE(reopened->OnOpenDocument(damaged));
        EXPECT_EQ(reopened->GetLoadWarnings(), QStringList{c.warning});
        EXPECT_EQ(host.messages, QStringList{c.warning}) << "the opening says what was skipped";
        EXPECT_EQ(reopened->GetViewPoints().GetSize(), c.viewPoints);
        EXPECT_EQ(reopened->GetLights().GetSize(), c.lights);
        EXPECT_EQ(TrackNames(*reopened), c.tracks);
        application.document = document.get();
    }
}

TEST_F(ThreeDSideTest, TheSavedCameraIsForgottenByOpen)
{
    Build3DSide();
    sk3DViewPoint camera = document->GetViewPoints().GetAt(0);
    // The new name makes the camera differ from the view point it was copied from.
    camera.Name = QStringLiteral("現在の視点");
    document->SetSavedCamera(camera);
    sk3DViewPoint read;
    ASSERT_TRUE(document->GetSavedCamera(read));
    EXPECT_TRUE(read == camera);
    const QString target = path(QStringLiteral("camera.q3d"));
    ASSERT_TRUE(document->DoSave(target, false));
    // The same document reopens its own copy, so the camera has to be cleared by the opening
    // itself.
    ASSERT_TRUE(document->OnOpenDocument(target));
    EXPECT_FALSE(document->GetSavedCamera(read));
}

// For a width of 4000 the centre is 2000 and half of the half width is 1000, so the eye is at
// 1000. For 10000 the centre is 5000 and 3000 to the left gives 2000. Half of the half width would
// be 2500 there, so the rule is not simply the smaller of the two distances.
TEST_F(ThreeDSideTest, TheInteriorViewStandsLeftOfTheDrawingsCentre)
{
    struct Case
    {
        double width;
        double eyeX;
    };
    // Empty: the origin. Narrow drawings: half of the half width left; wide ones: 3 m left.
    for (const Case c : {Case{0.0, 0.0}, Case{4000.0, 1000.0}, Case{10000.0, 2000.0}}) {
        SCOPED_TRACE(c.width);
        // Empties the drawing on each pass; otherwise the previous polyline would still count
        // towards the width.
        document->OnNewDocument();
        if (c.width > 0.0)
            add(new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, -500}, {c.width, 500}}));
        sk3DViewPoint camera;
        // A value set beforehand, to show that the call leaves Twist alone.
        camera.Twist = 7.0;
        ASSERT_TRUE(document->MakeInteriorViewPoint(camera));
        EXPECT_DOUBLE_EQ(camera.Eye[0], c.eyeX);
        EXPECT_DOUBLE_EQ(camera.Eye[1], 0.0);
        EXPECT_DOUBLE_EQ(camera.Eye[2], 1500.0);
        EXPECT_EQ(camera.Direction, (std::array<double, 3>{1.0, 0.0, 0.0}));
        EXPECT_EQ(camera.ViewAngle, 80.0);
        EXPECT_EQ(camera.Distance, 3000.0);
        EXPECT_EQ(camera.Twist, 7.0) << "the other values are left as they are";
    }
}

TEST_F(ThreeDSideTest, TheCeilingShowsWhileEitherOfItsLayerFlagsIsSet)
{
    skLayer& ceiling = *document->GetLayer(7);
    document->SetCeilingShown(false);
    EXPECT_FALSE(document->IsCeilingShown());
    EXPECT_EQ(ceiling.m_visible, 0);
    // With m_visible at 0, the forced flag alone has to make the ceiling show.
    ceiling.m_forcedVisible = 1;
    EXPECT_TRUE(document->IsCeilingShown());
    // Cleared again, so that the next true can only come from SetCeilingShown.
    ceiling.m_forcedVisible = 0;
    document->SetCeilingShown(true);
    EXPECT_TRUE(document->IsCeilingShown());
    EXPECT_EQ(document->GetRoomHeight(), document->Defaults().m_WallSettings.ceilingHeight);
}

} // namespace
