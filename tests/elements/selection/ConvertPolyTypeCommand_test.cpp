// The polygonise and explode command: its dialog (template 532) with the
// preset choice, the refusals with their messages, and the undo step that a
// failed join takes back.
#include "elements/selection/ConvertPolyTypeCommand.h"

#include "elements/ResourceDialogTest.h"

#include "core/ModelTestDoubles.h"
#include "core/skPrimitiveList.h"
#include "elements/polygon/skPolygon.h"
#include "elements/selection/CConvertPolyType.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <optional>

namespace {

using Points = std::vector<skPoint>;

// Runs the polygonise and explode command against a fake document and watches what it leaves in
// the shape list. Each test puts selected lines in the list, and Run starts the command while a
// timer clicks through the dialog that opens inside it. The tests then read the same list for live
// shapes and undo steps, the model doubles for modification and refresh counts, and the collected
// messages for refusals. These counts add up over a test, so a later check also covers the earlier
// runs.
class ConvertCommandTest : public elementtest::ResourceDialogTest
{
protected:
    // The command gets only the document, so the list has to be hooked into it before any test
    // body runs.
    void SetUp() override
    {
        ResourceDialogTest::SetUp();
        model.document.list = &list;
    }
    void TearDown() override
    {
        list.DeleteAll();
        ResourceDialogTest::TearDown();
    }

    // The line is selected as soon as it is added, so every line made so far in a test takes part
    // in the next Run.
    skPolyline* Line(const Points& points)
    {
        auto* line = new skPolyline(4, 0, 1, 0, points);
        list.AddTail(line);
        line->Select();
        return line;
    }
    // Runs the command, answering its dialog with a choice (none: cancel);
    // shown tells which choice the dialog showed first.
    bool Run(std::optional<int> choice)
    {
        // Cleared for each run, because the timer below records a preset only while shown is
        // empty.
        shown.reset();
        QTimer timer;
        timer.setInterval(10);
        // The command does not return while its dialog is open, so the answer has to come from a
        // timer firing inside the dialog's loop. Ticks that find no visible dialog do nothing.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            CConvertPolyType* dialog = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* shownDialog = dynamic_cast<CConvertPolyType*>(widget); shownDialog && widget->isVisible())
                    dialog = shownDialog;
            if (!dialog)
                return;
            // Answered until it closes: an answer given before its loop runs is not heard.
            for (const unsigned id : {CConvertPolyType::IDC_EXPLODE, CConvertPolyType::IDC_TO_POLYGON,
                                      CConvertPolyType::IDC_TO_POLYLINE})
                if (!shown && dialog->GetDlgItemAs<QAbstractButton>(id)->isChecked())
                    shown = int(id - CConvertPolyType::IDC_EXPLODE);
            // A choice is the button's offset from IDC_EXPLODE, the same numbering in which shown
            // is recorded. The preset is read above, before this click can change it.
            if (choice)
                dialog->GetDlgItemAs<QAbstractButton>(CConvertPolyType::IDC_EXPLODE + unsigned(*choice))->click();
            // Button 1 accepts the dialog and button 2 cancels it.
            dialog->GetDlgItemAs<QAbstractButton>(choice ? 1 : 2)->click();
        });
        timer.start();
        return RunConvertPolyTypeCommand(model.document);
    }

    modeltest::ModelFixture model;
    skPrimitiveList list;
    std::optional<int> shown;
};

} // namespace

TEST_F(ConvertCommandTest, WithoutShapesThereIsNoDialog)
{
    // Called directly, without the timer of Run: a dialog opened here would have nobody to answer
    // it. The first call has an empty list, the second no list at all.
    EXPECT_FALSE(RunConvertPolyTypeCommand(model.document));
    model.document.list = nullptr;
    EXPECT_FALSE(RunConvertPolyTypeCommand(model.document));
}

TEST_F(ConvertCommandTest, ExplodeIsPresetForOneShapeAndSplitsIt)
{
    Line({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_FALSE(Run(std::nullopt));
    EXPECT_EQ(shown, CConvertPolyType::Explode);
    EXPECT_EQ(list.GetLastStep(), 0u) << "cancelled: no step";

    EXPECT_TRUE(Run(CConvertPolyType::Explode));
    // Three points make two segments, so two live lines stand in for the one that was split.
    EXPECT_EQ(list.CountAlive(), 2);
    EXPECT_EQ(list.GetLastStep(), 1u);
    EXPECT_EQ(model.document.modified, 1);
    EXPECT_EQ(model.document.refreshes, 1);
    EXPECT_EQ(model.application.barRefreshes, 1);

    // Two-point lines cannot be split further.
    EXPECT_FALSE(Run(CConvertPolyType::Explode));
    // The preset has moved from explode to polygon, since the split left two selected lines
    // instead of one shape.
    EXPECT_EQ(shown, CConvertPolyType::ToPolygon);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("これ以上、分割できません。"));
    EXPECT_EQ(list.GetLastStep(), 1u);
}

TEST_F(ConvertCommandTest, JoinsRefuseTooLittleAndTakeBackAFailedStep)
{
    // One line is refused for both joins, but with different messages: the polyline join misses a
    // second shape, the polygon join misses edges. Two lines still have too few edges for a
    // polygon.
    Line({{0, 0}, {10, 0}});
    EXPECT_FALSE(Run(CConvertPolyType::ToPolyline));
    EXPECT_FALSE(Run(CConvertPolyType::ToPolygon));
    Line({{10, 0}, {10, 10}});
    EXPECT_FALSE(Run(CConvertPolyType::ToPolygon));
    EXPECT_EQ(list.GetLastStep(), 0u) << "refusals open no step";
    Line({{10, 10}, {20, 20}});
    // Three edges pass the count check, but the chain runs from (0,0) to (20,20) and does not
    // close. This refusal comes only after a step was opened, so both step counters must return to
    // 0.
    EXPECT_FALSE(Run(CConvertPolyType::ToPolygon));
    EXPECT_EQ(list.GetLastStep(), 0u) << "the failed join's step is taken back";
    EXPECT_EQ(list.GetCurrentStep(), 0u);
    EXPECT_EQ(messages, (QStringList{QStringLiteral("編集対象の図形が1つしか選ばれていないため、合体できません。"),
                                     QStringLiteral("選択した図形の辺が少ないため、合体できません。"),
                                     QStringLiteral("選択した図形の辺が少ないため、合体できません。"),
                                     QStringLiteral("頂点同士が離れているため、閉じた図形にできません。")}));

    EXPECT_TRUE(Run(CConvertPolyType::ToPolyline));
    EXPECT_EQ(list.CountAlive(), 1);
    // Three lines have six end points, and the two shared corners merge, which leaves four.
    EXPECT_EQ(dynamic_cast<skPolyline*>(list.GetAliveMembers()[0])->Points().size(), 4u);
    EXPECT_EQ(model.document.modified, 1);
}
