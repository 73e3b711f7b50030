// The DXF detail dialogs from the resource library: what they show of the
// settings, the unit radios with their factors, the typed factor, the reset
// button, and factors of 0 or less refused on leaving the box and on OK.
#include "exchange/dxf/DxfDetailDialogs.h"

#include "elements/ResourceDialogTest.h"
#include "support/WindowWait.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace {

class DxfDetailDialogTest : public elementtest::ResourceDialogTest
{
protected:
    static void Click(CDialog& dialog, unsigned id) { dialog.GetDlgItemAs<QAbstractButton>(id)->click(); }
    // Typing into the box: it takes the focus, gets the text and loses the focus again.
    static void Type(CDialog& dialog, unsigned id, const QString& text)
    {
        // An ASSERT that fails in here ends only this helper; the calling test goes on.
        QLineEdit* edit = dialog.GetDlgItemAs<QLineEdit>(id);
        // A widget gets the keyboard focus only in an active window, so a dialog that is merely
        // created must first be shown and waited for.
        if (!dialog.isVisible()) {
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kWindowWaitMs));
        }
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
        edit->setText(text);
        // The focus goes to a control of the input dialog, so the helper expects a
        // CDxfInDetailDialog, which is what its callers pass.
        dialog.GetDlgItem(CDxfInDetailDialog::IDC_CENTRE)->setFocus();
        ASSERT_FALSE(edit->hasFocus());
    }
    template <class Dialog>
    static unsigned CheckedUnit(Dialog& dialog)
    {
        // Exactly one radio must be checked. None or several give 99, which no index from 0 to 4
        // equals, so a broken group fails every comparison instead of passing on the last radio
        // found.
        unsigned checked = 0, count = 0;
        for (int i = 0; i < 5; ++i) {
            if (dialog.IsDlgButtonChecked(Dialog::kControls.units[i]))
                checked = unsigned(i), ++count;
        }
        return count == 1 ? checked : 99;
    }
};

} // namespace

TEST_F(DxfDetailDialogTest, InputShowsTheSettingsAndStoresWhatWasChosen)
{
    using Dialog = CDxfInDetailDialog;
    DxfSettings settings; // no registry values: millimetre, 1, centred
    Dialog dialog(settings);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("DXF入力詳細設定"));
    EXPECT_EQ(CheckedUnit(dialog), 1u);
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::kControls.factor), "1");
    EXPECT_EQ(dialog.IsDlgButtonChecked(Dialog::IDC_CENTRE), 1);
    // Each pair is a radio's index and the millimetres in its unit: inch 25.4, foot 304.8, metre
    // 1000. Index 1 is left out because the dialog opened on it, and index 4 is the numeric unit,
    // reached by typing below.
    const std::pair<int, const char*> units[] = {{2, "25.4"}, {3, "304.8"}, {0, "1000"}};
    for (const auto& [unit, factor] : units) {
        Click(dialog, Dialog::kControls.units[unit]);
        EXPECT_EQ(dialog.GetDlgItemText(Dialog::kControls.factor), factor);
    }
    Type(dialog, Dialog::kControls.factor, "2.5");
    EXPECT_EQ(CheckedUnit(dialog), 4u) << "typing chooses the numeric unit";
    // The box opened checked, so one click clears it and OK must store 0.
    Click(dialog, Dialog::IDC_CENTRE);
    // Control 1 is the OK button; the result compared with IDOK on the next line confirms it.
    Click(dialog, 1);
    EXPECT_EQ(dialog.result(), platform::ui::IDOK);
    EXPECT_EQ(settings.importUnit, 4);
    EXPECT_EQ(settings.importRatio, 2.5);
    EXPECT_EQ(settings.importCentre, 0);
    EXPECT_TRUE(messages.isEmpty());

    // A second dialog over the same settings shows that the stored unit 4 and factor 2.5 come back
    // as they were chosen.
    Dialog again(settings);
    ASSERT_TRUE(again.Create());
    EXPECT_EQ(CheckedUnit(again), 4u);
    EXPECT_EQ(again.GetDlgItemText(Dialog::kControls.factor), "2.5");
    Click(again, Dialog::kControls.reset);
    EXPECT_EQ(CheckedUnit(again), 1u);
    EXPECT_EQ(again.GetDlgItemText(Dialog::kControls.factor), "1");
}

TEST_F(DxfDetailDialogTest, FactorsOfZeroOrLessAreRefused)
{
    using Dialog = CDxfInDetailDialog;
    // The values fail in different ways: 0 and -3 are numbers but not above zero, abc is no
    // number, inf would pass a plain test for being above zero, and 1e999 is beyond the range of a
    // double.
    for (const char* typed : {"0", "-3", "abc", "inf", "1e999"}) {
        DxfSettings settings;
        // 7 differs from the 1 that a refusal puts into the box, so a setting overwritten by the
        // refused OK would be noticed.
        settings.importRatio = 7;
        settings.importUnit = 4;
        Dialog dialog(settings);
        ASSERT_TRUE(dialog.Create());
        // The list is emptied for each value, so the counts below are exact: one message after OK,
        // two once the box has been left as well.
        messages.clear();
        // OK without leaving the box: refused, the dialog stays open with 1 in the box.
        dialog.GetDlgItemAs<QLineEdit>(Dialog::kControls.factor)->setText(QString::fromLatin1(typed));
        // The dialog has not been shown yet, so the box never had the focus and the one message
        // can come only from OK.
        Click(dialog, 1);
        EXPECT_EQ(messages.size(), 1) << typed;
        EXPECT_EQ(dialog.GetDlgItemText(Dialog::kControls.factor), "1");
        EXPECT_EQ(settings.importRatio, 7.0) << typed;
        // Leaving the box refuses it too.
        Type(dialog, Dialog::kControls.factor, QString::fromLatin1(typed));
        EXPECT_EQ(messages.size(), 2) << typed;
        EXPECT_EQ(dialog.GetDlgItemText(Dialog::kControls.factor), "1");
    }
}

TEST_F(DxfDetailDialogTest, OutputKeepsTheLayerNameForm)
{
    using Dialog = CDxfOutDetailDialog;
    DxfSettings settings;
    // 7 lies outside the radio indices 0 to 4. The dialog falls back to index 1 with its factor 1,
    // and the stored ratio 3 is not shown.
    settings.exportUnit = 7; // no unit: millimetre is shown
    settings.exportRatio = 3;
    settings.exportLayerNaming = 1;
    Dialog dialog(settings);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("DXF出力詳細設定"));
    EXPECT_EQ(CheckedUnit(dialog), 1u);
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::kControls.factor), "1");
    EXPECT_EQ(dialog.IsDlgButtonChecked(Dialog::IDC_NUMBERS), 1);
    Click(dialog, Dialog::kControls.units[2]);
    EXPECT_EQ(dialog.IsDlgButtonChecked(Dialog::IDC_NUMBERS), 1) << "the unit radios leave the name form alone";
    Click(dialog, 1);
    // The inch radio replaces both odd values on OK: unit 7 becomes 2 and ratio 3 becomes 25.4.
    EXPECT_EQ(settings.exportUnit, 2);
    EXPECT_EQ(settings.exportRatio, 25.4);
    EXPECT_EQ(settings.exportLayerNaming, 1);

    Dialog again(settings);
    ASSERT_TRUE(again.Create());
    // Reset reaches further than the unit radios: it also returns the name form from numbers to
    // names, which OK then stores as 0.
    Click(again, Dialog::kControls.reset);
    EXPECT_EQ(CheckedUnit(again), 1u);
    EXPECT_EQ(again.IsDlgButtonChecked(Dialog::IDC_NAMES), 1);
    Click(again, 1);
    EXPECT_EQ(settings.exportUnit, 1);
    EXPECT_EQ(settings.exportRatio, 1.0);
    EXPECT_EQ(settings.exportLayerNaming, 0);
}
