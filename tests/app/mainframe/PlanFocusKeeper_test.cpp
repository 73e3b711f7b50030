// The keys go back to the plan when a dialog or a menu of the frame closes, or when the frame
// takes input again; a text field's own menu leaves them in the field.
#include "app/mainframe/PlanFocusKeeper.h"
#include "support/WindowWait.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class PlanFocusKeeperTest : public ::testing::Test
{
protected:
    PlanFocusKeeperTest()
    {
        auto* layout = new QVBoxLayout(&frame);
        combo = new QComboBox(&frame);
        combo->addItems({QStringLiteral("自動吸着"), QStringLiteral("壁面端点吸着")});
        field = new QLineEdit(&frame);
        plan = new QWidget(&frame);
        plan->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(combo);
        layout->addWidget(field);
        layout->addWidget(plan);
        new PlanFocusKeeper(frame, [this] { plan->setFocus(); });
        frame.show();
        frame.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame, kWindowWaitMs));
    }

    // Lets the keeper's posted step run. (The focus checked is the frame's focus child: the widget
    // that has the keys whenever the frame is the active window.)
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QWidget frame;
    QComboBox* combo = nullptr;
    QLineEdit* field = nullptr;
    QWidget* plan = nullptr;
};

TEST_F(PlanFocusKeeperTest, ADialogOrMenuClosingOrTheFrameEnabledGivesThePlanTheKeys)
{
    combo->setFocus();
    {
        QDialog dialog(&frame);
        dialog.show();
        dialog.hide();
    }
    Settle();
    EXPECT_EQ(frame.focusWidget(), plan) << "after a dialog";

    combo->setFocus();
    QMenu menu(&frame);
    menu.addAction(QStringLiteral("右90度回転"));
    menu.popup(frame.mapToGlobal(QPoint(10, 10)));
    menu.close();
    Settle();
    EXPECT_EQ(frame.focusWidget(), plan) << "after a menu";

    combo->setFocus();
    frame.setEnabled(false);
    frame.setEnabled(true);
    Settle();
    EXPECT_EQ(frame.focusWidget(), plan) << "after the frame took input again";

    field->setFocus();
    QMenu fieldMenu(field);
    fieldMenu.addAction(QStringLiteral("貼り付け"));
    fieldMenu.popup(field->mapToGlobal(QPoint(2, 2)));
    fieldMenu.close();
    Settle();
    EXPECT_EQ(frame.focusWidget(), field) << "the field's own menu leaves the keys in the field";
}

} // namespace
