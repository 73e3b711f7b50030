// The text dialog, built from the resource library's template 137: it shows
// the values it was given, reads back what was typed and refuses an empty
// text or one of more than 100 characters.
#include "elements/string/skStringDialog.h"

#include "elements/ResourceDialogTest.h"
#include "uikit/ColorPicker.h"
#include "uikit/ComboFillers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

using namespace platform::ui;

namespace {

// Puts a history entry behind the text box for the length of one test. The source is set on the
// StringHistory class, not on a dialog, so it must be in place before a test calls Create and gone
// before the next test starts.
class StringDialogTest : public elementtest::ResourceDialogTest
{
protected:
    void SetUp() override
    {
        ResourceDialogTest::SetUp();
        // Index 0 gives 前回 and every other index a null string, which lets the first test expect
        // 前回 as the first item of the text box.
        StringHistory::SetSource([](int n) { return n == 0 ? QStringLiteral("前回") : QString(); });
    }
    void TearDown() override
    {
        StringHistory::SetSource({});
        ResourceDialogTest::TearDown();
    }
    QString Text(const skStringDialog& dialog, unsigned id) const { return dialog.GetDlgItemText(id); }
    // Replaces the text in the edit field without picking a list item. The pointer is used
    // unchecked, so id must name a combo box.
    void Type(skStringDialog& dialog, unsigned id, const QString& text)
    {
        dialog.GetDlgItemAs<QComboBox>(id)->setEditText(text);
    }
};

} // namespace

TEST_F(StringDialogTest, ShowsTheValuesAndReadsBackWhatWasTyped)
{
    skStringDialog dialog;
    dialog.m_text = QStringLiteral("会議室");
    dialog.m_fontFace = QStringLiteral("IPAGothic");
    dialog.m_height = 2.5;
    dialog.m_angle = 30;
    dialog.m_bold = 1;
    dialog.m_color = 0x0000FF;
    // The members are filled in before Create, because the checks that follow expect the controls
    // to show them already.
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("文字"));
    EXPECT_EQ(Text(dialog, skStringDialog::IDC_TEXT), QStringLiteral("会議室"));
    EXPECT_EQ(dialog.GetDlgItemAs<QComboBox>(skStringDialog::IDC_TEXT)->itemText(0), QStringLiteral("前回"));
    EXPECT_EQ(Text(dialog, skStringDialog::IDC_SIZE), "2.5");
    EXPECT_EQ(Text(dialog, skStringDialog::IDC_ANGLE), QStringLiteral("30度"));
    EXPECT_EQ(dialog.IsDlgButtonChecked(skStringDialog::IDC_BOLD), 1);
    EXPECT_EQ(dialog.IsDlgButtonChecked(skStringDialog::IDC_ITALIC), 0);
    ASSERT_NE(dialog.m_colorPicker, nullptr);
    EXPECT_EQ(dialog.m_colorPicker->GetColor(), 0x0000FFu);

    Type(dialog, skStringDialog::IDC_TEXT, QStringLiteral("受付"));
    Type(dialog, skStringDialog::IDC_SIZE, "3.15");
    // Typed without the degree sign that the box showed for 30; the reading has to accept the bare
    // number.
    Type(dialog, skStringDialog::IDC_ANGLE, "-45");
    dialog.CheckDlgButton(skStringDialog::IDC_UNDERLINE, 1);
    dialog.m_colorPicker->SetColor(0x123456);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_text, QStringLiteral("受付"));
    EXPECT_DOUBLE_EQ(dialog.m_height, 3.15);
    EXPECT_DOUBLE_EQ(dialog.m_angle, -45);
    EXPECT_EQ(dialog.m_underline, 1);
    EXPECT_EQ(dialog.m_color, 0x123456u);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(StringDialogTest, RefusesAnEmptyTextAndTakesAtMostAHundredCharacters)
{
    skStringDialog dialog;
    dialog.m_text = QStringLiteral("A");
    ASSERT_TRUE(dialog.Create());
    Type(dialog, skStringDialog::IDC_TEXT, QString());
    EXPECT_FALSE(dialog.UpdateData(true));
    // Comparing the whole list also proves that one refusal reports exactly one message.
    EXPECT_EQ(messages, QStringList{QStringLiteral("1 文字以上、100文字以下で入力してください。")});
    // The box takes no more than 100 characters.
    Type(dialog, skStringDialog::IDC_TEXT, QString(101, u'x'));
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_text, QString(100, u'x'));
    Type(dialog, skStringDialog::IDC_SIZE, "abc");
    Type(dialog, skStringDialog::IDC_TEXT, "B");
    messages.clear();
    // The text B is valid, so this refusal comes from the size abc. The list was cleared first so
    // that only its message is counted.
    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(messages.size(), 1);
}
