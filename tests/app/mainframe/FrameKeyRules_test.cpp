// The frame's key rules with a drop-down list in a palette: the keys stay with the list, and
// Return in its open list chooses the highlighted entry (the list acts on Return's override).
#include "app/mainframe/FrameKeyRules.h"

#include "platform/ui/ComboBox.h"
#include "support/WindowWait.h"

#include <QAbstractItemView>
#include <QDockWidget>
#include <QMainWindow>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(FrameKeyRulesTest, ReturnInAPalettesOpenListChoosesTheHighlightedEntryAndRunsNoFrameKey)
{
    QMainWindow frame;
    frame.setCentralWidget(new QWidget);
    auto* dock = new QDockWidget(&frame);
    auto* list = new platform::ui::ComboBox;
    list->addItems({QStringLiteral("Chair"), QStringLiteral("Desk"), QStringLiteral("Sofa")});
    dock->setWidget(list);
    frame.addDockWidget(Qt::LeftDockWidgetArea, dock);
    int frameKeys = 0;
    auto* returnKey = new QShortcut(QKeySequence(Qt::Key_Return), &frame);
    QObject::connect(returnKey, &QShortcut::activated, [&frameKeys] { ++frameKeys; });
    FrameKeyRules rules(frame, {});
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, kWindowWaitMs));
    QSignalSpy chosen(list, &QComboBox::activated);

    list->setFocus();
    list->showPopup();
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window(), kWindowWaitMs));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);

    EXPECT_FALSE(view->window()->isVisible()) << "Return left the list open";
    EXPECT_EQ(list->currentIndex(), 1);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    EXPECT_EQ(frameKeys, 0) << "the frame's Return ran for a key typed in the list";
}
