// Walk play on the worker: a short track recorded into an AVI whose chunks are walked, a
// file that cannot be begun reported as a failure, and a play stopped on request.
#include "View3DFixture.h"

#include "platform/engine3d/GlEngine.h"
#include "platform/ui/MessageBox.h"
#include "tests/platform/engine3d/AviWalk.h"
#include "view3d/skViewFrame.h"
#include "view3d/skWalkPlay.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace platform::engine3d;
using view3dtest::View3DTest;

class WalkPlayTest : public View3DTest
{
protected:
    void SetUp() override
    {
        Add(Desk(0, 0));
        Add(Wall({{-3000, 2000}, {3000, 2000}}));
        skPolyline input(0, 0, 1, 0x0000FF, std::vector<skPoint>{{-2000, -3000}, {-500, -3000}});
        Add(std::make_unique<skTrack>(input));
        previous = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            messages << request.text;
            return int(platform::ui::IDOK);
        });
        frame = std::make_unique<skViewFrame>(nullptr, std::make_unique<GlEngine>(), skViewChild::Surface::Offscreen);
        const QRect rect(0, 0, 640, 480);
        frame->Create3DWindow(&rect, nullptr, false);
        ASSERT_TRUE(frame->View()->IsEngineReady());
        frame->View()->SetWalkSpeed(10);
    }
    void TearDown() override
    {
        frame.reset();
        platform::ui::setMessageBoxHandler(previous);
    }
    // Runs the event loop until the play has ended (false after 60 s).
    bool WaitForEnd()
    {
        QElapsedTimer clock;
        clock.start();
        while (frame->HasPlayThread() && clock.elapsed() < 60000)
            QTest::qWait(20);
        return !frame->HasPlayThread();
    }

    std::unique_ptr<skViewFrame> frame;
    QStringList messages;
    platform::ui::MessageBoxHandler previous;
    QTemporaryDir folder;
};

TEST_F(WalkPlayTest, RecordsAShortTrackIntoAWellFormedAvi)
{
    const QString path = folder.filePath(QStringLiteral("walk.avi"));
    frame->StartMovieOutput(path, 15, 160, 120);
    ASSERT_TRUE(WaitForEnd());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const AviWalk walk = AviWalk::of(file.readAll());
    EXPECT_EQ(walk.error, "");
    EXPECT_EQ(walk.avihWidth, 160u);
    EXPECT_EQ(walk.avihHeight, 120u);
    EXPECT_EQ(walk.strhRate, 15u);
    // 1500 mm at 1.2 mm a millisecond: 1250 ms, one frame each 1/15 s and the first.
    EXPECT_GE(walk.frames.size(), 18u);
    EXPECT_LE(walk.frames.size(), 21u);
    EXPECT_EQ(messages, QStringList{QStringLiteral("ムービー出力が終了しました")});
    EXPECT_EQ(frame->View()->DrawThread(), std::this_thread::get_id()) << "the drawing came back";
    EXPECT_EQ(frame->View()->Redraw(), kOk);
}

TEST_F(WalkPlayTest, AFileThatCannotBeBegunIsReportedAsAFailure)
{
    frame->StartMovieOutput(folder.filePath(QStringLiteral("missing/folder/walk.avi")), 15, 160, 120);
    ASSERT_TRUE(WaitForEnd());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("AVI出力の初期化に失敗しました。"))) << messages[0].toStdString();
}

TEST_F(WalkPlayTest, AStoppedRecordingLeavesAClosedFile)
{
    frame->View()->SetWalkSpeed(1); // 12.5 s of walk: stopped long before its end
    const QString path = folder.filePath(QStringLiteral("stopped.avi"));
    frame->StartMovieOutput(path, 15, 160, 120);
    ASSERT_TRUE(frame->HasPlayThread());
    frame->PlayThread()->SetAborted();
    frame->KillThread();
    EXPECT_FALSE(frame->HasPlayThread());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const AviWalk walk = AviWalk::of(file.readAll());
    EXPECT_EQ(walk.error, "");
    EXPECT_GE(walk.frames.size(), 1u);
    EXPECT_EQ(messages, QStringList{QStringLiteral("ムービー出力を中断しました")});
}

TEST_F(WalkPlayTest, LookAroundPlayTurnsTheCameraAndStopsOnRequest)
{
    CameraView before;
    frame->View()->Engine().EngineGetCamera(before);
    frame->StartViewAround();
    EXPECT_EQ(frame->View()->NavigationMode(), skViewChild::NavLookAroundPlay);
    // The worker runs at idle priority: wait for its first frames to move the slider.
    QElapsedTimer clock;
    clock.start();
    while (frame->PlayPosition() < 2 && clock.elapsed() < 20000)
        QTest::qWait(20);
    ASSERT_GE(frame->PlayPosition(), 2);
    EXPECT_EQ(frame->View()->Redraw(), kWrongThread) << "the worker owns the drawing";
    frame->KillThread();
    CameraView after;
    frame->View()->Engine().EngineGetCamera(after);
    EXPECT_FALSE(after.direction == before.direction);
    EXPECT_NE(frame->View()->NavigationMode(), skViewChild::NavLookAroundPlay);
}

// Cameras as far apart as a layout keeps them (its reach corner to corner), at every walk speed:
// the walk's clock stops at a day, however long the way.
TEST_F(WalkPlayTest, ATrackAcrossThePlanWalksForADayAtMost)
{
    struct Sink final : IWalkPlaySink
    {
        int SliderPosition() const override { return 0; }
        int LastSliderPosition() const override { return 0; }
        void SetSlider(int) override {}
        void ShowProgress(std::uint32_t, std::uint32_t) override {}
        void ShowWalker(double, double) override {}
    } sink;
    constexpr std::uint32_t kDay = 24u * 60 * 60 * 1000;
    sk3DViewPointArray cameras;
    for (const double at : {-1e9, 0.0, 1e9})
        cameras.Add(std::make_unique<sk3DViewPoint>(QString(), std::array<double, 3>{at, at, 1500.0},
                                                    std::array<double, 3>{1.0, 0.0, 0.0}, 60.0, 0.0, 1000.0));
    for (const int speed : {0, 1, 10}) {
        skWalkPlayTrack play(*frame->View(), sink, cameras);
        ASSERT_TRUE(play.Prepare(speed, 0)) << speed;
        EXPECT_EQ(play.m_total, kDay) << speed;
    }
    // A short track keeps its own time: 1500 mm at 1.2 mm a millisecond.
    sk3DViewPointArray near;
    for (const double x : {-2000.0, -500.0})
        near.Add(std::make_unique<sk3DViewPoint>(QString(), std::array<double, 3>{x, -3000.0, 1500.0},
                                                 std::array<double, 3>{1.0, 0.0, 0.0}, 60.0, 0.0, 1000.0));
    skWalkPlayTrack play(*frame->View(), sink, near);
    ASSERT_TRUE(play.Prepare(10, 0));
    EXPECT_EQ(play.m_total, 1250u);
}

} // namespace
