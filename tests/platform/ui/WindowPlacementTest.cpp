// A window's placement: the frame's corner and the inside's size, fitted so that the whole frame,
// title bar first, stands on the screen's available area.
#include "platform/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, FittedSoThatTheFrameStandsInsideTheArea)
{
    const QRect area(0, 24, 1600, 976);
    const QMargins frame(2, 22, 2, 2);
    struct Case
    {
        const char* what;
        QRect placement;
        QMargins frame;
        QRect expected;
    };
    for (const Case& c : {
             Case{"inside: as it was", QRect(100, 100, 950, 713), frame, QRect(100, 100, 950, 713)},
             Case{"title bar above the area", QRect(100, 10, 950, 713), frame, QRect(100, 24, 950, 713)},
             Case{"corner off to the left", QRect(-300, 100, 950, 713), frame, QRect(0, 100, 950, 713)},
             Case{"frame past the lower right corner", QRect(1000, 500, 950, 713), frame,
                  QRect(646, 263, 950, 713)},
             Case{"inside as large as the area: the frame's margins come off", QRect(0, 24, 1600, 976), frame,
                  QRect(0, 24, 1596, 952)},
             Case{"no frame (no window manager)", QRect(0, 24, 1600, 976), QMargins(), QRect(0, 24, 1600, 976)},
         })
        EXPECT_EQ(platform::ui::FitPlacement(c.placement, c.frame, area), c.expected) << c.what;
}

// Put back, a window's placement reads as it was given: reopening never moves it.
TEST(WindowPlacement, APlacedWindowReadsItsPlacementBack)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placement(area.left() + 40, area.top() + 30, 500, 300);
    for (int reopen = 0; reopen < 3; ++reopen) {
        QWidget window;
        platform::ui::PlaceWindow(window, placement);
        window.show();
        EXPECT_EQ(platform::ui::WindowPlacement(window), placement) << "reopen " << reopen;
    }
}

} // namespace
