// The zone property dialog built from the resource library: filled from a
// zone attribute record, the face colour shown only with a fill, the values
// typed read back into a record with every flag set, and its limits.
#include "elements/zone/skSingleZoneChangeDialog.h"
#include "elements/zone/skMultiZoneChangeDialog.h"

#include "core/ModelTestDoubles.h"
#include "elements/ResourceDialogTest.h"
#include "elements/shell/RectSizeFields.h"
#include "elements/linepainter/LineStyleCombos.h"
#include "elements/zone/skZoneAttr.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Checks how the zone dialogs move values between a skZoneAttr record, their controls and their
// members. A test fills a record or the members, calls Create(), changes controls, and calls
// UpdateData(true), which validates and stores the input; GetAttr then copies the result into a
// record. UpdateData has to succeed before GetAttr is worth reading. Refusals show up as a false
// return and an entry in messages.
class ZoneDialogTest : public elementtest::ResourceDialogTest
{
protected:
    static void Type(CDialog& dialog, unsigned id, const QString& text)
    {
        dialog.GetDlgItemAs<QLineEdit>(id)->setText(text);
    }
    modeltest::ModelFixture model;
};

TEST_F(ZoneDialogTest, ShowsTheRecordAndWritesBackEveryValue)
{
    skZoneAttr in;
    in.m_lineColor.value = 0x102030;
    in.m_hatchStyle.value = 0;
    in.m_level.value = 1;
    in.m_name.value = QStringLiteral("エリア1");
    in.m_capacity.value = 12;
    skSingleZoneChangeDialog dialog;
    dialog.SetAttr(in);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ゾーンのプロパティ"));
    EXPECT_EQ(dialog.GetDlgItemText(skSingleZoneChangeDialog::IDC_NAME), QStringLiteral("エリア1"));
    // The three radio buttons 1654 to 1656 stand for levels 0 to 2, so level 1 checks 1655.
    // Further down, checking 1656 gives level 2 in the same way.
    EXPECT_EQ(dialog.GetCheckedRadioButton(1654, 1656), 1655u);
    EXPECT_TRUE(dialog.GetDlgItem(skSingleZoneChangeDialog::IDC_FACE_COLOR)->isHidden()) << "no fill";

    auto* hatch = dialog.GetDlgItemAs<QComboBox>(skSingleZoneChangeDialog::IDC_HATCH_STYLE);
    hatch->setCurrentIndex(1);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the test sends it by
    // hand; the dialog shows the face colour in answer to it.
    emit hatch->activated(1);
    EXPECT_FALSE(dialog.GetDlgItem(skSingleZoneChangeDialog::IDC_FACE_COLOR)->isHidden());
    dialog.CheckRadioButton(1654, 1656, 1656);
    Type(dialog, skSingleZoneChangeDialog::IDC_NAME, QStringLiteral("倉庫"));
    Type(dialog, skSingleZoneChangeDialog::IDC_CAPACITY, "999999");
    ASSERT_TRUE(dialog.UpdateData(true));
    skZoneAttr out;
    // The flag is set beforehand to show that GetAttr clears it: the width is expected back with
    // flag 0 rather than left as the caller had it.
    out.m_hatchWidth.flag = 1;
    dialog.GetAttr(out);
    EXPECT_EQ(out.m_level.value, 2);
    EXPECT_EQ(out.m_level.flag, 1);
    EXPECT_EQ(out.m_name.value, QStringLiteral("倉庫"));
    EXPECT_EQ(out.m_capacity.value, 999999);
    EXPECT_EQ(out.m_hatchStyle.value, 1);
    EXPECT_EQ(out.m_lineColor.value, 0x102030u);
    EXPECT_EQ(out.m_lineColor.flag, 1);
    EXPECT_EQ(out.m_hatchWidth.flag, 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ZoneDialogTest, LineStyleKeepsAnOutlineOfNoneAndTakesItsWidthClass)
{
    // A zone without outline opens on "なし" and keeps it; any width class can be chosen.
    skZoneAttr in;
    in.m_lineStyle.value = 5;
    skSingleZoneChangeDialog dialog;
    dialog.SetAttr(in);
    ASSERT_TRUE(dialog.Create());
    auto* style = dynamic_cast<CLineStyleCB*>(dialog.GetDlgItem(skSingleZoneChangeDialog::IDC_LINE_STYLE));
    ASSERT_NE(style, nullptr);
    // Style 5 is a value of the record, not a position in the list: it is shown by the entry at
    // index 0 and still comes back as 5.
    EXPECT_EQ(style->currentIndex(), 0);
    EXPECT_EQ(style->currentText(), QStringLiteral(u"なし"));
    ASSERT_TRUE(dialog.UpdateData(true));
    skZoneAttr out;
    dialog.GetAttr(out);
    EXPECT_EQ(out.m_lineStyle.value, 5);

    style->SetStyle(3, 8);
    ASSERT_TRUE(dialog.UpdateData(true));
    dialog.GetAttr(out);
    EXPECT_EQ(out.m_lineStyle.value, 3);
    EXPECT_EQ(out.m_lineWidth.value, 8);
}

TEST_F(ZoneDialogTest, CapacityAndNameLimits)
{
    skSingleZoneChangeDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // Each of the three inputs must be refused with exactly one message. The first is one above
    // 999999, which the test above accepts; the others are a negative number and a text that is no
    // number. Clearing messages on each turn keeps the counts apart.
    for (const auto& [name, capacity] : {std::pair<QString, QString>{"a", "1000000"}, {"a", "-1"}, {"a", "x"}}) {
        messages.clear();
        Type(dialog, skSingleZoneChangeDialog::IDC_NAME, name);
        Type(dialog, skSingleZoneChangeDialog::IDC_CAPACITY, capacity);
        EXPECT_FALSE(dialog.UpdateData(true)) << capacity.toStdString();
        EXPECT_EQ(messages.size(), 1);
    }
    Type(dialog, skSingleZoneChangeDialog::IDC_CAPACITY, "0");
    // The edit cuts the 101 characters to 100 as they are set, so the length never reaches
    // validation and UpdateData succeeds.
    Type(dialog, skSingleZoneChangeDialog::IDC_NAME, QString(101, u'x'));
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_name.size(), 100) << "the edit takes at most 100 characters";
}

TEST_F(ZoneDialogTest, RectangularZoneTakesItsSizesWithinRange)
{
    skSingleZoneRectChangeDialog dialog;
    dialog.m_width = 6000;
    dialog.m_depth = 3000;
    dialog.m_name = QStringLiteral("執務");
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ゾーンのプロパティ"));
    EXPECT_EQ(dialog.GetDlgItemText(RectSizeFields::IDC_WIDTH), "6000");
    // The upper limit is inclusive: 1000000.5 is refused, and 1000000 is taken right after it in
    // the same dialog, so a refusal leaves the dialog usable.
    Type(dialog, RectSizeFields::IDC_WIDTH, "1000000.5");
    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(messages.size(), 1);
    Type(dialog, RectSizeFields::IDC_WIDTH, "1000000");
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_width, 1000000);
    EXPECT_EQ(dialog.m_depth, 3000);
    EXPECT_EQ(dialog.m_name, QStringLiteral("執務"));
}

TEST_F(ZoneDialogTest, SeveralZonesWriteOnlyTheTickedValues)
{
    skZoneAttr in;
    in.m_name.value = QStringLiteral("会議");
    in.m_capacity.value = 12;
    in.m_hatchStyle.value = 1;
    skMultiZoneChangeDialog dialog;
    dialog.SetAttr(in);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.IsDlgButtonChecked(skMultiZoneChangeDialog::IDC_CHANGE_NAME), 0);
    auto* name = dialog.GetDlgItemAs<QLineEdit>(skMultiZoneChangeDialog::IDC_NAME);
    name->setText(QStringLiteral("応接"));
    // QLineEdit emits textEdited for typing but not for setText. The signal is sent by hand
    // because the dialog ticks the box for the name in answer to it; without the tick the name
    // would come back with flag 0.
    emit name->textEdited(name->text());
    // click() acts like the user's click and emits the signals, so no extra emit is needed. The
    // offset 2 from the first level button is level 2.
    dialog.GetDlgItemAs<QAbstractButton>(skMultiZoneChangeDialog::IDC_LEVEL_ZONE + 2)->click();
    ASSERT_TRUE(dialog.UpdateData(true));
    skZoneAttr out;
    dialog.GetAttr(out);
    EXPECT_EQ(out.m_name.flag, 1);
    EXPECT_EQ(out.m_name.value, QStringLiteral("応接"));
    EXPECT_EQ(out.m_level.flag, 1);
    EXPECT_EQ(out.m_level.value, 2);
    // The record given to the dialog held a capacity of 12 and a hatch style of 1. Showing a value
    // does not count as changing it, so their flags stay 0 too.
    for (int flag : {out.m_capacity.flag, out.m_lineStyle.flag, out.m_lineWidth.flag, out.m_lineColor.flag,
                     out.m_hatchStyle.flag, out.m_hatchColor.flag, out.m_hatchWidth.flag})
        EXPECT_EQ(flag, 0) << "untouched values are not written";
}

} // namespace
