// The measuring, dimension, text and leader modes on the plan: clicks on the
// real view where the modes' own dialogs are answered by the test, and the
// position questions through the scripted view.
#include "RealViewFixture.h"

#include "elements/dimension/skDimension.h"
#include "elements/leader/skLeader.h"
#include "elements/leader/skSingleLeaderChangeDialog.h"
#include "elements/string/skString.h"
#include "elements/string/skStringDialog.h"
#include "planview/modes/skDimInputMode.h"
#include "planview/modes/skLeaderMode.h"
#include "planview/modes/skMeasureModes.h"
#include "planview/modes/skStrMode.h"

#include <QTest>

#include <cmath>

using namespace plantest;

namespace {

// The modes are driven in two ways: Click and RightClick send Qt mouse events to the real view, so
// commands, view and mode run together, while Press and Move call one mode directly through the
// scripted view. Dialogs are replaced by static callbacks that record what they were shown and
// answer from the fixture's fields. The constructor installs them and the destructor clears them,
// because they capture the fixture. Outcomes are read from the document's list, the mode's return
// value or the log. The host's continuous switch decides whether a mode goes on after placing an
// item or gives way to the select mode.
class AnnotationModesTest : public RealViewTest
{
protected:
    AnnotationModesTest() : scripted(document.get())
    {
        // A mode's text result starts the text input (the host scope of another case may have dropped it).
        PlanModes::SetTextModeFactory(
            [](const QString& text) { return std::unique_ptr<skMode>(std::make_unique<skStrMode>(nullptr, text)); });
        // The returned value stands for the button pressed: true hands the result on to the text
        // input, false cancels and leads to the select mode.
        InputModeCommands::SetMeasureResultDialog([this](const QString& caption, const QString& value) {
            results.emplace_back(caption, value);
            return acceptResult;
        });
        skStrMode::SetTextQuestion([this](skStringDialog& dialog) {
            asked.push_back(dialog.m_text);
            // With no answers left the question counts as cancelled. This ends a mode that asks
            // for another text after each one placed, so the queue's length sets how many texts a
            // case enters.
            if (textAnswers.empty())
                return false;
            dialog.m_text = textAnswers.front();
            textAnswers.pop_front();
            return true;
        });
    }
    ~AnnotationModesTest() override
    {
        InputModeCommands::SetMeasureResultDialog({});
        // The measuring mark is static as well. A case that stops before its measured text is
        // placed would otherwise pass it on to the next case.
        InputModeCommands::SetMeasuringText(false);
        skStrMode::SetTextQuestion({});
        // The leader question is installed by its own case and captures that case's locals by
        // reference, so it must not stay set either.
        skLeaderMode::SetLeaderQuestion({});
    }

    void Click(double x, double y, Qt::KeyboardModifiers keys = {})
    {
        // mouseClick sends both press and release, so a mode that acts on the release of the right
        // button is reached too.
        QTest::mouseClick(&view, Qt::LeftButton, keys, At(x, y));
    }
    void RightClick(double x, double y) { QTest::mouseClick(&view, Qt::RightButton, {}, At(x, y)); }
    // A click through the scripted view (10 mm a pixel), answered by the mode.
    int Press(skMode& mode, double x, double y, int flags = 0)
    {
        // The mode's result is returned to the test and nobody acts on it. A SelectMode answer
        // therefore leaves the mode alive for further calls.
        return mode.OnLButtonDown(nullptr, flags, scripted.X(x), scripted.Y(y));
    }
    void Move(skMode& mode, double x, double y, int flags = 0)
    {
        // The scripted cursor moves along with the event, so a mode that asks the view for the
        // position gets the same point as its handler.
        scripted.cursorX = scripted.X(x), scripted.cursorY = scripted.Y(y);
        mode.OnMouseMove(nullptr, flags, scripted.X(x), scripted.Y(y));
    }
    template <class T>
    std::vector<T*> Live() const
    {
        // Cases index into the result and use back() for the newest object, so they count on the
        // order in which objects were added.
        return LiveOf<T>(*document->GetPrimitiveList());
    }
    template <class Mode, class... Args>
    std::unique_ptr<Mode> Attached(Args&&... args)
    {
        auto mode = std::make_unique<Mode>(std::forward<Args>(args)...);
        // The mode is attached to the scripted view but not made the current one, so the test owns
        // it and no change of mode can destroy it.
        mode->AttachView(&scripted);
        return mode;
    }

    ScriptedModeView scripted;
    std::vector<std::pair<QString, QString>> results;
    bool acceptResult = false;
    std::deque<QString> textAnswers;
    std::vector<QString> asked;
};

} // namespace

// --- measuring ---

TEST_F(AnnotationModesTest, MeasuringModesShowLengthAreaAndAngle)
{
    ASSERT_TRUE(commands.OnCommand(32790));
    ASSERT_NE(dynamic_cast<skDistanceMode*>(modes.Current()), nullptr);
    EXPECT_EQ(modes.Current()->GetCursorId(), 370);
    Click(0, 0);
    EXPECT_EQ(modes.Current()->GetCursorId(), 371);
    Click(2500, 0);
    // The right button ends the measurement without adding a point. 2500 mm give 2.500 m, and the
    // dialog answers false here, so no text input follows.
    RightClick(2500, 0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].second, QStringLiteral("2.500 m"));
    EXPECT_EQ(log.back(), QStringLiteral("select.Begin")) << "Cancel goes to the select mode";

    ASSERT_TRUE(commands.OnCommand(32858));
    ASSERT_NE(dynamic_cast<skAreaMode*>(modes.Current()), nullptr);
    // The sides are 2000 and 3000 mm, which makes 6 square metres. The right button closes the
    // outline, so the first corner is not clicked again.
    for (const auto& [x, y] : {std::pair{0, 0}, {2000, 0}, {2000, 3000}, {0, 3000}})
        Click(x, y);
    RightClick(0, 3000);
    ASSERT_EQ(results.size(), 2u);

    ASSERT_TRUE(commands.OnCommand(33087));
    ASSERT_NE(dynamic_cast<skAngleMode*>(modes.Current()), nullptr);
    Click(1000, 0);
    // The second click is the vertex. The arms run from it to (1000, 0) and (0, 500), hence 90
    // degrees, and the third click gives the result without a right button.
    Click(0, 0);
    EXPECT_EQ(modes.Current()->GetCursorId(), 467);
    Click(0, 500);
    ASSERT_EQ(results.size(), 3u);
    // The captions, and the wording of the area and angle, are compared only when the resources
    // could be loaded; the number of results is checked either way.
    if (resources.Loaded()) {
        EXPECT_EQ(results[1], std::make_pair(QStringLiteral("面積測定結果"), QStringLiteral("6.000 ㎡")));
        EXPECT_EQ(results[2], std::make_pair(QStringLiteral("角度測定結果"), QStringLiteral("90.000°")));
    }
    EXPECT_TRUE(Live<skPolyline>().empty()) << "measuring adds nothing to the plan";
    EXPECT_FALSE(document->IsModified());
}

TEST_F(AnnotationModesTest, AngleArmsAndTheMeasuringToggle)
{
    double degrees = -1;
    // The second arm rises 10 over 1000, about 0.57 degrees short of a straight line, so the
    // result is 180 - 0.57 = 179.43.
    EXPECT_TRUE(skAngleMode::AngleAt({1000, 0}, {0, 0}, {-1000, 10}, degrees));
    EXPECT_NEAR(degrees, 179.43, 0.01) << "unsigned, up to 180";
    // The first arm has no length, so there is no angle. The output is set to 0 and does not keep
    // the value of the call before.
    EXPECT_FALSE(skAngleMode::AngleAt({0, 0}, {0, 0}, {0, 500}, degrees));
    EXPECT_EQ(degrees, 0.0);

    // A click on the previous point changes nothing; the right button starts a new angle.
    auto mode = Attached<skAngleMode>();
    Press(*mode, 1000, 0);
    Press(*mode, 1000, 0);
    EXPECT_EQ(scripted.beeps, 1);
    // The count is one more than the points accepted so far: 2 after a single accepted click. The
    // refused second click beeps and leaves it there.
    EXPECT_EQ(mode->Input().GetPointCount(), 2);
    EXPECT_EQ(mode->OnRButtonUp(nullptr, 0, 0, 0), 0);
    EXPECT_EQ(mode->Input().GetPointCount(), 0);

    ASSERT_TRUE(commands.OnCommand(33087));
    Click(1000, 0);
    ASSERT_TRUE(commands.OnCommand(33087)) << "the same command again";
    EXPECT_EQ(log.back(), QStringLiteral("select.Begin"));
    EXPECT_TRUE(results.empty()) << "ending a measuring mode measures nothing";
}

TEST_F(AnnotationModesTest, MeasuredTextIsPlacedAndTheMeasuringModeComesBack)
{
    viewHost.continuous = true;
    acceptResult = true;
    textAnswers = {QStringLiteral("2.500 m")};
    ASSERT_TRUE(commands.OnCommand(32790));
    Click(0, 0);
    Click(2500, 0);
    // The right button shows the result, the accepted dialog starts the text input through the
    // factory, and that mode asks its own question, prefilled, before it becomes current.
    RightClick(2500, 0);
    ASSERT_NE(dynamic_cast<skStrMode*>(modes.Current()), nullptr) << "the text button starts the text input";
    EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("2.500 m")}) << "prefilled with the result";
    EXPECT_TRUE(InputModeCommands::IsMeasuringText());

    Click(-3000, 2000);
    const std::vector<skString*> texts = Live<skString>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->m_text, QStringLiteral("2.500 m"));
    EXPECT_FALSE(InputModeCommands::IsMeasuringText());
    ASSERT_FALSE(viewHost.commands.empty());
    EXPECT_EQ(viewHost.commands.back(), 32790u) << "the distance command runs again";
    // Continuous input would normally ask for the next text after placing one. For a measured text
    // the measuring command is run again instead.
    EXPECT_EQ(asked.size(), 1u) << "no second text is asked for";
}

// --- dimensions ---

TEST_F(AnnotationModesTest, DimensionKindFollowsTheCursorAroundTheMeasuredPoints)
{
    struct Case
    {
        skPoint p;
        bool shift;
        std::uint8_t kind;
    };
    const skPoint a(0, 0), b(1000, 500);
    // Kinds 0, 1 and 2 are horizontal, vertical and parallel. Outside the box of the two points
    // the larger overshoot decides: (1100, 900) is 100 past in x and 400 in y, so horizontal,
    // while (1400, 600) is 400 past in x and 100 in y, so vertical. Inside the box the answer is
    // horizontal, and Shift gives parallel.
    for (const Case& c : {Case{{-300, 200}, false, 1}, Case{{500, 900}, false, 0}, Case{{500, 200}, false, 0},
                          Case{{1100, 900}, false, 0}, Case{{1400, 600}, false, 1}, Case{{500, 900}, true, 2},
                          Case{{1400, 600}, true, 2}})
        EXPECT_EQ(skDimInputMode::DecideKind(a, b, c.p, c.shift), c.kind) << c.p.x << "," << c.p.y << " " << c.shift;
    // Points on one horizontal line always give a horizontal dimension, on one vertical line a vertical one.
    EXPECT_EQ(skDimInputMode::DecideKind({0, 0}, {1000, 0}, {500, 3000}, true), 0);
    EXPECT_EQ(skDimInputMode::DecideKind({0, 0}, {0, 1000}, {3000, 500}, true), 1);
}

TEST_F(AnnotationModesTest, DimensionsByClicksRightButtonAndEnd)
{
    ASSERT_TRUE(commands.OnCommand(33065));
    auto* mode = dynamic_cast<skDimInputMode*>(modes.Current());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetModeVariant(), 0);
    Click(0, 0);
    EXPECT_EQ(mode->GetStep(), 1);
    Click(0, 0);
    EXPECT_EQ(mode->GetStep(), 1) << "a second click on A is refused";
    Click(1000, 500);
    EXPECT_EQ(mode->GetCursorId(), 392);
    // The third point lies above the box and within its width, so the dimension is horizontal and
    // measures only the x distance of 1000, not the slanted length.
    Click(500, 1500);
    std::vector<skDimension*> dims = Live<skDimension>();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->m_kind, skDimension::Horizontal);
    EXPECT_EQ(dims[0]->m_text, QStringLiteral("1,000"));
    EXPECT_TRUE(log.contains(QStringLiteral("select.Begin"))) << "without continuous input";

    // Continuous: Shift gives the parallel dimension, the right button one through B.
    viewHost.continuous = true;
    // Without continuous input the mode ended after its dimension, so the pointer taken above is
    // not used again and a new command starts another mode.
    ASSERT_TRUE(commands.OnCommand(33067));
    Click(0, 0);
    Click(1000, 500);
    Click(500, 1500, Qt::ShiftModifier);
    Click(0, 0);
    Click(1000, 500);
    RightClick(1000, 500);
    dims = Live<skDimension>();
    ASSERT_EQ(dims.size(), 3u);
    for (skDimension* d : {dims[1], dims[2]}) {
        EXPECT_EQ(d->m_kind, skDimension::Parallel);
        // The slanted length is the root of 1000² + 500², about 1118.03. The text shows it in
        // whole millimetres with a thousands separator.
        EXPECT_NEAR(d->GetMeasuredLength(), 1118.03, 0.01);
        EXPECT_EQ(d->m_text, QStringLiteral("1,118"));
    }
    // Ending the mode with the third point pending places the dimension.
    Click(-2000, 0);
    Click(-1000, 0);
    // Starting another command ends the dimension mode while two points are set, and that is what
    // places the fourth dimension.
    ASSERT_TRUE(commands.OnCommand(32789));
    EXPECT_EQ(Live<skDimension>().size(), 4u);
    ASSERT_TRUE(list().Undo());
    EXPECT_EQ(Live<skDimension>().size(), 3u) << "one undo step a dimension";
}

TEST_F(AnnotationModesTest, DimensionRelativeEntryAndRightButtonBeforeTheSecondPoint)
{
    auto mode = Attached<skDimInputMode>(*document, 0);
    Press(*mode, 100, 100);
    // The answers are used in order. Each is an offset from the last point: (0, 0) would put the
    // second point on the first, and (300, 400) from (100, 100) gives (400, 500).
    scripted.positions = {skPoint(0, 0), skPoint(300, 400)};
    mode->OnKeyPlus(nullptr, 1, 0);
    EXPECT_EQ(scripted.beeps, 1) << "(0, 0) is refused";
    EXPECT_EQ(mode->GetStep(), 1);
    mode->OnKeyPlus(nullptr, 1, 0);
    EXPECT_EQ(mode->GetStep(), 2);
    EXPECT_EQ(mode->Prototype().m_points[1].x, 400);
    EXPECT_EQ(mode->Prototype().m_points[1].y, 500);
    // The cursor is above the box and within its width, so the preview is horizontal and the guide
    // shows 400 - 100 = 300 mm.
    Move(*mode, 200, 2000);
    QString first, second;
    mode->GetGuideTexts(first, second);
    EXPECT_EQ(second, QStringLiteral("300mm"));
    mode->OnKeyBack(nullptr, 1, 0);
    EXPECT_EQ(mode->GetStep(), 1);

    // The right button after one point: start again with continuous input, else leave.
    viewHost.continuous = true;
    // The continuous switch is read when the button is released, so changing it between calls
    // changes the answer of the same mode object.
    EXPECT_EQ(mode->OnRButtonUp(nullptr, 0, 0, 0), ModeResult::None);
    EXPECT_EQ(mode->GetStep(), 0);
    viewHost.continuous = false;
    Press(*mode, 100, 100);
    EXPECT_EQ(mode->OnRButtonUp(nullptr, 0, 0, 0), ModeResult::SelectMode);
    EXPECT_TRUE(Live<skDimension>().empty());
}

TEST_F(AnnotationModesTest, DimensionInputOutlivesItsClosedView)
{
    // The dimension input on a view of its own, its line's place pending, when that view closes.
    auto closing = std::make_unique<CCorbelView>(document.get(), modes);
    closing->resize(200, 100);
    // The view has to be the first view before the command runs, so that the new mode works on it
    // and not on the fixture's own view.
    modes.SetFirstView(closing.get());
    ASSERT_TRUE(commands.OnCommand(33065));
    auto* mode = dynamic_cast<skDimInputMode*>(modes.Current());
    ASSERT_NE(mode, nullptr);
    QTest::mouseClick(closing.get(), Qt::LeftButton, {}, At(0, 0));
    QTest::mouseClick(closing.get(), Qt::LeftButton, {}, At(1000, 500));
    ASSERT_EQ(mode->GetStep(), 2);
    // Destroying the view also removes it from the mode manager, while the mode stays current with
    // two points set.
    closing.reset();
    EXPECT_EQ(modes.FirstView(), nullptr);

    // The document's close ends the mode afterwards: there is no view left to place the pending
    // dimension through, so nothing is placed and nothing of the closed view is reached.
    mode->OnMouseMove(nullptr, 0, 10, 10);
    modes.SetPlainMode();
    EXPECT_FALSE(dynamic_cast<skDimInputMode*>(modes.Current()));
    EXPECT_TRUE(Live<skDimension>().empty());
    document->OnCloseDocument();
}

// --- text ---

TEST_F(AnnotationModesTest, TextCommandCancelledKeepsThePreviousMode)
{
    ASSERT_TRUE(commands.OnCommand(33065));
    // No text answer is queued, so the question is cancelled. The single entry in asked shows that
    // it was put at all, and the dimension mode stays because the text mode never began.
    ASSERT_TRUE(commands.OnCommand(32781));
    EXPECT_NE(dynamic_cast<skDimInputMode*>(modes.Current()), nullptr);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(AnnotationModesTest, TextsPlacedByClickAndByTypedPosition)
{
    viewHost.continuous = true;
    // Two answers serve three questions: BeginMode takes the first, placing that text takes the
    // second, and placing the second text finds the queue empty, which ends the mode.
    textAnswers = {QStringLiteral("会議室"), QStringLiteral("倉庫")};
    auto mode = Attached<skStrMode>(document.get(), QString());
    ASSERT_EQ(mode->BeginMode(), 1);
    // The preview has no position until the cursor has moved, so it stays hidden until then.
    EXPECT_TRUE(mode->IsPreviewHidden());
    Move(*mode, 1000, 1000);
    EXPECT_FALSE(mode->IsPreviewHidden());
    EXPECT_EQ(Press(*mode, 1000, 1000), ModeResult::None) << "the next text was confirmed";
    // Enter takes the typed position as it stands, unlike the plus key in the dimension mode,
    // which adds it to the last point.
    scripted.positions = {skPoint(3000, -2000)};
    EXPECT_EQ(mode->OnKeyReturn(nullptr, 1, 0), ModeResult::SelectMode) << "the third text was cancelled";
    const std::vector<skString*> texts = Live<skString>();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->m_text, QStringLiteral("会議室"));
    EXPECT_EQ(texts[1]->m_text, QStringLiteral("倉庫"));
    EXPECT_EQ(texts[1]->m_x, 3000);
    EXPECT_EQ(texts[1]->m_y, -2000);
    EXPECT_EQ(texts[1]->m_alignment, skStrMode::kAlignment);
    EXPECT_EQ(document->Defaults().m_TextSettings.alignment, skStrMode::kAlignment);

    // Without continuous input the text is selected and the select mode follows.
    viewHost.continuous = false;
    textAnswers = {QStringLiteral("受付")};
    auto single = Attached<skStrMode>(document.get(), QString());
    ASSERT_EQ(single->BeginMode(), 1);
    EXPECT_EQ(Press(*single, 0, 0), ModeResult::SelectMode);
    EXPECT_EQ(list().GetPrimarySelected(), Live<skString>().back());
}

// --- leaders ---

TEST_F(AnnotationModesTest, LeaderTakesItsDialogAndKeepsItsAttributesForTheNext)
{
    int shown = 0;
    skLeaderMode::SetLeaderQuestion([&](skSingleLeaderChangeDialog& dialog) {
        // The first call fills in the dialog and accepts it. A later call checks that those values
        // are offered again, then cancels.
        if (++shown == 1) {
            EXPECT_TRUE(dialog.m_text.isEmpty());
            dialog.m_text = QStringLiteral("入口");
            dialog.m_size = 5.0;
            dialog.m_startShape = 5;
            dialog.m_lineColor = 0x0000FF;
            return true;
        }
        EXPECT_EQ(dialog.m_size, 5.0) << "the last leader's attributes";
        EXPECT_EQ(dialog.m_startShape, 5);
        return false;
    });
    ASSERT_TRUE(commands.OnCommand(33196));
    ASSERT_NE(dynamic_cast<skLeaderMode*>(modes.Current()), nullptr);
    EXPECT_EQ(modes.Current()->GetCursorId(), 561);
    Click(0, 0);
    Click(1000, 1000);
    // The right button ends the line and opens the dialog; the leader is added only once that is
    // accepted.
    RightClick(1000, 1000);
    std::vector<skLeader*> leaders = Live<skLeader>();
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(leaders[0]->m_text, QStringLiteral("入口"));
    // The size of 5.0 from the dialog becomes a height of 500.0 on the plan, a factor of 100,
    // while the document's defaults keep the 5.0 as entered.
    EXPECT_EQ(leaders[0]->m_textHeight, 500.0);
    EXPECT_EQ(leaders[0]->m_leaderEndStyle, 5);
    EXPECT_EQ(leaders[0]->m_lineColor, 0x0000FFu);
    EXPECT_EQ(leaders[0]->m_points.front().x, 0);
    EXPECT_EQ(leaders[0]->m_points.front().y, 0);
    EXPECT_GE(leaders[0]->GetPointCount(), 3) << "the landing line follows the text";
    EXPECT_EQ(document->Defaults().m_LeaderSettings.textSize, 5.0);

    ASSERT_TRUE(commands.OnCommand(33196));
    Click(-5000, -2000);
    Click(-3000, -1000);
    RightClick(-3000, -1000);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(Live<skLeader>().size(), 1u) << "a cancelled dialog adds nothing";
    EXPECT_EQ(log.back(), QStringLiteral("select.Begin"));
}
