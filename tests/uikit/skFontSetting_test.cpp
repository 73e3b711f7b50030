// The label font dialog, built from the resource library's template 884: it
// shows the seven values it was given, and Edit hands them back only after OK.
#include "uikit/skFontSetting.h"

#include "elements/ResourceDialogTest.h"
#include "uikit/ColorPicker.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using FontSettingTest = elementtest::ResourceDialogTest;

// Bold and underline are set while italic is not, so swapping italic with either neighbour would
// show up in the checks.
const LabelFont kFont{QStringLiteral("IPAGothic"), 2.5, 0x0000FF, 30.0, 1, 0, 1};

// Replaces the text of an editable combo box as if it were typed, without picking a list entry, so
// values outside the drop-down list can be tried.
void Type(skFontSetting& dialog, unsigned id, const QString& text)
{
    dialog.GetDlgItemAs<QComboBox>(id)->setEditText(text);
}

} // namespace

TEST_F(FontSettingTest, ShowsTheFontAndReadsBackWhatWasChanged)
{
    skFontSetting dialog;
    // The font has to be in place before Create, because the checks that follow expect the
    // controls to be filled from it already.
    dialog.m_font = kFont;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("文字フォント設定"));
    EXPECT_EQ(dialog.GetDlgItemText(skFontSetting::IDC_FONT), QStringLiteral("IPAGothic"));
    EXPECT_EQ(dialog.GetDlgItemText(skFontSetting::IDC_SIZE), "2.5");
    // The angle 30.0 is shown without decimals and with a degree suffix, while the bare "-90"
    // typed below must read back as -90.0.
    EXPECT_EQ(dialog.GetDlgItemText(skFontSetting::IDC_ANGLE), QStringLiteral("30度"));
    EXPECT_GT(dialog.GetDlgItemAs<QComboBox>(skFontSetting::IDC_ANGLE)->count(), 20);
    EXPECT_EQ(dialog.IsDlgButtonChecked(skFontSetting::IDC_BOLD), 1);
    EXPECT_EQ(dialog.IsDlgButtonChecked(skFontSetting::IDC_ITALIC), 0);
    EXPECT_EQ(dialog.IsDlgButtonChecked(skFontSetting::IDC_UNDERLINE), 1);
    auto* picker = dynamic_cast<CColorPicker*>(dialog.GetDlgItem(skFontSetting::IDC_COLOR));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->GetColor(), 0x0000FFu);

    Type(dialog, skFontSetting::IDC_SIZE, "7");
    Type(dialog, skFontSetting::IDC_ANGLE, "-90");
    dialog.CheckDlgButton(skFontSetting::IDC_ITALIC, 1);
    dialog.CheckDlgButton(skFontSetting::IDC_BOLD, 0);
    picker->SetColor(0x123456);
    ASSERT_TRUE(dialog.UpdateData(true));
    const LabelFont expected{QStringLiteral("IPAGothic"), 7.0, 0x123456, -90.0, 0, 1, 1};
    EXPECT_EQ(dialog.m_font, expected);

    // A size that is no number is refused with a message.
    Type(dialog, skFontSetting::IDC_SIZE, "abc");
    EXPECT_FALSE(dialog.UpdateData(true));
    // One message in total also shows that the successful read above raised none.
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(FontSettingTest, EditTakesTheValuesBackOnlyAfterOk)
{
    for (const bool ok : {true, false}) {
        LabelFont font = kFont;
        // Edit blocks in its own modal loop, so the answer is queued beforehand and runs once that
        // loop handles events.
        QTimer::singleShot(0, [ok] {
            auto* dialog = dynamic_cast<skFontSetting*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->GetDlgItemAs<QComboBox>(skFontSetting::IDC_SIZE)->setEditText("15");
            dialog->CheckDlgButton(skFontSetting::IDC_ITALIC, 1);
            ok ? dialog->OnOK() : dialog->OnCancel();
        });
        EXPECT_EQ(skFontSetting::Edit(font, nullptr), ok);
        // Both rounds type 15 and tick italic; after Cancel the caller's font must still hold 2.5
        // and 0.
        EXPECT_EQ(font.size, ok ? 15.0 : 2.5) << ok;
        EXPECT_EQ(font.italic, ok ? 1 : 0) << ok;
        EXPECT_EQ(font.name, kFont.name);
    }
}
