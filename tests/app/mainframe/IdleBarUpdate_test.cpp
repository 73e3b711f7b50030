// The bars are brought up to date when the program's loop goes idle, also after a command whose own
// box ran a loop of its own and that changed the document once the box had closed.
#include "app/mainframe/IdleBarUpdate.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

TEST(IdleBarUpdateTest, UpdatesAgainWhenACommandsOwnLoopHasEnded)
{
    QObject owner;
    QEventLoop outer;
    QEventLoop box;
    int documentState = 0;
    std::vector<std::pair<int, int>> updates; // (loop level, state the bars saw)
    bool timedOut = false;

    auto* idle = new IdleBarUpdate(owner, [&] {
        const int level = QThread::currentThread()->loopLevel();
        updates.emplace_back(level, documentState);
        if (level > 1)
            box.quit();
        else if (documentState == 1)
            outer.quit();
    });
    // The command: a click starts it, its box runs a loop, and the document changes afterwards.
    QTimer::singleShot(0, &owner, [&] {
        idle->MarkStale(); // as the click that chose the command does
        box.exec();
        documentState = 1;
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &owner, [&] {
        timedOut = true;
        box.quit();
        outer.quit();
    });
    guard.start(20000);
    outer.exec();

    ASSERT_FALSE(timedOut) << "the bars were not updated after the command";
    ASSERT_GE(updates.size(), 2u);
    EXPECT_EQ(updates.back(), std::make_pair(1, 1));
    EXPECT_TRUE(std::any_of(updates.begin(), updates.end(), [](const auto& each) { return each.first == 2; }));
}
