// The connection point handler of the Properties command: one point takes its
// mark and size; several points take only what the user ticked, the boxes
// opening unticked and staying so while values change.
#include "elements/ShellPropertiesTest.h"

#include "core/controlpoint/skControlPoint.h"
#include "elements/controlpoint/PointProperties.h"
#include "elements/controlpoint/skPointChangeDialogs.h"

#include <QAbstractButton>

namespace {

// Runs EditPointProperties on a list of connection points and answers the dialog it opens. The
// number of selected points decides which dialog that is, and its answer must be registered before
// edit() is called. Results are read from the list's living members, and the step counter shows
// whether a change was recorded.
class PointPropertiesTest : public elementtest::ShellPropertiesTest
{
protected:
    skControlPoint* addPoint(double x, std::int32_t kind, std::int32_t size)
    {
        auto point = std::make_unique<skControlPoint>(skPoint{x, 0}, 3);
        point->m_markerKind = kind;
        point->m_markerSize = size;
        return addTo(std::move(point));
    }
    // Sorted by kind and then size, so the expected pairs do not depend on the order of the list
    // after an edit.
    std::vector<std::pair<std::int32_t, std::int32_t>> marks()
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (skPrimitive* member : list().GetAliveMembers())
            if (auto* point = dynamic_cast<skControlPoint*>(member))
                out.push_back({point->m_markerKind, point->m_markerSize});
        std::sort(out.begin(), out.end());
        return out;
    }
    bool edit() { return EditPointProperties({list(), nullptr, &defaults}); }
    static void Click(CDialog& d, unsigned id) { d.GetDlgItemAs<QAbstractButton>(id)->click(); }
};

TEST_F(PointPropertiesTest, OnePointTakesItsMarkAndSize)
{
    addPoint(0, skControlPoint::MarkerDiagonalCross, 4)->Select();
    // Taken after the point is added and selected, so the difference counts the edits alone.
    const std::uint32_t step = list().GetCurrentStep();
    Answer<skSinglePointChangeDialog>([](skSinglePointChangeDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(d.IDC_DIAGONAL), 1u);
        Click(d, d.IDC_UPRIGHT);
        Type(d, d.IDC_SIZE, "9");
    });
    ASSERT_TRUE(edit());
    EXPECT_EQ(list().GetCurrentStep(), step + 1);
    EXPECT_EQ(marks(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 9}}));
    EXPECT_EQ(defaults.calls, 0) << "points keep no defaults";

    // The point is not selected again, so this edit relies on the selection outlasting the first
    // one. The refused text leaves the counter at the value of that edit.
    Answer<skSinglePointChangeDialog>([](skSinglePointChangeDialog& d) { Type(d, d.IDC_SIZE, "big"); });
    EXPECT_FALSE(edit());
    EXPECT_TRUE(refused);
    EXPECT_EQ(list().GetCurrentStep(), step + 1);
}

TEST_F(PointPropertiesTest, SeveralPointsTakeOnlyTheTickedValues)
{
    addPoint(0, skControlPoint::MarkerUprightCross, 4)->Select();
    addPoint(100, skControlPoint::MarkerDiagonalCross, 6)->Select();
    Answer<skMultiPointChangeDialog>([](skMultiPointChangeDialog& d) {
        Click(d, d.IDC_DIAGONAL);
        Type(d, d.IDC_SIZE, "8");
        EXPECT_EQ(d.IsDlgButtonChecked(d.IDC_CHANGE_KIND), 0u) << "only the user ticks";
        EXPECT_EQ(d.IsDlgButtonChecked(d.IDC_CHANGE_SIZE), 0u);
        d.CheckDlgButton(d.IDC_CHANGE_SIZE, 1);
    });
    ASSERT_TRUE(edit());
    // Sizes 4 and 6 both become 8, while the kinds 1 and 0 survive the click because their box was
    // never ticked.
    EXPECT_EQ(marks(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 8}, {1, 8}}));
}

} // namespace
