/*
 * Feeds mouse, key, wheel and context menu input to the plan view and checks which slot of the
 * current mode receives it and what the returned code sets off. The view passes each input to the
 * mode held by PlanModes; the code that comes back may start another mode, send a command or raise
 * an event. Fake modes write their calls to one shared log, while the recording host collects
 * events, commands and bar refreshes, so a test compares both with the expected sequence. The
 * fixture starts a first mode and then clears the log, which leaves only the calls a test causes
 * itself. The remaining tests cover modes that refuse to start, the continuous input switch and
 * the status texts read by the frame.
 */
#include "PlanViewDoubles.h"

#include "planview/CCorbelView.h"
#include "planview/PlanFrameServices.h"
#include "planview/VirtualKeys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

using namespace plantest;

namespace {

class ModeDispatchTest : public ::testing::Test
{
protected:
    // The view gets no document, since dispatching to fake modes doesn't need one.
    ModeDispatchTest() : scope(host, log), view(nullptr, modes)
    {
        view.resize(200, 100);
        auto mode = std::make_unique<FakeMode>("first", log);
        // The raw pointer is taken before the move, because StartMode receives the ownership.
        first = mode.get();
        modes.StartMode(std::move(mode));
        log.clear();
    }

    FakeMode* Install(const QString& name)
    {
        auto mode = std::make_unique<FakeMode>(name, log);
        FakeMode* raw = mode.get();
        modes.StartMode(std::move(mode));
        return raw;
    }

    // scope borrows host and log, and view uses modes, so each is declared after what it depends
    // on and destroyed before it.
    RecordingViewHost host;
    CallLog log;
    HostScope scope;
    PlanModes modes;
    CCorbelView view;
    FakeMode* first = nullptr;
};

} // namespace

TEST_F(ModeDispatchTest, ARedispatchCodeHandsTheSameClickToTheNextMode)
{
    // The high bit 0x1000000 asks for the click to be sent again; masking it off leaves 2, the
    // code for the select mode. The flags 5 in the log are MK_LBUTTON (1) plus MK_SHIFT (4),
    // unchanged on the second delivery.
    first->codes["LButtonDown"] = 0x1000002;
    view.OnLButtonDown(MK_LBUTTON | MK_SHIFT, 12, 34);
    EXPECT_EQ(log, (QStringList{"first.LButtonDown 5 12 34", "first.End", "select.Begin",
                                "select.LButtonDown 5 12 34"}));
    // The masked code is applied and reported; the bars follow the new mode.
    EXPECT_EQ(host.events, (std::vector<std::pair<int, int>>{{101, 2}}));
    EXPECT_EQ(host.barRefreshes, 1);
}

TEST_F(ModeDispatchTest, MouseMovesAndKeysApplyTheirCodeUnmasked)
{
    // With the high bit left in, the value isn't equal to 2, so no select mode starts. The event
    // still reports the raw value.
    first->codes["MouseMove"] = 0x1000002;
    first->codes["KeyUp"] = 0x1000002;
    view.OnMouseMove(0, 5, 6);
    view.OnKeyUp('A', 1, 0);
    EXPECT_EQ(modes.Current(), first);
    EXPECT_EQ(host.events, (std::vector<std::pair<int, int>>{{101, 0x1000002}, {101, 0x1000002}}));
}

TEST_F(ModeDispatchTest, AModeAskingAgainAndAgainIsStopped)
{
    // Without the high bit the code is 0, which starts no mode, so the same mode would get the
    // click forever. The bounds only require more than one delivery and fewer than 100, leaving
    // the exact cut-off free.
    first->codes["RButtonDown"] = 0x1000000;
    view.OnRButtonDown(MK_RBUTTON, 1, 1);
    EXPECT_GT(log.size(), 1);
    EXPECT_LT(log.size(), 100);
}

TEST_F(ModeDispatchTest, KeysReachTheirSlots)
{
    struct Case
    {
        int key;
        bool shift;
        QString expected;
    };
    // The two OEM keys work in opposite ways: VK_OEM_PLUS is a plus only with Shift, VK_OEM_2 a
    // slash only without it. In the other state they arrive as ordinary keys with their codes 187
    // and 191.
    const Case cases[] = {
        {VK_BACK, false, "first.KeyBack 0"},       {VK_RETURN, false, "first.KeyReturn 0"},
        {VK_ADD, false, "first.KeyPlus 0"},        {VK_DIVIDE, false, "first.KeySlash 0"},
        {VK_OEM_PLUS, true, "first.KeyPlus 0"},    {VK_OEM_PLUS, false, "first.KeyDown 187"},
        {VK_OEM_2, true, "first.KeyDown 191"},     {VK_OEM_2, false, "first.KeySlash 0"},
        {'Q', false, "first.KeyDown 81"},          {VK_ESCAPE, false, "first.KeyEscape 0"},
    };
    for (const Case& c : cases) {
        // Emptied for each key, so the exact comparison also shows that no second slot was called.
        log.clear();
        view.OnKeyDown(c.key, 1, 0, c.shift);
        EXPECT_EQ(log, QStringList{c.expected}) << c.key << " shift " << c.shift;
    }
}

TEST_F(ModeDispatchTest, EscapeRaisesItsEventAndAPluginMayChangeTheCode)
{
    view.OnKeyDown(VK_ESCAPE, 1, 0, false);
    // Event 100 carries the code of the mode's own Escape slot, here 0. As nothing replaces it, no
    // result event 101 follows.
    EXPECT_EQ(host.events, (std::vector<std::pair<int, int>>{{100, 0}}));
    EXPECT_EQ(modes.Current(), first);

    const int selectCode = 2;
    // The host keeps only a pointer, so selectCode must live until the key has been handled. The
    // answer 2 replaces the mode's 0 and is then applied like any result code.
    host.escapeAnswer = &selectCode;
    host.events.clear();
    view.OnKeyDown(VK_ESCAPE, 1, 0, false);
    EXPECT_EQ(host.events, (std::vector<std::pair<int, int>>{{100, 0}, {101, 2}}));
    EXPECT_TRUE(log.contains("select.Begin"));
    EXPECT_NE(modes.Current(), first);
}

TEST_F(ModeDispatchTest, ResultCodesStartTheirModesAndCommands)
{
    // Code 3 hands this text of the current mode to the text mode's factory, so it has to be set
    // before the code is applied.
    first->m_text3 = QStringLiteral("会議室");
    QString textGiven;
    PlanModes::SetTextModeFactory([&](const QString& text) {
        textGiven = text;
        return std::make_unique<FakeMode>("text", log);
    });
    view.ApplyModeResult(3);
    EXPECT_EQ(textGiven, QStringLiteral("会議室"));
    EXPECT_TRUE(log.contains("text.Begin"));

    // Codes 6, 7 and 8 each send one command, recorded in call order.
    view.ApplyModeResult(6);
    view.ApplyModeResult(7);
    view.ApplyModeResult(8);
    EXPECT_EQ(host.commands, (std::vector<unsigned>{32790, 32858, 33087}));

    // Without a door to re-place only the event is raised.
    const int bars = host.barRefreshes;
    view.ApplyModeResult(5);
    EXPECT_EQ(host.barRefreshes, bars);
    EXPECT_EQ(host.events.back(), (std::pair<int, int>{101, 5}));

    view.ApplyModeResult(1);
    // Comparing the runtime class shows that code 1 installs a plain skMode and not the select
    // mode.
    EXPECT_EQ(modes.Current()->GetRuntimeClass(), RUNTIME_CLASS(skMode));
}

TEST_F(ModeDispatchTest, TheKeyboardContextMenuCallsTheRightButtonUpSlotAtFourFour)
{
    // The keyboard gives no pointer position, so fixed coordinates are passed with no flags; the
    // single log entry shows that no button-down slot is called first.
    view.OnContextMenu();
    EXPECT_EQ(log, QStringList{"first.RButtonUp 0 4 4"});
}

TEST_F(ModeDispatchTest, AModeRefusingItsStartLeavesAWorkingMode)
{
    auto refusing = std::make_unique<FakeMode>("refusing", log);
    // A Begin result of 0 is a refusal, and StartMode then returns false.
    refusing->beginResult = 0;
    EXPECT_FALSE(modes.StartMode(std::move(refusing)));
    // The old mode was ended and is begun again, so it is current and not finished.
    EXPECT_EQ(log, (QStringList{"first.End", "refusing.Begin", "first.Begin"}));
    EXPECT_EQ(modes.Current(), first);
    EXPECT_FALSE(first->IsFinished());

    // When the old mode refuses too, the select mode takes over.
    first->beginResult = 0;
    log.clear();
    auto again = std::make_unique<FakeMode>("refusing", log);
    again->beginResult = 0;
    EXPECT_FALSE(modes.StartMode(std::move(again)));
    // The fallback order is fixed: the old mode ends before the new one is tried, then gets its
    // second chance, and only after that does the select mode begin.
    EXPECT_EQ(log, (QStringList{"first.End", "refusing.Begin", "first.Begin", "select.Begin"}));
    ASSERT_NE(modes.Current(), nullptr);
    EXPECT_FALSE(modes.Current()->IsFinished());
}

TEST_F(ModeDispatchTest, ContinuousInputFollowsTheSwitchInvertedByControl)
{
    struct Case
    {
        bool application;
        bool on;
        int flags;
        int expected;
    };
    // Without an application the answer is 0. Otherwise it is the switch, inverted by MK_CONTROL:
    // on with Control gives 0, off with Control gives 1.
    const Case cases[] = {
        {false, true, 0, 0}, {true, true, 0, 1}, {true, true, MK_CONTROL, 0},
        {true, false, 0, 0}, {true, false, MK_CONTROL, 1},
    };
    for (const Case& c : cases) {
        host.hasApplication = c.application;
        host.continuous = c.on;
        EXPECT_EQ(first->IsContinuousInput(c.flags), c.expected) << c.application << c.on << c.flags;
    }
}

TEST_F(ModeDispatchTest, WindowMessagesReachTheModeWithClientPixelsAndFlags)
{
    // A click is a press and a release. The press has MK_LBUTTON (1) plus MK_CONTROL (8) = 9; at
    // the release the button is already up, leaving 8.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, QPoint(30, 40));
    QTest::keyClick(&view, Qt::Key_Plus, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Equal);
    EXPECT_TRUE(log.contains("first.LButtonDown 9 30 40"));
    EXPECT_TRUE(log.contains("first.LButtonUp 8 30 40"));
    EXPECT_TRUE(log.contains("first.KeyPlus 0"));
    EXPECT_TRUE(log.contains("first.KeyDown 187"));

    // A wheel turned towards the user zooms out, once per message.
    QWheelEvent wheel(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so the command is recorded before the next line. The delta of
    // -120 is one wheel notch.
    QApplication::sendEvent(&view, &wheel);
    EXPECT_EQ(host.commands, (std::vector<unsigned>{CCorbelView::kZoomOutCommand}));
}

namespace {

// Overrides nothing but the guide texts, so whatever else the frame reads comes from skMode's
// defaults.
class GuideMode : public skMode
{
public:
    void GetGuideTexts(QString& first, QString& second) override
    {
        first = QStringLiteral("始点を指示");
        second = QStringLiteral("右クリックで終了");
    }
};

} // namespace

TEST_F(ModeDispatchTest, TheFrameReadsTheCurrentModesStatusTexts)
{
    PlanModes none;
    QString a;
    QString b;
    int width = 112;
    // With no current mode there is nothing to read, and the call reports false.
    EXPECT_FALSE(PlanFrameServices(none, nullptr).GetModeStatusTexts(a, b, width));
    modes.StartMode(std::make_unique<GuideMode>());
    ASSERT_TRUE(PlanFrameServices(modes, nullptr).GetModeStatusTexts(a, b, width));
    EXPECT_EQ(a, QStringLiteral("始点を指示"));
    EXPECT_EQ(b, QStringLiteral("右クリックで終了"));
    // The width goes in by reference and keeps the caller's 112, as this mode sets none.
    EXPECT_EQ(width, 112);
}
