// The track handler of the Properties command: one track's dialog, its eye
// height and view angle given to every camera of the track in one undo step
// with the track pen remembered; the named form's name and "play at once",
// which the application keeps and which starts the track in the 3D window.
#include "app/program/PropertiesCommandTrack.h"

#include "core/skPrimitiveList.h"
#include "elements/PropertyDialogTest.h"
#include "elements/track/skTrack.h"
#include "elements/track/skTrackChangeDialogs.h"
#include "planview/PlanViewHost.h"
#include "uikit/DataExchange.h"

#include <gtest/gtest.h>

namespace {

// The typed-number button chosen, as a click on it leaves the three.
void ChooseTypedHeight(CDialog& dialog)
{
    dialog.CheckDlgButton(IDC_EYE_STANDING, 0);
    dialog.CheckDlgButton(IDC_EYE_SEATED, 0);
    dialog.CheckDlgButton(IDC_EYE_TYPED, 1);
}

// Stands in for the application: it hands the edit whatever settings a test put in, and records
// the calls the edit makes back so that a test can check them afterwards.
class TrackHost : public IPlanViewHost
{
public:
    TrackInputSettings GetTrackSettings() const override { return settings; }
    void SetTrackPlayNow(bool on) override { playNow = on; }
    bool HasMainFrame() const override { return true; }
    void TrackAdded(const QString& name, bool play) override { added.emplace_back(name, play); }

    TrackInputSettings settings;
    // Empty until the edit reports the box. A comparison with true therefore fails both when the
    // edit reported off and when it reported nothing.
    std::optional<bool> playNow;
    std::vector<std::pair<QString, bool>> added;
};

class TrackPropertiesTest : public elementtest::ResourceDialogTest, public elementtest::DialogAnswers
{
protected:
    void SetUp() override
    {
        ResourceDialogTest::SetUp();
        PlanViewHost::Set(&host);
        // The track is born in a step of its own before the edit runs, so one Undo after the edit
        // has to bring this track back and not take it away.
        list.NextStep();
        skPolyline input;
        // A corner path of three points, from which the track gets three cameras.
        input.m_points = {{0, 0}, {3000, 0}, {3000, 2000}};
        track = new skTrack(input);
        track->SetBornAtLast(list);
        list.AddTail(track);
        // The edit finds its track through the selection, so each test starts with this one
        // selected.
        track->Select();
    }
    void TearDown() override
    {
        // The host is a member of the fixture and goes away with it, so the global pointer is
        // cleared first.
        PlanViewHost::Set(nullptr);
        ResourceDialogTest::TearDown();
    }
    bool edit() { return EditTrackProperties({list, nullptr, &defaults}); }
    // Looks the track up afresh, because a successful edit puts a new object in the list while the
    // member track still points to the old one. Gives the first live track, or null if there is
    // none.
    skTrack* liveTrack()
    {
        for (skPrimitive* member : list.GetAliveMembers())
            if (auto* found = dynamic_cast<skTrack*>(member))
                return found;
        return nullptr;
    }

    TrackHost host;
    skPrimitiveList list;
    skTrack* track = nullptr;
    elementtest::RecordedDefaults defaults;
};

} // namespace

TEST_F(TrackPropertiesTest, EveryCameraTakesTheEyeHeightAndViewAngle)
{
    ASSERT_EQ(track->ViewPoints.GetSize(), 3);
    // One camera is tilted beforehand, so that the check for a zero vertical direction below
    // proves the edit levelled it.
    track->ViewPoints.GetAt(1).Direction[2] = 0.5;
    Answer<skSingleTrackChangeDialog>([](skSingleTrackChangeDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("ウォークスルー動線のプロパティ"));
        ChooseTypedHeight(d);
        d.SetDlgItemText(IDC_EYE_HEIGHT, "1234.5");
        d.SetDlgItemText(d.IDC_VIEW_ANGLE, "60");
    });
    ASSERT_TRUE(edit());
    skTrack* changed = liveTrack();
    ASSERT_NE(changed, nullptr);
    // The edit swaps in a changed copy and leaves the original as it was, which is what Undo
    // returns to.
    EXPECT_NE(changed, track);
    for (int i = 0; i < changed->ViewPoints.GetSize(); ++i) {
        EXPECT_EQ(changed->ViewPoints.GetAt(i).Eye[2], 1234.5);
        EXPECT_EQ(changed->ViewPoints.GetAt(i).ViewAngle, 60.0);
        EXPECT_EQ(changed->ViewPoints.GetAt(i).Direction[2], 0.0);
    }
    EXPECT_TRUE(defaults.trackPen);
    EXPECT_TRUE(host.added.empty()) << "the plain form neither names nor plays";

    list.Undo();
    EXPECT_EQ(liveTrack(), track);
}

TEST_F(TrackPropertiesTest, ValuesThatAreNoNumbersAreRefused)
{
    struct Case
    {
        unsigned edit;
        const char* text;
    };
    // The first two texts are no numbers at all; 19.9 is one, yet it is refused as a view angle,
    // while 60 passes in the test above.
    for (const Case c : {Case{IDC_EYE_HEIGHT, ""}, Case{IDC_EYE_HEIGHT, "abc"}, Case{skSingleTrackChangeDialog::IDC_VIEW_ANGLE, "19.9"}}) {
        SCOPED_TRACE(c.text);
        // Messages pile up over the loop, and each case must show exactly one.
        messages.clear();
        Answer<skSingleTrackChangeDialog>([c](skSingleTrackChangeDialog& d) {
            ChooseTypedHeight(d);
            d.SetDlgItemText(c.edit, c.text);
        });
        EXPECT_FALSE(edit());
        EXPECT_TRUE(refused);
        EXPECT_EQ(messages.size(), 1);
        EXPECT_EQ(liveTrack(), track);
    }
    EXPECT_FALSE(defaults.trackPen);
}

TEST_F(TrackPropertiesTest, TheNamedFormRenamesAndPlaysAtOnce)
{
    // This setting makes the edit open the named form, with the title taken from the host, in
    // place of the plain one.
    host.settings.multiple = 1;
    host.settings.dialogTitle = QStringLiteral("動線の設定");
    track->Name = QStringLiteral("朝の動線");
    Answer<skSingleTrackChangeDialog2>([](skSingleTrackChangeDialog2& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("動線の設定"));
        EXPECT_EQ(d.GetDlgItemText(d.IDC_NAME), QStringLiteral("朝の動線"));
        d.SetDlgItemText(d.IDC_NAME, QStringLiteral("夕方の動線"));
        d.CheckDlgButton(d.IDC_PLAY_NOW, 1);
    });
    ASSERT_TRUE(edit());
    EXPECT_EQ(liveTrack()->Name, QStringLiteral("夕方の動線"));
    EXPECT_EQ(host.playNow, true);
    ASSERT_EQ(host.added.size(), 1u);
    EXPECT_EQ(host.added[0], std::make_pair(QStringLiteral("夕方の動線"), true));

    liveTrack()->Select();
    // The final false closes the dialog with Cancel. The box is cleared first, so a value written
    // in spite of Cancel would turn playNow to false.
    Answer<skSingleTrackChangeDialog2>([](skSingleTrackChangeDialog2& d) { d.CheckDlgButton(d.IDC_PLAY_NOW, 0); },
                                       false);
    EXPECT_FALSE(edit());
    EXPECT_EQ(host.playNow, true) << "Cancel leaves the setting";
    EXPECT_EQ(host.added.size(), 1u);
}

// The fixture's track is still selected when the second joins it, and with two selected the edit
// returns false. No dialog answer is prepared here.
TEST_F(TrackPropertiesTest, TwoTracksOpenNoDialog)
{
    skPolyline input;
    input.m_points = {{0, 5000}, {3000, 5000}};
    auto* second = new skTrack(input);
    list.AddTail(second);
    second->Select();
    EXPECT_FALSE(edit());
}
