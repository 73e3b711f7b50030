// The two-point view modes from the plan: the registered view point's name,
// eye and direction, the eye heights of the dialogs, the explanation box's
// setting, the snap switch and what a cancel leaves.
#include "ModeViewDouble.h"
#include "PlanViewDoubles.h"

#include "document/DocumentFixture.h"
#include "elements/ResourceDialogTest.h"
#include "elements/track/skTrack.h"
#include "elements/track/skTrackChangeDialogs.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "planview/modes/ViewPointDialogs.h"
#include "planview/modes/skTrackMode.h"
#include "planview/modes/skViewPointModes.h"
#include "planview/snap/SnapList.h"
#include "platform/ui/Strings.h"
#include "uikit/DataExchange.h"

#include <QLineEdit>
#include <QRadioButton>

#include <cmath>
#include <optional>
#include <typeinfo>

using namespace plantest;

namespace {

// Plays the plan's view point and track modes with scripted clicks and answers. This host keeps
// the settings the modes read and records what they send to the 3D window. ViewPointModesTest
// answers the dialogs of the two-point modes, and TrackModeTest builds on it with answers for the
// track dialog and the message box. Results are read from the document, the host's lists and the
// snap mode, which the modes switch off while they run. The EyeHeightDialogTest cases use the real
// dialogs instead, to check their loading and validation.
class ViewHost : public RecordingViewHost
{
public:
    void ShowViewPointIn3D(int index) override { shown.push_back(index); }
    void LookAroundIn3D(const sk3DViewPoint& camera) override { lookedFrom.push_back(camera); }
    bool GetViewDirPrompt() const override { return prompt; }
    void SetViewDirPrompt(bool on) override { prompt = on; }
    TrackInputSettings GetTrackSettings() const override { return tracks; }
    void SetTrackPlayNow(bool on) override { tracks.playNow = on; }
    void TrackAdded(const QString& name, bool play) override { added.emplace_back(name, play); }

    bool prompt = false;
    TrackInputSettings tracks;
    std::vector<std::pair<QString, bool>> added;
    std::vector<int> shown;
    std::vector<sk3DViewPoint> lookedFrom;
};

// Stands in for the user of the two-point modes: the fields at the end hold the answers to give,
// and the lists next to them record what was asked.
class ViewPointModesTest : public doctest::DocumentTest
{
protected:
    ViewPointModesTest() : scope(host, log), view(document.get())
    {
        // Set once on this class, the question also answers for skViewDirMode, as the tests below
        // rely on.
        skSetViewAroundOrgMode::SetQuestion([this](CDialog& dialog) { return Answer(dialog); });
    }
    // The question refers to this fixture, so it must be gone before the fixture is.
    ~ViewPointModesTest() override { skSetViewAroundOrgMode::SetQuestion({}); }

    // Answers by dialog type. The explanation box comes first because it has no height; the other
    // dialogs share the height, and a cancel is tested before it is written.
    bool Answer(CDialog& dialog)
    {
        // A dialog without a title is recorded by its type name, so that each question leaves an
        // entry that can be told apart.
        asked.push_back(dialog.windowTitle().isEmpty() ? typeid(dialog).name() : dialog.windowTitle());
        if (auto* hint = dynamic_cast<skViewHintDialog*>(&dialog)) {
            hint->m_noMore = noMore;
            return hintOk;
        }
        // Notes the proposed name and then goes on, since the named dialog needs the height filled
        // in as well.
        if (auto* named = dynamic_cast<skViewDirDialog*>(&dialog))
            proposedNames.push_back(named->m_name);
        if (!height)
            return false;
        // The cast to a reference throws for any other dialog type, so an unexpected dialog cannot
        // slip through unanswered.
        dynamic_cast<skViewAroundDialog&>(dialog).m_height = *height;
        return true;
    }
    // Two clicks 1000 mm apart along y: the eye and the point looked at.
    int TwoClicks(skLineMode& mode, const skPoint& eye, const skPoint& towards)
    {
        // The points are in plan coordinates, while the mouse handlers expect view coordinates.
        mode.OnLButtonDown(nullptr, 0, view.X(eye.x), view.Y(eye.y));
        mode.OnLButtonUp(nullptr, 0, view.X(eye.x), view.Y(eye.y));
        // The second press already completes the input, and its result tells which mode follows.
        return mode.OnLButtonDown(nullptr, 0, view.X(towards.x), view.Y(towards.y));
    }
    // Attaches the view but does not begin the mode, so each test can check the result of
    // BeginMode() itself.
    template <class Mode>
    std::unique_ptr<Mode> Started()
    {
        auto mode = std::make_unique<Mode>(document.get());
        mode->AttachView(&view);
        return mode;
    }
    int Snap() const { return document->State().defaults.m_nSnapMode; }

    ViewHost host;
    CallLog log;
    HostScope scope;
    ScriptedModeView view;
    std::vector<QString> asked;
    std::vector<QString> proposedNames;
    bool hintOk = true;
    int noMore = 0;
    // An empty value makes the height dialog count as cancelled.
    std::optional<double> height = 1150.0;
};

} // namespace

TEST_F(ViewPointModesTest, ViewPointsFromThePlanAreNamedAimedAndShown)
{
    ResourceScope resources;
    auto& points = document->GetViewPoints();
    // Two rounds with different heights show that each view point keeps its own height, and that
    // the second name avoids the first.
    for (const double eyeHeight : {1150.0, 1725.5}) {
        height = eyeHeight;
        auto mode = Started<skViewDirMode>();
        ASSERT_EQ(mode->BeginMode(), 1);
        EXPECT_EQ(mode->GetCursorId(), 356);
        EXPECT_EQ(TwoClicks(*mode, {1000, 2000}, {1000, 3000}), ModeResult::SelectMode);
        mode->EndMode(nullptr);
    }
    ASSERT_EQ(points.GetSize(), 2);
    const sk3DViewPoint& second = points.GetAt(1);
    // The names are texts from the resource library, so they are compared only when it is loaded.
    // The second proposal is numbered because the first round has taken the plain name.
    if (resources.Loaded())
        EXPECT_EQ(proposedNames, (std::vector<QString>{QStringLiteral("新規視点"), QStringLiteral("新規視点001")}));
    // The first click gives x and y of the eye, the dialog gives its height.
    EXPECT_EQ(points.GetAt(0).Eye, (std::array<double, 3>{1000, 2000, 1150}));
    EXPECT_EQ(second.Eye[2], 1725.5);
    EXPECT_NEAR(second.Direction[0], 0.0, 1e-12);
    // The two clicks lie 1000 mm apart, but the direction has length 1: (0, 1000) becomes (0, 1).
    EXPECT_NEAR(second.Direction[1], 1.0, 1e-12);
    EXPECT_EQ(second.ViewAngle, 60.0);
    EXPECT_EQ(second.Distance, 6000.0);
    // Each new view point is shown by its index in the array right after it is added.
    EXPECT_EQ(host.shown, (std::vector<int>{0, 1}));
    EXPECT_TRUE(document->IsModified());

    // A cancelled height registers nothing and goes back to the select mode.
    height.reset();
    auto mode = Started<skViewDirMode>();
    mode->BeginMode();
    EXPECT_EQ(TwoClicks(*mode, {0, 0}, {1000, 0}), ModeResult::SelectMode);
    // Still the two from the loop above.
    EXPECT_EQ(points.GetSize(), 2);
}

TEST_F(ViewPointModesTest, LookingAroundSwitchesSnappingOffMeanwhileAndChangesNothing)
{
    // A value other than None, so that both switching off and restoring can be seen.
    document->State().defaults.m_nSnapMode = 1;
    host.prompt = true;
    // The box is answered with its "no more" setting on, which the mode must pass on to the host.
    noMore = 1;
    auto mode = Started<skSetViewAroundOrgMode>();
    ASSERT_EQ(mode->BeginMode(), 1);
    EXPECT_EQ(asked.size(), 1u) << "the explanation box";
    EXPECT_FALSE(host.prompt) << "not shown again";
    EXPECT_EQ(Snap(), SnapMode::None);
    EXPECT_EQ(TwoClicks(*mode, {0, 0}, {-1000, 0}), ModeResult::SelectMode);
    // The snap mode is back as soon as the input is complete, before EndMode() has been called.
    EXPECT_EQ(Snap(), 1);
    ASSERT_EQ(host.lookedFrom.size(), 1u);
    // The camera goes straight to the 3D window and, unlike a registered view point, is not stored
    // in the document.
    EXPECT_EQ(host.lookedFrom[0].Eye, (std::array<double, 3>{0, 0, 1150}));
    EXPECT_NEAR(host.lookedFrom[0].Direction[0], -1.0, 1e-12);
    EXPECT_FALSE(document->IsModified()) << "looking around is no edit of the layout";
    EXPECT_EQ(document->GetViewPoints().GetSize(), 0);

    // Without the box the snap mode stays; Escape on a started mode gives it back as well.
    asked.clear();
    auto quiet = Started<skSetViewAroundOrgMode>();
    ASSERT_EQ(quiet->BeginMode(), 1);
    // The first run turned the prompt off in the host, so this start asks nothing.
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Snap(), SnapMode::None);
    EXPECT_EQ(quiet->OnKeyEscape(nullptr, 1, 0), ModeResult::SelectMode);
    quiet->EndMode(nullptr);
    // Leaving through Escape must restore the snap mode too, or snapping would stay off for the
    // commands that follow.
    EXPECT_EQ(Snap(), 1);

    // A cancelled height leaves the 3D window alone and returns to the select mode.
    height.reset();
    auto cancelled = Started<skSetViewAroundOrgMode>();
    cancelled->BeginMode();
    EXPECT_EQ(TwoClicks(*cancelled, {0, 0}, {0, 1000}), ModeResult::SelectMode);
    // The one entry is from the first run.
    EXPECT_EQ(host.lookedFrom.size(), 1u);

    // A refused explanation box refuses the mode and keeps the snap mode.
    host.prompt = true;
    hintOk = false;
    auto refused = Started<skViewDirMode>();
    EXPECT_EQ(refused->BeginMode(), 0);
    // The snap mode must not be switched off before the box is accepted, because a mode that never
    // began has no end at which to restore it.
    EXPECT_EQ(Snap(), 1);
}

namespace {

// Adds nothing to the shared fixture; it gives the tests of the real eye height and track dialogs
// a suite of their own.
class EyeHeightDialogTest : public elementtest::ResourceDialogTest
{
};

} // namespace

TEST_F(EyeHeightDialogTest, HeightsLoadAsTheirButtonsAndTypedNumbers)
{
    struct Case
    {
        double height;
        unsigned button;
        const char* text;
        bool editEnabled;
    };
    // Two heights have buttons of their own and lock the edit; any other height selects the typed
    // way. The text carries at most three decimals and no trailing zeros: 1234.5678 is shown as
    // 1234.568, 1234.5 stays as it is.
    for (const Case& c : {Case{1500, IDC_EYE_STANDING, "1500", false}, Case{1150, IDC_EYE_SEATED, "1150", false},
                          Case{1200, IDC_EYE_TYPED, "1200", true}, Case{1234.5, IDC_EYE_TYPED, "1234.5", true},
                          Case{1234.567, IDC_EYE_TYPED, "1234.567", true},
                          Case{1234.5678, IDC_EYE_TYPED, "1234.568", true}}) {
        skViewAroundDialog dialog;
        // Set before Create(), which loads the members into the controls.
        dialog.m_height = c.height;
        ASSERT_TRUE(dialog.Create());
        EXPECT_TRUE(dialog.GetDlgItemAs<QRadioButton>(c.button)->isChecked()) << c.height;
        EXPECT_EQ(dialog.GetDlgItemText(IDC_EYE_HEIGHT), QString::fromLatin1(c.text));
        EXPECT_EQ(dialog.GetDlgItem(IDC_EYE_HEIGHT)->isEnabled(), c.editEnabled) << c.height;
    }

    skViewDirDialog named;
    named.m_name = QStringLiteral("受付");
    ASSERT_TRUE(named.Create());
    named.GetDlgItemAs<QRadioButton>(IDC_EYE_TYPED)->click();
    EXPECT_TRUE(named.GetDlgItem(IDC_EYE_HEIGHT)->isEnabled()) << "the typed-number button enables the edit";
    named.GetDlgItemAs<QLineEdit>(IDC_EYE_HEIGHT)->setText("1725.5");
    ASSERT_TRUE(named.UpdateData(true));
    EXPECT_EQ(named.m_height, 1725.5);
    EXPECT_EQ(named.m_name, QStringLiteral("受付"));
    // The edit still holds a typed number at this point, but the seated button decides: the
    // exchange gives 1150 and not 1725.5.
    named.GetDlgItemAs<QRadioButton>(IDC_EYE_SEATED)->click();
    EXPECT_FALSE(named.GetDlgItem(IDC_EYE_HEIGHT)->isEnabled());
    ASSERT_TRUE(named.UpdateData(true));
    EXPECT_EQ(named.m_height, 1150.0);
}

// --- walk-through tracks ---

namespace {

// Adds the two questions a track can raise: its settings dialog after drawing, and the message box
// about replacing an existing track.
class TrackModeTest : public ViewPointModesTest
{
protected:
    TrackModeTest()
    {
        skTrackMode::SetTrackQuestion([this](skSingleTrackChangeDialog& dialog) {
            // Noted before the answer overwrites it, so the tests can see which height the mode
            // offered.
            shownHeights.push_back(dialog.m_eyeHeight);
            if (!trackOk)
                return false;
            dialog.m_eyeHeight = 1150.0;
            dialog.m_viewAngle = 70.0;
            dialog.m_lineColor = 0x00FF00;
            // Only the variant of the dialog with a name and a play switch takes these two values.
            if (auto* named = dynamic_cast<skSingleTrackChangeDialog2*>(&dialog)) {
                named->m_name = QStringLiteral("受付から会議室");
                named->m_playNow = playNow;
            }
            return true;
        });
        previousBox = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest&) {
            ++questions;
            // The box asks whether to replace the present track; No is the default here.
            return int(replace ? platform::ui::IDYES : platform::ui::IDNO);
        });
    }
    ~TrackModeTest() override
    {
        skTrackMode::SetTrackQuestion({});
        // The handler refers to this fixture and is shared by the whole program, so the one found
        // at the start is put back.
        platform::ui::setMessageBoxHandler(previousBox);
    }
    // A helper of its own, because this mode is built from the document and its current layer,
    // which Started() does not pass.
    std::unique_ptr<skTrackMode> Mode()
    {
        auto mode = std::make_unique<skTrackMode>(*document, 0, 0, 0, document->GetCurrentLayer());
        mode->AttachView(&view);
        return mode;
    }
    // Three left presses set the corners, and releasing the right button ends the line and brings
    // up the dialog. The result is that of the last event.
    int Draw(skTrackMode& mode)
    {
        for (const auto& [x, y] : {std::pair{0, 0}, {2000, 0}, {2000, 2000}})
            mode.OnLButtonDown(nullptr, 0, view.X(x), view.Y(y));
        return mode.OnRButtonUp(nullptr, 0, 0, 0);
    }
    std::vector<skTrack*> Tracks() const { return LiveOf<skTrack>(*document->GetPrimitiveList()); }

    bool trackOk = true;
    int playNow = 0;
    bool replace = false;
    int questions = 0;
    std::vector<double> shownHeights;
    platform::ui::MessageBoxHandler previousBox;
};

} // namespace

TEST_F(TrackModeTest, ATrackTakesTheDialogsHeightAndIsPlayedWithOneTrackALayout)
{
    document->State().defaults.m_nSnapMode = 1;
    auto mode = Mode();
    ASSERT_EQ(mode->BeginMode(), 1);
    // Snapping is off from BeginMode() on, so the corners land exactly where they are clicked.
    EXPECT_EQ(Snap(), SnapMode::None) << "no snapping while the track is drawn";
    EXPECT_EQ(Draw(*mode), ModeResult::SelectMode);
    const std::vector<skTrack*> tracks = Tracks();
    ASSERT_EQ(tracks.size(), 1u);
    // The dialog was opened once and offered the default height, not the 1150 that the answer then
    // put in.
    EXPECT_EQ(shownHeights, std::vector<double>{skTrack::kEyeHeight});
    ASSERT_EQ(tracks[0]->ViewPoints.GetSize(), 3);
    // The dialog's height and angle apply to the whole track, so each of its three view points has
    // to carry them.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tracks[0]->ViewPoints.GetAt(i).Eye[2], 1150.0);
        EXPECT_EQ(tracks[0]->ViewPoints.GetAt(i).ViewAngle, 70.0);
    }
    EXPECT_EQ(tracks[0]->m_lineColor, 0x00FF00u);
    // The chosen colour is also written to the document's defaults, from where the next track
    // takes it.
    EXPECT_EQ(document->Defaults().m_LineSettings.color[2], 0x00FF00) << "the next track's pen";
    EXPECT_EQ(Snap(), 1) << "the snap mode comes back";
    ASSERT_EQ(host.added.size(), 1u);
    // The play answer is 0 in this test, yet the host is told to play: with one track a layout
    // that answer is not used.
    EXPECT_TRUE(host.added[0].second) << "one track a layout is always played";
    EXPECT_EQ(document->GetPrimitiveList()->GetPrimarySelected(), tracks[0]);
    mode->EndMode(nullptr);

    // A second track asks to replace the first: No keeps it and refuses the mode.
    auto second = Mode();
    // The question comes at the start of the mode, so a No costs the user no drawing.
    EXPECT_EQ(second->BeginMode(), 0);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(Tracks().size(), 1u);
    // Yes drops it in its own step before the new one is drawn.
    replace = true;
    const std::uint32_t before = document->GetPrimitiveList()->GetLastStep();
    auto third = Mode();
    ASSERT_EQ(third->BeginMode(), 1);
    EXPECT_TRUE(Tracks().empty());
    // Removing the old track is a step of its own, separate from adding the new one, so each can
    // be undone by itself.
    EXPECT_EQ(document->GetPrimitiveList()->GetLastStep(), before + 1);
    // A snap mode chosen meanwhile stays after the input.
    document->State().defaults.m_nSnapMode = 2;
    trackOk = false;
    EXPECT_EQ(Draw(*third), ModeResult::SelectMode);
    // The old track was already dropped when the mode began, so after the cancel there is no track
    // at all.
    EXPECT_TRUE(Tracks().empty()) << "a cancelled dialog adds no track";
    third->EndMode(nullptr);
    // The old mode comes back only if the setting is still the None put there at the start. Here 2
    // was chosen during the input, and restoring the earlier 1 would overwrite that choice.
    EXPECT_EQ(Snap(), 2);
}

TEST_F(TrackModeTest, SeveralTracksAreListedAndOnlyAPlayedOneBecomesCurrent)
{
    ResourceScope resources;
    // Allows several tracks a layout, which removes the question about replacing and makes the
    // play answer count.
    host.tracks.multiple = 1;
    // The first track is left unplayed and the second is played, so the current track shows which
    // of the two events sets it.
    for (const int play : {0, 1}) {
        playNow = play;
        auto mode = Mode();
        ASSERT_EQ(mode->BeginMode(), 1);
        Draw(*mode);
        mode->EndMode(nullptr);
    }
    EXPECT_EQ(questions, 0) << "no question with several tracks a layout";
    const std::vector<skTrack*> tracks = Tracks();
    ASSERT_EQ(tracks.size(), 2u);
    const skTrackIDArray& ids = document->GetTrackIDs();
    // Both tracks are entered in the list of ids, played or not, in the order they were drawn.
    ASSERT_EQ(ids.IDs.size(), 2u);
    EXPECT_EQ(ids.IDs[0], tracks[0]->m_id.GetValue());
    EXPECT_EQ(ids.CurrentID, tracks[1]->m_id.GetValue()) << "only the played track is current";
    EXPECT_EQ(tracks[0]->Name, QStringLiteral("受付から会議室"));
    EXPECT_EQ(host.added, (std::vector<std::pair<QString, bool>>{{QStringLiteral("受付から会議室"), false},
                                                                 {QStringLiteral("受付から会議室"), true}}));
    // The last play answer is stored with the host's settings.
    EXPECT_EQ(host.tracks.playNow, 1);
    // Neither of the two tracks has the default name, so the numbering still begins at 1.
    if (resources.Loaded())
        EXPECT_EQ(MakeDefaultTrackName(), QStringLiteral("動線1"));
}

TEST_F(EyeHeightDialogTest, TrackDialogsTakeViewAnglesFromTwentyToOneHundredForty)
{
    skSingleTrackChangeDialog dialog;
    dialog.m_eyeHeight = 1500.0;
    dialog.m_viewAngle = 80.0;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetDlgItemText(IDC_EYE_HEIGHT), QStringLiteral("1500"));
    // 1500 is one of the heights with a button, so the edit is locked until the typed way is
    // chosen.
    EXPECT_FALSE(dialog.GetDlgItem(IDC_EYE_HEIGHT)->isEnabled());
    // Below the lower limit of 20 degrees.
    dialog.GetDlgItemAs<QLineEdit>(skSingleTrackChangeDialog::IDC_VIEW_ANGLE)->setText("10");
    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(messages.size(), 1);
    dialog.GetDlgItemAs<QLineEdit>(skSingleTrackChangeDialog::IDC_VIEW_ANGLE)->setText("72.5");
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_viewAngle, 72.5);

    // An eye height or view angle that is no number is refused with the number message, not read as 0.
    dialog.GetDlgItemAs<QRadioButton>(IDC_EYE_TYPED)->click();
    // Each pair has one bad field and one good one, so the single message can be put down to the
    // field under test.
    for (const auto& [eye, angle] : {std::pair{"", "72.5"}, {"abc", "72.5"}, {"1400", ""}, {"1400", "wide"}}) {
        messages.clear();
        dialog.GetDlgItemAs<QLineEdit>(IDC_EYE_HEIGHT)->setText(eye);
        dialog.GetDlgItemAs<QLineEdit>(skSingleTrackChangeDialog::IDC_VIEW_ANGLE)->setText(angle);
        EXPECT_FALSE(dialog.UpdateData(true)) << eye << " " << angle;
        // Must stop here on a failure, since the next line reads the first message.
        ASSERT_EQ(messages.size(), 1) << eye << " " << angle;
        EXPECT_EQ(messages[0], platform::ui::LoadString(platform::ui::IDS_PARSE_REAL));
    }
    dialog.GetDlgItemAs<QLineEdit>(IDC_EYE_HEIGHT)->setText("1400");
    dialog.GetDlgItemAs<QLineEdit>(skSingleTrackChangeDialog::IDC_VIEW_ANGLE)->setText("72.5");
    // Good values are accepted after the refusals, so a failed exchange does not leave the dialog
    // stuck.
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_eyeHeight, 1400.0);

    // The title and the name's label come from the caller, so the same dialog can serve under
    // different captions.
    skSingleTrackChangeDialog2 named(QStringLiteral("動線の設定"), QStringLiteral("名前(&N)"));
    named.m_eyeHeight = 1500.0;
    named.m_viewAngle = 80.0;
    ASSERT_TRUE(named.Create());
    EXPECT_EQ(named.windowTitle(), QStringLiteral("動線の設定"));
    EXPECT_EQ(named.GetDlgItemText(skSingleTrackChangeDialog2::IDC_NAME_LABEL), QStringLiteral("名前(&N)"));
}
