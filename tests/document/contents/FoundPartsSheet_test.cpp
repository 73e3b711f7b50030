// The property sheet that a double click in the found-parts list opens: it is built from the
// document's context like the Properties command's, its OK edits the part in one undo step and
// marks the document changed, and the list's rows and the caller's hits go on with the edited copy.
#include "document/DocumentFixture.h"
#include "document/LibraryResourcesScope.h"

#include "document/contents/CDlgSelectSearchParts.h"
#include "parts/PartMasters.h"
#include "parts/part/skPart.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace doctest;

namespace {

class FoundPartsSheetTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        if (!resources.Load())
            GTEST_SKIP() << "the resource library is not built in this tree";
        const int desk = document->AddPartMaster(parttest::MakeDesk().release());
        for (const char* id : {"A-1", "B-2"}) {
            auto* part = new skPart(document->GetPartMasterAt(desk), 0, 5, nullptr, 0.0, 0.0);
            part->m_masterIndex = desk;
            part->m_managementID = QString::fromUtf8(id);
            skRect bounds;
            part->CalcBounds(bounds, nullptr);
            part->SetBounds(bounds);
            part->SetBornAtLast(list());
            add(part);
            parts.push_back(part);
        }
        // The program's share shows in the pages: the user page is switched on.
        host.completePartSheet = [](PartSheetContext& context) { context.settings.enableUserProperty = true; };
    }

    static void DoubleClick(QTreeWidget& rows, int row)
    {
        QTreeWidgetItem* item = rows.topLevelItem(row);
        rows.setCurrentItem(item);
        emit rows.itemDoubleClicked(item, 0);
    }

    LibraryResourcesScope resources;
    std::vector<skPart*> parts;
};

TEST_F(FoundPartsSheetTest, ADoubleClickedRowsPartIsEditedInOneStepAndGoesOnAsItsCopy)
{
    std::vector<CSearchResult> results{{parts[0], "品番", "D-1200", CSearchResult::PartAttribute},
                                       {parts[1], "品番", "D-1200", CSearchResult::PartAttribute},
                                       {parts[0], "管理ID", "A-1", CSearchResult::PartAttribute}};
    document->SetModifiedFlag(false);
    const std::uint32_t step = list().GetCurrentStep();
    CDlgSelectSearchParts dialog(results, document.get());
    QStringList pages;
    QStringList rowIds;
    QTimer::singleShot(0, &dialog, [&] {
        QTreeWidget* rows = dialog.List();
        ASSERT_NE(rows, nullptr);
        QTimer::singleShot(0, [&] {
            auto* sheet = qobject_cast<CPropertySheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                pages << sheet->GetPage(i)->GetCaption();
            sheet->SetActivePage(0);
            sheet->GetPage(0)->GetDlgItemAs<QLineEdit>(1863)->setText(QStringLiteral("A-9"));
            sheet->PressButton(platform::ui::IDOK);
        });
        DoubleClick(*rows, 2);
        for (int row = 0; row < rows->topLevelItemCount(); ++row)
            rowIds << rows->topLevelItem(row)->text(0);
        rows->topLevelItem(0)->setCheckState(0, Qt::Checked);
        dialog.GetDlgItemAs<QPushButton>(platform::ui::IDOK)->click();
    });
    dialog.DoModal();

    EXPECT_EQ(pages, (QStringList{"基本情報", "拡張情報", "償却/リース", "表示", "使用者情報"}));
    EXPECT_EQ(list().GetCurrentStep(), step + 1) << "one undo step";
    EXPECT_TRUE(document->IsModified());
    EXPECT_GE(host.redraws, 1);
    auto* copy = dynamic_cast<skPart*>(list().FindByID(parts[0]->m_id.Low(), parts[0]->m_id.High()));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, parts[0]);
    EXPECT_EQ(copy->GetManagementID(), "A-9");
    EXPECT_EQ(rowIds, (QStringList{"A-9", "B-2", "A-9"})) << "both rows of the part show the copy";
    // Each unticked row took away the first hit of its part: the copy keeps its last hit.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].object, copy);
    EXPECT_EQ(results[0].field, "管理ID");
}

} // namespace
