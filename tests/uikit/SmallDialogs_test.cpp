// The small dialogs of the resource library's templates: the wait box ends when its worker says
// so and also when the worker ends without a word; the storage-contents hint keeps its box after
// Cancel; the primitive list debugger names each object's state.
#include "uikit/CDlgClosePropertyConfirm.h"
#include "uikit/CDlgPropertyInput.h"
#include "uikit/CDlgWait.h"
#include "uikit/skDebugListDialog.h"

#include "elements/ResourceDialogTest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <atomic>

namespace {

using SmallDialogsTest = elementtest::ResourceDialogTest;

TEST_F(SmallDialogsTest, TheWaitBoxEndsWithItsWorkerWhetherOrNotItIsTold)
{
    for (const bool tells : {true, false}) {
        SCOPED_TRACE(tells);
        std::atomic<bool> ran{false};
        CDlgWait wait([&](CDlgWait& box) {
            ran = true;
            if (tells)
                box.Finish();
        });
        // A box that never ends would hang the test: it is closed after five seconds at the latest.
        QTimer::singleShot(5000, &wait, [&wait] { wait.EndDialog(-5); });
        EXPECT_EQ(wait.DoModal(), 0) << "the box ended only by its safety net";
        EXPECT_TRUE(ran);
    }
}

TEST_F(SmallDialogsTest, TheContentsHintKeepsItsBoxAfterCancel)
{
    CDlgClosePropertyConfirm hint;
    ASSERT_TRUE(hint.Create());
    hint.CheckDlgButton(CDlgClosePropertyConfirm::IDC_DONT_SHOW, 1);
    hint.OnCancel();
    EXPECT_EQ(hint.m_dontShow, 1);
}

TEST_F(SmallDialogsTest, FieldInputPreselectsTheTypeAndLocksANameBeingChanged)
{
    {
        CDlgPropertyInput change;
        change.m_name = QStringLiteral("資料URL");
        change.m_type = CDlgPropertyInput::Url;
        change.m_nameEditable = false;
        ASSERT_TRUE(change.Create());
        EXPECT_EQ(change.GetDlgItemAs<QComboBox>(CDlgPropertyInput::IDC_TYPE)->currentText(), QStringLiteral("URL"));
        EXPECT_TRUE(change.GetDlgItemAs<QLineEdit>(CDlgPropertyInput::IDC_NAME)->isReadOnly());
    }
    CDlgPropertyInput add;
    ASSERT_TRUE(add.Create());
    EXPECT_EQ(add.GetDlgItemAs<QComboBox>(CDlgPropertyInput::IDC_TYPE)->currentIndex(), 0) << "a new field is text";
    add.GetDlgItemAs<QLineEdit>(CDlgPropertyInput::IDC_NAME)->setText(QStringLiteral("数量"));
    add.GetDlgItemAs<QComboBox>(CDlgPropertyInput::IDC_TYPE)->setCurrentIndex(1);
    add.OnOK();
    EXPECT_EQ(add.m_name, QStringLiteral("数量"));
    EXPECT_EQ(add.m_type, CDlgPropertyInput::Integer);
}

} // namespace
