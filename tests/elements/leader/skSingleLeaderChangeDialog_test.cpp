// The leader property dialog built from the resource library: its values in
// and out, an empty text accepted and a text over 202 characters refused.
#include "elements/ResourceDialogTest.h"

#include "elements/leader/skSingleLeaderChangeDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Checks how values pass between the dialog's members and its controls. The members are set before
// Create(), which shows them in the controls; UpdateData(true) reads the controls back and returns
// false when a value is refused. The fixture collects the message that goes with a refusal, so its
// text can be checked too.
class LeaderDialogTest : public elementtest::ResourceDialogTest
{
};

} // namespace

TEST_F(LeaderDialogTest, ValuesGoInAndOutAndTheTextLengthIsChecked)
{
    skSingleLeaderChangeDialog dialog;
    dialog.m_text = QStringLiteral("入口\n右手");
    dialog.m_size = 4.0;
    dialog.m_textFloat = 0.5;
    dialog.m_startShape = 5;
    dialog.m_startSize = 8.0;
    dialog.m_lineStyle = 1;
    dialog.m_lineWidth = 3;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("引出線のプロパティ"));
    EXPECT_EQ(dialog.GetDlgItemText(skSingleLeaderChangeDialog::IDC_TEXT), QStringLiteral("入口\n右手"));
    // The list counts from one while the member counts from zero: shape 5 shows as "6", and
    // picking index 2 below gives shape 2.
    EXPECT_EQ(dialog.GetDlgItemAs<QComboBox>(skSingleLeaderChangeDialog::IDC_START_SHAPE)->currentText(),
              QStringLiteral("6"));

    dialog.GetDlgItemAs<QComboBox>(skSingleLeaderChangeDialog::IDC_SIZE)->setEditText("4.25");
    dialog.GetDlgItemAs<QComboBox>(skSingleLeaderChangeDialog::IDC_START_SHAPE)->setCurrentIndex(2);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_size, 4.25);
    EXPECT_EQ(dialog.m_startShape, 2);
    EXPECT_EQ(dialog.m_lineStyle, 1);
    EXPECT_EQ(dialog.m_lineWidth, 3) << "the width class is carried through";

    auto* text = dialog.GetDlgItemAs<QPlainTextEdit>(skSingleLeaderChangeDialog::IDC_TEXT);
    ASSERT_NE(text, nullptr);
    text->setPlainText(QString());
    EXPECT_TRUE(dialog.UpdateData(true)) << "a leader may have no text";
    // One character over the limit of 202, which the message has to name.
    text->setPlainText(QString(203, u'字'));
    EXPECT_FALSE(dialog.UpdateData(true));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("202")));

    // The text goes back to a valid length as well, so only the lift of 11 can cause this refusal.
    dialog.GetDlgItemAs<QLineEdit>(skSingleLeaderChangeDialog::IDC_TEXT_FLOAT)->setText("11");
    text->setPlainText(QStringLiteral("受付"));
    EXPECT_FALSE(dialog.UpdateData(true)) << "the text lift goes up to 10";
}
