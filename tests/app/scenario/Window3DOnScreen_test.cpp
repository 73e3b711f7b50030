// The 3D window of the running program as the X server shows it: the shipped sample opened, the
// window opened from the menu command, its pixels read back from the screen (not from the
// engine's picture path), before and after a drag; its tool bar below its menu bar.
#include "ScenarioProgram.h"

#include "uikit/bars/CBarButton.h"
#include "view3d/View3DWindow.h"
#include "view3d/skToolBar3D.h"
#include "view3d/skViewChild.h"
#include "view3d/skViewFrame.h"
#include "support/WindowWait.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

constexpr unsigned ID_3D_WINDOW = 32897;

// What the screen shows where the view lies.
QImage OnScreen(const skViewChild& view)
{
    scenario::Program::Settle(200);
    const QPoint at = view.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), view.width(), view.height()).toImage();
}

int Colours(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            seen.insert(image.pixel(x, y) & 0xFFFFFF);
    return int(seen.size());
}

// The share of sampled pixels that differ between the two pictures.
double Changed(const QImage& a, const QImage& b)
{
    int changed = 0, all = 0;
    for (int y = 0; y < a.height() && y < b.height(); y += 4)
        for (int x = 0; x < a.width() && x < b.width(); x += 4, ++all)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return all ? double(changed) / all : 0.0;
}

class Window3DOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A copy of the sample, so that tests running beside this one never find it in use.
        const QString sample = profile.Path(QStringLiteral("サンプル.q3d"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARO_BUILD_DIR "/bin/data/sample/サンプル.q3d"), sample));
        program = std::make_unique<scenario::Program>(profile, QStringList{sample}, false);
        ASSERT_TRUE(program->Started());
        program->Command(ID_3D_WINDOW);
        View3DWindow* window = program->Window3D();
        ASSERT_TRUE(window && window->IsWindow()) << "the 3D window did not open";
        frame = window->Frame();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame, kWindowWaitMs));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->View()->OnScreenWindow(), kWindowWaitMs));
        view = frame->View();
    }

    scenario::Profile profile;
    std::unique_ptr<scenario::Program> program;
    skViewFrame* frame = nullptr;
    skViewChild* view = nullptr;
};

TEST_F(Window3DOnScreen, TheScreenShowsTheSceneAndFollowsADrag)
{
    // The first frame reaches the screen when the machine gets to it: look for up to 20 s.
    QDeadlineTimer shown(20000);
    QImage first;
    do
        first = OnScreen(*view);
    while (Colours(first) <= 20 && !shown.hasExpired());
    scenario::SavePicture(first, QStringLiteral("window3d-on-screen.png"));
    EXPECT_GT(Colours(first), 20) << "the 3D window shows one colour on screen";

    // A drag in the window turns the view.
    QWindow* surface = view->OnScreenWindow();
    const QPoint centre = view->rect().center();
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, centre);
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(surface, centre + QPoint(step * 30, 0));
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, centre + QPoint(150, 0));
    // So does the redraw.
    QDeadlineTimer deadline(20000);
    double changed = 0;
    do
        changed = Changed(first, OnScreen(*view));
    while (changed <= 0.05 && !deadline.hasExpired());
    EXPECT_GT(changed, 0.05) << "the screen did not follow the drag";

}

TEST_F(Window3DOnScreen, TheToolBarLiesBelowTheMenuBarAndTheViewBelowTheToolBar)
{
    const QMenuBar* bar = frame->menuBar();
    ASSERT_TRUE(bar && bar->isVisible());
    const int menuBottom = bar->mapTo(frame, QPoint(0, bar->height())).y();
    const QRect tools(frame->ToolBar()->mapTo(frame, QPoint(0, 0)), frame->ToolBar()->size());
    EXPECT_GE(tools.top(), menuBottom) << "the tool bar lies under the menu bar";
    EXPECT_GE(view->mapTo(frame, QPoint(0, 0)).y(), tools.bottom() + 1) << "the view covers the tool bar";
    // Every button lies wholly inside the bar.
    const skToolBar3D& toolBar = *frame->ToolBar();
    ASSERT_GT(toolBar.GetItemCount(), 0);
    for (int i = 0; i < toolBar.GetItemCount(); ++i) {
        const auto* r = toolBar.GetItem(i)->GetRect();
        EXPECT_GE(r->top, 0) << "item " << i << " is cut at the top";
        EXPECT_LE(r->bottom, toolBar.height()) << "item " << i << " is cut at the bottom";
    }
}

TEST_F(Window3DOnScreen, AMinimisedWindowHasATaskbarWindowThatBringsItBack)
{
    View3DWindow& window = *program->Window3D();
    frame->showMinimized();
    QDeadlineTimer deadline(20000);
    while (!window.StandIn() && !deadline.hasExpired())
        scenario::Program::Settle(50);
    QWidget* standIn = window.StandIn();
    ASSERT_NE(standIn, nullptr) << "no taskbar window stands for the minimised 3D window";
    EXPECT_EQ(standIn->windowTitle(), QStringLiteral("3Dウィンドウ"));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(window.IsWindow());
    EXPECT_TRUE(window.IsMinimized());

    // Restoring the taskbar window brings the 3D window back, and the stand-in goes.
    standIn->showNormal();
    scenario::Program::Settle(200);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(window.StandIn(), nullptr);

    // Closing the taskbar window closes the 3D window.
    frame->showMinimized();
    QDeadlineTimer again(20000);
    while (!window.StandIn() && !again.hasExpired())
        scenario::Program::Settle(50);
    ASSERT_NE(window.StandIn(), nullptr);
    window.StandIn()->close();
    scenario::Program::Settle(200);
    EXPECT_FALSE(window.IsWindow());
}

} // namespace
