// The recurring combo boxes of the attribute dialogs: their texts, the
// selected angle, and the drop-down list widened to the widest text.

#include "platform/ui/RecordResources.h"

#include "uikit/ComboFillers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QStringList items(const QComboBox& combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i);
    return out;
}

class ComboFillersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each text spells its own id, such as "s38307", so a wrong or misplaced id shows up in
        // the comparison.
        for (unsigned id : {38307u, 38308u, 38361u, 38362u, 38493u, 38494u, 38126u, 38127u, 38128u, 38129u, 38130u,
                            38066u, 38067u, 38068u, 35000u, 35001u, 35002u, 35003u, 35004u, 33368u, 35100u, 35101u,
                            35102u, 35103u, 35104u, 35105u, 35106u, 39000u, 39001u, 39002u})
            resources.strings[id] = QStringLiteral("s%1").arg(id);
        // The angle texts are made from this format: 15 becomes 15.0度.
        resources.strings[36302] = QStringLiteral(u"%.1lf度");
        // The drop-down test relies on this width of 60 as the least width of the list.
        combo->resize(60, 20);
        // An entry left from before: a filler that did not empty the box first would fail the
        // comparisons.
        combo->addItem(QStringLiteral("stale"));
    }
    // The history source is shared and may refer to a test's local list, so it is taken away after
    // each test.
    void TearDown() override { StringHistory::SetSource({}); }

    RecordResources resources;
    QWidget parent;
    // Declared after its parent, which must exist first and which deletes it.
    QComboBox* combo = new QComboBox(&parent);
};

TEST_F(ComboFillersTest, FillersPutTheirTextsInOrder)
{
    struct Case { void (*fill)(QComboBox*); std::vector<unsigned> ids; };
    const Case cases[] = {
        {FillHeightModeCombo, {38307, 38308}},
        {FillCeilingHeightModeCombo, {38361, 38362}},
        {FillBeamHeightModeCombo, {38493, 38494}},
        {FillPlacementModeCombo, {38126, 38127, 38128, 38129, 38130}},
        {FillLightTypeCombo, {38066, 38067, 38068}},
        {FillHatchStyleCombo, {33368, 35100, 35101, 35102, 35103, 35104, 35105, 35106}},
        {FillFloorNameDisplayCombo, {39000, 39001, 39002}},
    };
    for (const Case& c : cases) {
        c.fill(combo);
        QStringList expected;
        for (unsigned id : c.ids)
            expected << QStringLiteral("s%1").arg(id);
        EXPECT_EQ(items(*combo), expected);
    }
}

TEST_F(ComboFillersTest, AnglesAndRatios)
{
    FillAngleCombo(combo);
    // From -180 to 180 in steps of 15 makes 360 / 15 + 1 = 25 entries. Entry i is -180 + 15 * i,
    // so 13 gives 15 and the preselected 12 gives 0.
    ASSERT_EQ(combo->count(), 25);
    EXPECT_EQ(combo->itemText(0), QStringLiteral(u"-180.0度"));
    EXPECT_EQ(combo->itemText(13), QStringLiteral(u"15.0度"));
    EXPECT_EQ(combo->itemText(24), QStringLiteral(u"180.0度"));
    EXPECT_EQ(combo->currentIndex(), 12);
    EXPECT_EQ(combo->currentText(), QStringLiteral(u"0.0度"));

    FillRatioCombo(combo);
    EXPECT_EQ(items(*combo), QStringList({"1.50", "2.00", "2.50", "3.00", "5.00", "7.00", "10.00", "15.00",
                                          "20.00", "30.00"}));
}

TEST_F(ComboFillersTest, FontsAndTextHistory)
{
    FillFontCombo(combo);
    ASSERT_GT(combo->count(), 0);
    // removeDuplicates() returns how many texts it removed, so 0 means that no font is listed
    // twice.
    EXPECT_EQ(items(*combo).removeDuplicates(), 0);
    EXPECT_GE(combo->findText(QStringLiteral("IPAPGothic")), 0);

    // The empty third text ends the history: "late" comes after it and is not listed.
    const QStringList history = {QStringLiteral(u"会議室"), QStringLiteral(u"倉庫"), {}, QStringLiteral("late")};
    StringHistory::SetSource([&history](int n) { return history.value(n); });
    FillStringHistoryCombo(combo);
    EXPECT_EQ(items(*combo), QStringList({QStringLiteral(u"会議室"), QStringLiteral(u"倉庫")}));

    // This source never returns an empty text, so the filler's own limit has to end the list, at
    // 20 entries.
    StringHistory::SetSource([](int n) { return QStringLiteral("h%1").arg(n); });
    FillStringHistoryCombo(combo);
    EXPECT_EQ(combo->count(), 20);
}

TEST_F(ComboFillersTest, DropDownWidensToTheWidestText)
{
    const QString wide = QStringLiteral(u"とても長い項目の名前がここに入ります");
    // Measured in the parent's font, not the combo box's, as the expected width below is built on
    // it.
    const int extent = QFontMetrics(parent.font()).horizontalAdvance(wide);
    // If the text were no wider than the box, widening could not be told from keeping the width of
    // 60.
    ASSERT_GT(extent, 60);

    combo->clear();
    combo->addItems({QStringLiteral("a"), wide});
    FitComboDropWidth(combo);
    EXPECT_EQ(combo->view()->minimumWidth(), extent + 6);

    // Short texts keep the box's own width.
    combo->clear();
    combo->addItem(QStringLiteral("a"));
    FitComboDropWidth(combo);
    EXPECT_EQ(combo->view()->minimumWidth(), 60);

    // More items than the list shows: room for the scroll bar.
    combo->clear();
    // The <= adds one item more than the list shows at once, 11 for a limit of 10, which is what
    // calls for the scroll bar.
    for (int i = 0; i <= combo->maxVisibleItems(); ++i)
        combo->addItem(wide);
    FitComboDropWidth(combo);
    // The scroll bar's width depends on the style, so the test asks for more than the plain width
    // and not for an exact value.
    EXPECT_GT(combo->view()->minimumWidth(), extent + 6);

    // A box without a parent is left alone.
    QComboBox orphan;
    orphan.addItem(wide);
    const int before = orphan.view()->minimumWidth();
    FitComboDropWidth(&orphan);
    EXPECT_EQ(orphan.view()->minimumWidth(), before);
}

} // namespace
