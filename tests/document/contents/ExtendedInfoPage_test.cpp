// The extended-information page of a part's sheet: a part without a set gets one with every
// defined field, an existing set is changed in place, number rows refuse other values in the cell
// and a link row opens its value from the name cell.
#include "document/DocumentFixture.h"
#include "document/LibraryResourcesScope.h"

#include "core/util/ShellLauncher.h"
#include "document/contents/CContentsSetManager.h"
#include "document/contents/CPropertyInfo2Page.h"
#include "document/contents/CPropertyListEditCtrl.h"
#include "document/contents/ContentsFields.h"
#include "parts/part/skPart.h"
#include "platform/ui/PropertySheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace doctest;

namespace {

// Each test opens the real page in a modal sheet, works on its list as a user would, closes the
// sheet and then looks at the set stored for the part. run() does the opening and closing around a
// callback, and values() reads the result back as sorted text lines. SetUp() defines three fields,
// a text, an integer and a link, so rows 0, 1 and 2 of the list have those types in that order.
// The definitions are static and shared, hence the release in the destructor.
class ExtendedInfoPageTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        // The skip returns from SetUp() before the part exists; the test body is then not run, so
        // part is not used while null.
        if (!resources.Load())
            GTEST_SKIP() << "the resource library is not built in this tree";
        part = new skPart();
        part->m_layer = document->GetCurrentLayer();
        add(part);
        auto& fields = ContentsFields::Array(ContentsFields::ExtendedInfo);
        fields.push_back(std::make_unique<CStorageContentsField>("部署", ContentsText));
        fields.push_back(std::make_unique<CStorageContentsField>("台数", ContentsInteger));
        fields.push_back(std::make_unique<CStorageContentsField>("資料", ContentsLink));
    }
    ~ExtendedInfoPageTest() override { ContentsFields::FreeAll(); }

    CContentsSetManager& sets() { return document->GetContentsSets(); }
    // Shows the page in a sheet, runs `fill` on its list and confirms (or cancels) the sheet.
    void run(const std::function<void(CPropertyListEditCtrl&)>& fill, bool ok = true)
    {
        CPropertySheet sheet(QStringLiteral("パーツのプロパティ"));
        CPropertyInfo2Page page(sets(), *part);
        sheet.AddPage(&page);
        // DoModal() blocks until the sheet closes, so the work is queued beforehand and runs
        // inside the sheet's own event loop.
        QTimer::singleShot(0, [&] {
            if (page.List())
                fill(*page.List());
            else
                ADD_FAILURE() << "the page has no list";
            // Must be reached on both branches, or DoModal() would not return. A failed ASSERT in
            // the callback leaves only the callback, so the sheet still closes.
            sheet.PressButton(ok ? platform::ui::IDOK : platform::ui::IDCANCEL);
        });
        sheet.DoModal();
    }
    QStringList values()
    {
        QStringList lines;
        if (const CContentsDataSet* set = sets().FindExtendedInfoSet(part->m_id.GetValue()))
            for (const CStorageContentsData* record : set->Records())
                lines << QStringLiteral("%1:%2=%3").arg(record->m_name).arg(record->m_type).arg(record->m_value);
        // Sorting keeps the expectations independent of the order in which the set holds its
        // records; they are written in code point order, not in field order.
        lines.sort();
        return lines;
    }

    LibraryResourcesScope resources;
    skPart* part = nullptr;
};

TEST_F(ExtendedInfoPageTest, ANewSetHoldsEveryFieldAndAnOldOneChangesInPlace)
{
    document->SetModifiedFlag(false);
    run([](CPropertyListEditCtrl& list) {
        ASSERT_EQ(list.topLevelItemCount(), 3);
        EXPECT_EQ(list.RowName(1), "台数");
        EXPECT_EQ(list.RowType(2), ContentsLink);
        EXPECT_EQ(list.RowValue(0), "");
        // Column 0 is the name and column 1 the value.
        list.topLevelItem(0)->setText(1, "総務");
    });
    // Only one row was filled in, yet all three fields are stored, the other two with blank
    // values. The number after each name is the field type: 0 text, 1 integer, 3 link.
    EXPECT_EQ(values(), QStringList({"台数:1=", "資料:3=", "部署:0=総務"}));
    EXPECT_TRUE(document->IsModified());
    const CContentsDataSet* set = sets().FindExtendedInfoSet(part->m_id.GetValue());
    ASSERT_NE(set, nullptr);
    // The new set belongs to the part through its extended-information ID alone; the contents ID
    // stays zero.
    EXPECT_EQ(set->m_contentsPartID, 0u);

    document->SetModifiedFlag(false);
    run([](CPropertyListEditCtrl& list) {
        EXPECT_EQ(list.RowValue(0), "総務");
        list.topLevelItem(1)->setText(1, "4");
    });
    EXPECT_EQ(values(), QStringList({"台数:1=4", "資料:3=", "部署:0=総務"}));
    // Comparing pointers shows that the second confirmation reused the set and did not replace it
    // with an equal one.
    EXPECT_EQ(sets().FindExtendedInfoSet(part->m_id.GetValue()), set) << "changed in place";
    EXPECT_EQ(sets().Sets().GetSize(), 1);

    run([](CPropertyListEditCtrl& list) { list.topLevelItem(0)->setText(1, "x"); }, false);
    EXPECT_EQ(values(), QStringList({"台数:1=4", "資料:3=", "部署:0=総務"})) << "cancel changes nothing";
}

TEST_F(ExtendedInfoPageTest, NumberRowsRefuseTextAndLinkRowsOpenTheirValue)
{
    std::vector<QUrl> opened;
    // Takes the place of the real opener, so no browser starts and the addresses can be counted.
    ShellLauncher::SetUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    run([](CPropertyListEditCtrl& list) {
        list.show();
        // A click on the value edits it in place; the number row's editor takes no letters.
        const int y = list.visualItemRect(list.topLevelItem(1)).center().y();
        // The click lands ten pixels inside the value column, at the height of the integer row.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(list.columnWidth(0) + 10, y));
        ASSERT_NE(list.Editor(), nullptr);
        QTest::keyClicks(list.Editor(), QStringLiteral("a1b2"));
        EXPECT_EQ(list.Editor()->text(), "12");
        QTest::keyClick(list.Editor(), Qt::Key_Return);
        EXPECT_EQ(list.RowValue(1), "12");
        // A number only begun is refused in the cell.
        ASSERT_TRUE(list.BeginEdit(1, 1));
        // A lone minus sign is how a negative number starts, so it can stand in the editor but is
        // no number yet. The decision falls in CommitEdit(), which keeps the earlier 12.
        list.Editor()->setText(QStringLiteral("-"));
        list.CommitEdit();
        EXPECT_EQ(list.RowValue(1), "12") << "the cell keeps its number";
        list.topLevelItem(2)->setText(1, "https://example.com/manual");
        // Both signals report a click on a name cell, but only the first row is a link; the single
        // address counted below shows that the text row opened nothing.
        emit list.itemClicked(list.topLevelItem(2), 0);
        emit list.itemClicked(list.topLevelItem(0), 0);
    });
    // The opener refers to the local vector, so it has to be removed before this function ends.
    ShellLauncher::Reset();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("https://example.com/manual"));
    EXPECT_EQ(values(), QStringList({"台数:1=12", "資料:3=https://example.com/manual", "部署:0="}));
}


TEST_F(ExtendedInfoPageTest, WithoutFieldDefinitionsThePageSaysHowToReadThem)
{
    ContentsFields::FreeAll();
    // Drops earlier message boxes, so the count below covers this sheet only.
    boxes.clear();
    run([](CPropertyListEditCtrl& list) { EXPECT_EQ(list.topLevelItemCount(), 0); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("「拡張情報ファイルの読み込み」"))) << boxes[0].toStdString();
    // values() is empty both without a set and with a set that has no records, so this line does
    // not tell the two apart.
    EXPECT_EQ(values(), QStringList()) << "a set without data";
}

} // namespace
