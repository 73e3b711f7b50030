// Combo boxes and list boxes of templates: the sort style places every added text, and the
// drop-down, close-up, selection and edit notifications of a combo box reach the dialog's map.

#include "RecordResources.h"
#include "TemplateRecords.h"

#include "platform/ui/Dialog.h"
#include "support/WindowWait.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace test_ui;
using namespace platform::ui;

namespace {

// The test stores its own template under this number, and the dialog is created from it.
constexpr unsigned kListsDialog = 910;
constexpr unsigned kSortedCombo = 1001, kPlainCombo = 1002, kSortedList = 1003, kPlainList = 1004, kEditCombo = 1005;

// Sorted and plain boxes stand side by side so that each sorted result has an unsorted one to
// compare with. Only the style bits differ within a pair; the last combo box is the one that takes
// typed text.
DialogTemplate listsTemplate()
{
    return dialogTemplate(
        kListsDialog, QStringLiteral(u"一覧"), 200, 120,
        {control(ControlKind::ComboBox, kSortedCombo, {}, 5, 5, 80, 60, st::CbsDropDownList | st::CbsSort),
         control(ControlKind::ComboBox, kPlainCombo, {}, 100, 5, 80, 60, st::CbsDropDownList),
         control(ControlKind::ListBox, kSortedList, {}, 5, 25, 80, 40, st::LbsSort | st::LbsNotify),
         control(ControlKind::ListBox, kPlainList, {}, 100, 25, 80, 40, st::LbsNotify),
         control(ControlKind::ComboBox, kEditCombo, {}, 5, 70, 80, 60, st::CbsDropDown | st::CbsSort)});
}

// Both box classes have count() but reach an item's text differently. The branch must be if
// constexpr: the one not taken would not compile for the other class.
template <typename Box>
QStringList texts(const Box* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i) {
        if constexpr (std::is_same_v<Box, QListWidget>)
            out << box->item(i)->text();
        else
            out << box->itemText(i);
    }
    return out;
}

// Gives each test a dialog that is already created and on screen, with the notifications of the
// two sorted combo boxes written to a log.
class ComboListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The template has to be in place before Create, which looks it up by the dialog's number.
        resources.dialogs[kListsDialog] = listsTemplate();
        ASSERT_TRUE(dlg.Create());
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kWindowWaitMs));
        // Two boxes times four codes make eight handlers. The plain combo box and the lists are
        // not mapped, so nothing they do shows in the log. The loop variables are captured by
        // value, since the handlers outlive the loop.
        for (Notify code : {Notify::DropDown, Notify::CloseUp, Notify::SelChange, Notify::Change})
            for (unsigned id : {kSortedCombo, kEditCombo})
                dlg.MapNotify(id, code, [this, id, code] { log.emplace_back(id, code); });
    }

    RecordResources resources;
    CDialog dlg{kListsDialog};
    // Control number and code in order of arrival, so that a test can compare the sequence and not
    // just the counts.
    std::vector<std::pair<unsigned, Notify>> log;
};

TEST_F(ComboListTest, SortStylePlacesEveryAddedTextWithoutCase)
{
    // Mixed case on purpose: by character code "B" and "C" would come before "a" and "b".
    const QStringList first{QStringLiteral("b"), QStringLiteral("C"), QStringLiteral(u"机")};
    const QStringList more{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("2")};
    auto* sortedCombo = dlg.GetDlgItemAs<QComboBox>(kSortedCombo);
    auto* plainCombo = dlg.GetDlgItemAs<QComboBox>(kPlainCombo);
    auto* sortedList = dlg.GetDlgItemAs<QListWidget>(kSortedList);
    auto* plainList = dlg.GetDlgItemAs<QListWidget>(kPlainList);
    for (const QString& text : first) {  // one by one
        sortedCombo->addItem(text);
        plainCombo->addItem(text);
        sortedList->addItem(text);
        plainList->addItem(text);
    }
    // "C" is chosen at row 1 of b, C, 机. The texts added next move it to row 4, so a selection
    // kept by row number would end on another text.
    sortedCombo->setCurrentIndex(sortedCombo->findText(QStringLiteral("C")));
    sortedList->setCurrentRow(sortedList->row(sortedList->findItems(QStringLiteral("C"), Qt::MatchExactly)[0]));
    // Adding several texts at once inserts them as one block, which must be spread over their
    // sorted places just as single texts are.
    sortedCombo->addItems(more);  // several at once
    plainCombo->addItems(more);
    sortedList->addItems(more);
    plainList->addItems(more);

    // Equal texts but for case keep the order they came in.
    const QStringList sorted{QStringLiteral("2"), QStringLiteral("a"), QStringLiteral("b"),
                             QStringLiteral("B"), QStringLiteral("C"), QStringLiteral(u"机")};
    EXPECT_EQ(texts(sortedCombo), sorted);
    EXPECT_EQ(texts(sortedList), sorted);
    EXPECT_EQ(texts(plainCombo), first + more);
    EXPECT_EQ(texts(plainList), first + more);
    // The chosen item stays chosen while others are placed around it.
    EXPECT_EQ(sortedCombo->currentText(), QStringLiteral("C"));
    EXPECT_EQ(sortedList->currentItem()->text(), QStringLiteral("C"));
    // The log also shows that choosing an item from code, as done above, sends no selection
    // change.
    EXPECT_TRUE(log.empty());  // adding texts notifies nothing
}

TEST_F(ComboListTest, DropDownComesBeforeTheListAndEveryCloseUpIsTold)
{
    auto* combo = dlg.GetDlgItemAs<QComboBox>(kSortedCombo);
    // As the system's dialogs do, the handler fills the list when it drops down.
    dlg.MapNotify(kSortedCombo, Notify::DropDown, [&] {
        log.emplace_back(kSortedCombo, Notify::DropDown);
        combo->clear();
        combo->addItems({QStringLiteral(u"緑"), QStringLiteral(u"赤"), QStringLiteral(u"青")});
    });
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->view(), kWindowWaitMs));
    // Three rows prove that the handler ran before the list was shown.
    EXPECT_EQ(combo->view()->model()->rowCount(), 3);
    // The height must fit the texts the handler has just added, not the empty list the box had
    // before.
    EXPECT_GE(combo->view()->window()->height(), 3 * combo->view()->sizeHintForRow(0));
    // Escape closes the list without a choice: a CloseUp follows, but no SelChange.
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    EXPECT_FALSE(combo->view()->isVisible());

    combo->showPopup();  // a choice closes it too
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->view(), kWindowWaitMs));
    // The list was filled anew and starts at its first row, so Down moves to the second and Return
    // takes it.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);

    combo->setFocus();
    // From the second of three texts this reaches the last one. It is a selection change with no
    // drop-down or close-up around it.
    QTest::keyClick(combo, Qt::Key_Down);  // a closed list steps to the next text
    EXPECT_EQ(combo->currentIndex(), combo->count() - 1);
    using N = Notify;
    // For a choice in the list, CloseUp comes before SelChange. The clearing and refilling inside
    // the handler leaves no entry at all.
    EXPECT_EQ(log, (std::vector<std::pair<unsigned, Notify>>{{kSortedCombo, N::DropDown},
                                                            {kSortedCombo, N::CloseUp},
                                                            {kSortedCombo, N::DropDown},
                                                            {kSortedCombo, N::CloseUp},
                                                            {kSortedCombo, N::SelChange},
                                                            {kSortedCombo, N::SelChange}}));
}

TEST_F(ComboListTest, TypingInAnEditableComboIsAnEditChange)
{
    auto* combo = dlg.GetDlgItemAs<QComboBox>(kEditCombo);
    ASSERT_NE(combo->lineEdit(), nullptr);
    combo->lineEdit()->setFocus();
    // Whatever giving the focus may have logged is dropped, so that the comparison sees typing
    // alone.
    log.clear();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("ab"));
    combo->setEditText(QStringLiteral("set by the program"));
    // Two keys give two changes; the text set from code adds none.
    EXPECT_EQ(log, (std::vector<std::pair<unsigned, Notify>>{{kEditCombo, Notify::Change},
                                                            {kEditCombo, Notify::Change}}));
}

}  // namespace
