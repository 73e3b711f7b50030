// The import result and contents search dialogs, built from their templates and driven as a user
// would: the lines shown, the field chosen and the keyword typed.
#include "document/LibraryResourcesScope.h"

#include "document/contents/CDlgContentsSearchExec.h"
#include "document/contents/CDlgEditField.h"
#include "document/contents/CDlgImportResult.h"
#include "document/contents/CDlgSelectSearchParts.h"
#include "document/contents/ContentsFields.h"
#include "parts/part/skPart.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace doctest;

namespace {

// Drives each contents dialog through its real controls: Run queues a step, opens the dialog
// modally, and the step reads the widgets, makes the user's choices and clicks a closing button.
// The tests then check what the dialog left in its members, in the caller's result list or in the
// global field arrays. Those arrays are shared by all dialogs, so they are freed after each test.
class ContentsDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dialogs are built from templates in this library, so without it the test body must
        // not run at all.
        if (!resources.Load())
            GTEST_SKIP() << "the resource library is not built in this tree";
    }
    void TearDown() override { ContentsFields::FreeAll(); }

    // Runs the dialog modally; `act` runs once it is up and ends it.
    static int Run(CDialog& dialog, const std::function<void()>& act)
    {
        // The zero timer is queued before DoModal and fires only when the modal event loop starts,
        // so the controls exist by then. DoModal blocks until `act` clicks a button that closes
        // the dialog.
        QTimer::singleShot(0, &dialog, act);
        return dialog.DoModal();
    }

    // A fixture member, so the loaded templates stay available for every dialog a test builds.
    LibraryResourcesScope resources;
};

TEST_F(ContentsDialogsTest, ImportResultShowsEveryLine)
{
    // The second line has an empty ID, so two tabs stand side by side and must survive in the
    // shown text.
    CDlgImportResult dialog({"1\t○\tA-001\t正常に読み込み込まれました", "2\t×\t\tx"}, nullptr);
    QString shown;
    Run(dialog, [&] {
        auto* edit = dialog.GetDlgItemAs<QPlainTextEdit>(CDlgImportResult::IDC_RESULT);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->isReadOnly());
        // Copied out while the dialog is up and compared once it has closed.
        shown = edit->toPlainText();
        dialog.GetDlgItemAs<QPushButton>(1)->click();
    });
    // Every line is followed by a newline, the last one included.
    EXPECT_EQ(shown, "1\t○\tA-001\t正常に読み込み込まれました\n2\t×\t\tx\n");
}

TEST_F(ContentsDialogsTest, SearchDialogOffersAllFieldsThenEachDefinition)
{
    for (const char* name : {"品名", "Shelf"})
        ContentsFields::Array(ContentsFields::StorageContents)
            .push_back(std::make_unique<CStorageContentsField>(QString::fromUtf8(name), 0));
    const struct
    {
        int item;
        // Entry 0 stands for all fields and gives an empty name. The definitions follow it, so
        // entry 2 is the definition at index 1, "Shelf".
        QString field;
    } cases[] = {{0, {}}, {2, "Shelf"}};
    for (const auto& c : cases) {
        CDlgContentsSearchExec dialog;
        // Filled inside the modal step, so an empty list afterwards would also show that the step
        // never ran.
        QStringList items;
        const int result = Run(dialog, [&] {
            auto* fields = dialog.GetDlgItemAs<QComboBox>(CDlgContentsSearchExec::IDC_FIELD);
            ASSERT_NE(fields, nullptr);
            for (int i = 0; i < fields->count(); ++i)
                items << fields->itemText(i);
            // A search covers all fields unless the user picks one.
            EXPECT_EQ(fields->currentIndex(), 0);
            fields->setCurrentIndex(c.item);
            dialog.GetDlgItemAs<QLineEdit>(CDlgContentsSearchExec::IDC_KEYWORD)->setText("abc 棚");
            dialog.GetDlgItemAs<QPushButton>(1)->click();
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(items, (QStringList{"すべてのフィールド", "品名", "Shelf"}));
        EXPECT_EQ(dialog.m_fieldName, c.field);
        EXPECT_EQ(dialog.m_keyword, "abc 棚");
    }

    // Cancel leaves the caller with nothing to search.
    CDlgContentsSearchExec cancelled;
    // Button 2 is Cancel, and its number comes back as the result of DoModal, as 1 does for OK.
    EXPECT_EQ(Run(cancelled, [&] { cancelled.GetDlgItemAs<QPushButton>(2)->click(); }), 2);
    EXPECT_TRUE(cancelled.m_keyword.isEmpty());
}

TEST_F(ContentsDialogsTest, FoundPartsKeepOnlyTheTickedParts)
{
    skPart a, b;
    a.m_managementID = "A-1";
    b.m_managementID = "B-2";
    // The first part is hit twice, so the cases can tell whether rows are kept one by one or by
    // part.
    const std::vector<CSearchResult> found{
        {&a, "棚", "abc", CSearchResult::StorageContents},
        {&b, "note", "abc", CSearchResult::ExtendedInfo},
        {&a, "棚", "abc 2", CSearchResult::StorageContents},
    };
    // The cases cover no tick, one tick, all ticked, all ticked and then cleared, and Cancel. With
    // OK only ticked rows stay; with Cancel all three stay although none is ticked.
    const struct
    {
        std::function<void(CDlgSelectSearchParts&)> tick;
        int button;
        std::vector<const skPrimitive*> kept;
    } cases[] = {
        {[](CDlgSelectSearchParts&) {}, 1, {}},
        {[](CDlgSelectSearchParts& d) { d.List()->topLevelItem(1)->setCheckState(0, Qt::Checked); }, 1, {&b}},
        {[](CDlgSelectSearchParts& d) { d.GetDlgItemAs<QPushButton>(CDlgSelectSearchParts::IDC_CHECK_ALL)->click(); },
         1, {&a, &b, &a}},
        {[](CDlgSelectSearchParts& d) {
             d.GetDlgItemAs<QPushButton>(CDlgSelectSearchParts::IDC_CHECK_ALL)->click();
             d.GetDlgItemAs<QPushButton>(CDlgSelectSearchParts::IDC_UNCHECK_ALL)->click();
         },
         1, {}},
        {[](CDlgSelectSearchParts&) {}, 2, {&a, &b, &a}},
    };
    for (const auto& c : cases) {
        // The dialog works on the caller's vector and removes hits from it, so each case starts
        // from a fresh copy.
        std::vector<CSearchResult> results = found;
        CDlgSelectSearchParts dialog(results, nullptr);
        QStringList rows;
        Run(dialog, [&] {
            QTreeWidget* list = dialog.List();
            ASSERT_NE(list, nullptr);
            // The rows are read before the case ticks anything, so the same text is expected in
            // every case.
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < list->columnCount(); ++column)
                    cells << list->topLevelItem(row)->text(column);
                rows << cells.join(u'|');
            }
            c.tick(dialog);
            dialog.GetDlgItemAs<QPushButton>(c.button)->click();
        });
        // The empty second cell shows as "||", and the last cell names the kind of record that was
        // hit.
        EXPECT_EQ(rows, (QStringList{"A-1||棚|abc|収納内容", "B-2||note|abc|拡張情報", "A-1||棚|abc 2|収納内容"}));
        std::vector<const skPrimitive*> kept;
        for (const CSearchResult& hit : results)
            kept.push_back(hit.object);
        // Compared by address and in order: with all rows ticked the first part stays in the list
        // twice.
        EXPECT_EQ(kept, c.kept);
    }
}

TEST_F(ContentsDialogsTest, FieldEditorMovesRowsAndRebuildsTheDefinitions)
{
    QStringList boxes;
    // Takes the place of the real message boxes, which would wait for a user: it records the text
    // and answers OK. It captures a local list by reference, so the previous handler has to be put
    // back before the test ends.
    const auto previous = platform::ui::setMessageBoxHandler([&](const platform::ui::MessageBoxRequest& request) {
        boxes << request.text;
        return int(platform::ui::IDOK);
    });
    // A reference to the global array, so what the editor rebuilds on OK is seen through it.
    StorageContentsFieldArray& fields = ContentsFields::Array(ContentsFields::ExtendedInfo);
    // The types run 1, 2, 3, 0, 1, which covers all four type names. The widths run 30 to 150 in
    // steps of 30 and miss 100, so a width reset to 100 can be told apart.
    for (int i = 1; i <= 5; ++i)
        fields.push_back(std::make_unique<CStorageContentsField>(QString::number(i), std::uint16_t(i % 4), 30 * i));

    CDlgEditField dialog(ContentsFields::ExtendedInfo);
    QStringList shown;
    EXPECT_EQ(Run(dialog, [&] {
        QTreeWidget* list = dialog.List();
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            shown << list->topLevelItem(row)->text(0) + u'/' + list->topLevelItem(row)->text(1);
        dialog.GetDlgItemAs<QPushButton>(CDlgEditField::IDC_CHANGE)->click(); // nothing selected
        // With rows 2 and 3 selected, Top gives 2, 3, 1, 4, 5 and Down then gives 1, 2, 3, 4, 5.
        // The selection has to follow the moved rows for the second click to work on the same two.
        list->topLevelItem(1)->setSelected(true);
        list->topLevelItem(2)->setSelected(true);
        dialog.GetDlgItemAs<QPushButton>(CDlgEditField::IDC_TOP)->click();
        dialog.GetDlgItemAs<QPushButton>(CDlgEditField::IDC_DOWN)->click();
        dialog.GetDlgItemAs<QPushButton>(1)->click();
    }), 1);
    EXPECT_EQ(dialog.windowTitle(), "拡張情報フィールドの編集");
    EXPECT_EQ(shown, (QStringList{"1/整数型", "2/数値型(少数点有り)", "3/URL", "4/テキスト型", "5/整数型"}));
    // Exactly one message: the click on Change with no row selected.
    EXPECT_EQ(boxes, QStringList{"変更したい行を選択してください。"});
    QStringList rebuilt;
    for (const auto& field : fields)
        rebuilt << QStringLiteral("%1:%2:%3").arg(field->m_name).arg(field->m_type).arg(field->m_width);
    EXPECT_EQ(rebuilt, (QStringList{"1:1:100", "2:2:100", "3:3:100", "4:0:100", "5:1:100"}))
        << "moved to the top and one down again; every width back to 100";

    // Cancel changes nothing; without definitions the editor says so.
    CDlgEditField cancelled(ContentsFields::ExtendedInfo);
    Run(cancelled, [&] {
        cancelled.List()->topLevelItem(4)->setSelected(true);
        // The fifth row moves to the top in the list only; the definitions are not rebuilt without
        // OK.
        cancelled.GetDlgItemAs<QPushButton>(CDlgEditField::IDC_TOP)->click();
        cancelled.GetDlgItemAs<QPushButton>(2)->click();
    });
    EXPECT_EQ(fields.front()->m_name, "1");
    boxes.clear();
    // No storage-contents field was defined here, so opening this editor brings up the message by
    // itself.
    CDlgEditField empty(ContentsFields::StorageContents);
    Run(empty, [&] { empty.GetDlgItemAs<QPushButton>(2)->click(); });
    EXPECT_EQ(empty.windowTitle(), "収納内容フィールドの編集");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("収納内容フィールドの定義がありません。"));
    platform::ui::setMessageBoxHandler(previous);
}

} // namespace
