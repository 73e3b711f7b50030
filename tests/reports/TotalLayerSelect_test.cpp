// The totals layer selection: the layers offered with the ticks kept under their names, OK
// keeping every tick and telling whether any changed, Cancel keeping nothing.
#include "reports/tallies/CDlgTotalLayerSelect.h"

#include "elements/ResourceDialogTest.h"

#include <QAbstractButton>
#include <QTreeWidget>

#include <map>

namespace {

// Stands in for the place where ticks are stored with a map from layer name to tick, and works the
// dialog through its real controls. The map lives as long as the test, so a second dialog starts
// from what the first one kept.
class TotalLayerSelectTest : public elementtest::ResourceDialogTest
{
protected:
    CDlgTotalLayerSelect::Store Store()
    {
        // Looks before it reads, because kept[name] alone would insert an entry and the Cancel
        // test expects the map to stay empty. Unknown names count as unticked.
        return {[this](const QString& name) { return kept.count(name) ? kept[name] : 0; },
                [this](const QString& name, int ticked) { kept[name] = ticked; }};
    }
    static QTreeWidget* List(CDlgTotalLayerSelect& dialog)
    {
        return dialog.GetDlgItemAs<QTreeWidget>(CDlgTotalLayerSelect::IDC_LAYERS);
    }
    // The tests pass 1 for OK and 2 for Cancel.
    static void Press(CDlgTotalLayerSelect& dialog, unsigned button)
    {
        dialog.GetDlgItemAs<QAbstractButton>(button)->click();
    }
    // The row follows the order of the names given to the dialog.
    static void Tick(CDlgTotalLayerSelect& dialog, int row, bool on)
    {
        List(dialog)->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }

    std::map<QString, int> kept;
};

} // namespace

TEST_F(TotalLayerSelectTest, TheLayersShowTheirKeptTicksAndOkKeepsTheNewOnes)
{
    for (const int layer : {0, 1, 3})
        EXPECT_FALSE(CDlgTotalLayerSelect::IsOffered(layer)) << layer;
    EXPECT_TRUE(CDlgTotalLayerSelect::IsOffered(5));
    kept[QStringLiteral("備品")] = 1;
    CDlgTotalLayerSelect dialog({QStringLiteral("床・壁"), QStringLiteral("備品"), QString()}, Store());
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("集計レイヤ選択"));
    QTreeWidget* list = List(dialog);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("レイヤ名"));
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Checked);

    // Unticked and ticked again: nothing changed.
    Tick(dialog, 1, false);
    Tick(dialog, 1, true);
    Press(dialog, 1);
    // The comparison is between the stored and the final ticks, so clicks that cancel out do not
    // count as a change.
    EXPECT_FALSE(dialog.m_changed);
    EXPECT_EQ(kept[QStringLiteral("床・壁")], 0);

    // 備品 is still 1 in the map; only the newly ticked row 0 differs from what is stored.
    CDlgTotalLayerSelect again({QStringLiteral("床・壁"), QStringLiteral("備品")}, Store());
    ASSERT_TRUE(again.Create());
    Tick(again, 0, true);
    Press(again, 1);
    EXPECT_TRUE(again.m_changed);
    EXPECT_EQ(kept[QStringLiteral("床・壁")], 1);
}

TEST_F(TotalLayerSelectTest, CancelKeepsNothingAndLayersOfOneNameShareTheirTick)
{
    CDlgTotalLayerSelect dialog({QStringLiteral("備品"), QStringLiteral("備品")}, Store());
    ASSERT_TRUE(dialog.Create());
    Tick(dialog, 0, true);
    Press(dialog, 2);
    // Neither reading the ticks at the start nor leaving by Cancel may write to the store.
    EXPECT_TRUE(kept.empty());

    // The first row's tick is kept, then the second row (unticked) overwrites the shared value.
    CDlgTotalLayerSelect shared({QStringLiteral("備品"), QStringLiteral("備品")}, Store());
    ASSERT_TRUE(shared.Create());
    Tick(shared, 0, true);
    Press(shared, 1);
    // Reported as changed although the stored tick ends at 0, where it began, because the first
    // row's tick differed from it.
    EXPECT_TRUE(shared.m_changed);
    EXPECT_EQ(kept[QStringLiteral("備品")], 0);
}
