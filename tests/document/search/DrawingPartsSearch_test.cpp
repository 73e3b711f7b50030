// The drawing's parts searches on a real document: which value of a part each information row
// tests, the three handlings of grouped parts, the selection they leave, and the commands with
// their sheet, dialog and messages.
#include "document/DocumentFixture.h"
#include "document/LibraryResourcesScope.h"
#include "support/Waits.h"

#include "core/skGroup.h"
#include "document/DocCommandIds.h"
#include "document/search/DrawingPartsSearch.h"
#include "document/search/PartsSearchState.h"
#include "document/search/skPartsSearchDepDialog.h"
#include "document/search/skPartsSearchPropInfo.h"
#include "document/search/skPartsSearchPropSheet.h"
#include "parts/part/skPart.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

using namespace doctest;

namespace {

// Tests on parts that are told apart by their maker. The helpers look parts and groups up in the
// live list each time, because an edit such as ungrouping can change what is in it.
class DrawingPartsSearchTest : public DocumentTest
{
protected:
    skPart* part(const char* maker, bool selected = false)
    {
        auto* p = new skPart();
        p->m_layer = document->GetCurrentLayer();
        p->SetMaker(QString::fromUtf8(maker));
        add(p);
        if (selected)
            p->Select();
        return p;
    }
    // The live parts of a maker, in list order.
    std::vector<skPart*> parts(const char* maker)
    {
        // The comparison is exact and respects case, so "BENCH" and "Bench" are different makers
        // here. The order of the result matters to the checks of which part is primary.
        std::vector<skPart*> out;
        for (skPrimitive* o : list().GetAliveMembers())
            if (auto* p = dynamic_cast<skPart*>(o); p && p->GetMakerCopy() == QString::fromUtf8(maker))
                out.push_back(p);
        return out;
    }
    skGroup* group()
    {
        for (skPrimitive* o : list().GetAliveMembers())
            if (auto* g = dynamic_cast<skGroup*>(o))
                return g;
        return nullptr;
    }
    // A top-level part "BENCH", two grouped parts "Bench" and a top-level "Chair".
    void layout()
    {
        // Only the two selected parts go into the group; BENCH is added unselected and stays
        // outside. The selection is cleared after grouping, so that what is selected later comes
        // from the search alone.
        part("BENCH");
        part("Bench", true);
        part("Bench", true);
        document->OnGroup();
        list().DeselectAll(nullptr);
        part("Chair");
    }
    // The information page set to find makers containing the text.
    void makerContains(skPartsSearchPropInfo& page, const char* text)
    {
        // Conditions are kept by row, while the tests name them by code; RowOfCode translates.
        // Calling this again on the same page overwrites the text and leaves a single condition.
        const auto row = std::size_t(skPartsSearchPropInfo::RowOfCode(2));
        page.m_checked[row] = 1;
        page.m_operator[row] = 2;
        page.m_from[row] = QString::fromUtf8(text);
    }
    int search(const skPartsSearchPropInfo& page, int handling)
    {
        return DrawingPartsSearch::SelectMatching(
            *document, handling, [&page](const skPart& p) { return DrawingPartsSearch::MatchesInformation(page, p); });
    }
};

TEST_F(DrawingPartsSearchTest, EachRowTestsItsOwnValueOfThePart)
{
    skPart* p = part("M");
    // The values are all different, so a row that reads the wrong field cannot match by accident.
    // Codes and array places do not run in step: code 8 reads m_attribText[6], code 27 reads [11]
    // and code 18 reads [5].
    p->m_managementID = QStringLiteral("ID-7");
    p->m_attribText[6] = QStringLiteral("other");    // text 7: "その他"
    p->m_attribText[11] = QStringLiteral("note");    // text 12: "注釈"
    p->m_attribText[5] = QStringLiteral("manager");  // text 6: "管理者"
    p->m_price = 12000;
    p->m_bottomHeight = 700;
    p->SetLocked(1);
    p->SetPositionLocked(1);
    struct Case
    {
        int code;
        const char* condition;
        int op;
        bool match;
    };
    // Code 9 is given the text that code 18 finds, and must not match it. The price 12000 matches
    // with operator 0 but not with 5. Code 29 gets no text, so its operator alone decides: 1
    // matches this locked part and 0 does not.
    const Case cases[] = {
        {1, "ID-7", 0, true},     {8, "other", 0, true},  {27, "note", 0, true}, {18, "manager", 0, true},
        {9, "manager", 0, false}, {19, "12000", 0, true}, {19, "12000", 5, false}, {26, "700", 0, true},
        {29, "", 1, true},        {29, "", 0, false},
    };
    for (const Case& c : cases) {
        skPartsSearchPropInfo page;
        const auto row = std::size_t(skPartsSearchPropInfo::RowOfCode(c.code));
        page.m_checked[row] = 1;
        page.m_operator[row] = c.op;
        page.m_from[row] = QString::fromUtf8(c.condition);
        // The result goes in as 1 and is expected at 0 after a failed condition; any goes in as 0
        // and must come back as 1 whenever a row is ticked, whether or not it matched.
        int result = 1;
        int any = 0;
        DrawingPartsSearch::MatchPartConditions(result, page, any, *p);
        EXPECT_EQ(any, 1);
        EXPECT_EQ(result == 1, c.match) << c.code << " " << c.condition;
    }
    skPartsSearchPropInfo none;
    int result = 1;
    int any = 0;
    DrawingPartsSearch::MatchPartConditions(result, none, any, *p);
    EXPECT_EQ(result, 1) << "every part matches when nothing is ticked...";
    EXPECT_EQ(any, 0) << "...but no condition is active...";
    EXPECT_FALSE(DrawingPartsSearch::MatchesInformation(none, *p)) << "...so nothing is found";
}

TEST_F(DrawingPartsSearchTest, GroupedPartsAreSkippedFoundAsAGroupOrUngroupedAndFound)
{
    layout();
    document->SetModifiedFlag(false);
    skPartsSearchPropInfo page;
    makerContains(page, "Be");

    EXPECT_EQ(search(page, PartsSearch::SkipGroups), 0) << "BENCH is upper case; the Bench parts are grouped";
    EXPECT_FALSE(group()->IsSelected());

    // The shorter text matches BENCH and both Bench parts. The two grouped ones count as one hit,
    // their group, which makes 2 and not 3.
    makerContains(page, "B");
    EXPECT_EQ(search(page, PartsSearch::FindWholeGroup), 2) << "the group once, and BENCH";
    EXPECT_TRUE(group()->IsSelected());
    EXPECT_TRUE(parts("BENCH")[0]->IsPrimary()) << "normalised: the first selected in list order is primary";
    EXPECT_FALSE(group()->IsPrimary());
    EXPECT_FALSE(parts("Chair")[0]->IsSelected());
    EXPECT_FALSE(document->IsModified()) << "finding changes nothing";

    makerContains(page, "Be");
    // The same count of 2 has another meaning here: the two Bench parts themselves, freed from
    // their group.
    EXPECT_EQ(search(page, PartsSearch::UngroupAndFind), 2);
    EXPECT_EQ(group(), nullptr) << "the group was dissolved";
    EXPECT_TRUE(document->IsModified()) << "dissolving is an edit of its own";
    // Looked up again after the ungrouping, in list order, so that the first one can be expected
    // to be primary.
    const std::vector<skPart*> benches = parts("Bench");
    ASSERT_EQ(benches.size(), 2u);
    EXPECT_EQ(benches[0]->m_group, 0);
    EXPECT_TRUE(benches[0]->IsPrimary());
    EXPECT_TRUE(benches[1]->IsSelected() && !benches[1]->IsPrimary());
    // BENCH was selected by the previous search and does not contain "Be": a search replaces the
    // selection and does not add to it.
    EXPECT_FALSE(parts("BENCH")[0]->IsSelected());
}

class DrawingSearchCommandsTest : public DrawingPartsSearchTest
{
protected:
    void SetUp() override
    {
        if (!resources.Load())
            GTEST_SKIP() << "the resource library is not built in this tree";
        DrawingPartsSearch::Hooks hooks;
        // Counts the redraws the commands ask for. Map then ties the search commands to the
        // document, without which OnCmdMsg in run would have nothing to call.
        hooks.redraw = [this] { ++redraws; };
        DrawingPartsSearch::Map(*document, hooks);
    }
    // Runs the command; `answer` works the modal window it opens.
    void run(unsigned id, std::function<void(QWidget*)> answer)
    {
        // Prepared before the command, which blocks until its modal window closes. Answered then
        // makes sure that a window came at all, as the checks inside the answer would otherwise be
        // passed over silently.
        testwait::ModalDialogAnswer modal(std::move(answer));
        ASSERT_TRUE(document->OnCmdMsg(id, nullptr));
        EXPECT_TRUE(modal.Answered());
    }

    LibraryResourcesScope resources;
    int redraws = 0;
};

TEST_F(DrawingSearchCommandsTest, TheSheetsMakerConditionSelectsThePartAndNoConditionSaysNothingWasFound)
{
    part("BENCH");
    skPart* chair = part("Chair");
    run(DocCmd::PartSearch, [](QWidget* modal) {
        auto* sheet = dynamic_cast<skPartsSearchPropSheet*>(modal);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetPageCount(), 1) << "no database is open";
        skPartsSearchPropInfo& page = sheet->Info();
        // Ticks the maker row and fills in its text; the operator is left as the sheet sets it.
        page.CheckDlgButton(1165, 1);
        page.SetDlgItemText(1072, QStringLiteral("Chair"));
        sheet->PressButton(platform::ui::IDOK);
    });
    EXPECT_TRUE(chair->IsPrimary());
    EXPECT_FALSE(parts("BENCH")[0]->IsSelected());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(redraws, 1);

    // This sheet is confirmed untouched. The maker condition of the first run does not carry over,
    // so nothing is found: the chair loses its selection and the message appears.
    run(DocCmd::PartSearch, [](QWidget* modal) {
        dynamic_cast<skPartsSearchPropSheet*>(modal)->PressButton(platform::ui::IDOK);
    });
    EXPECT_FALSE(chair->IsSelected());
    EXPECT_EQ(boxes, QStringList{QStringLiteral("図面上でパーツが見つかりませんでした。")});
}

TEST_F(DrawingSearchCommandsTest, TheDepreciationDialogNeedsAMethodAndFindsItsParts)
{
    skPart* lease = part("L");
    lease->m_depreciationMethod = 5;
    skPart* bought = part("B");
    bought->m_depreciationMethod = 1;
    bool stayedOpen = false;
    run(DocCmd::PartSearchAccounting, [&](QWidget* modal) {
        auto* dialog = dynamic_cast<skPartsSearchDepDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // OK with no method ticked must bring the message and keep the dialog open. The visibility
        // is noted here, because the second OK closes the dialog before the checks below run.
        dialog->GetDlgItemAs<QPushButton>(platform::ui::IDOK)->click();
        stayedOpen = dialog->isVisible();
        // The methods' boxes are numbered from the first one and the methods from 1, so method 5,
        // the lease, is the box at + 4.
        dialog->CheckDlgButton(skPartsSearchDepDialog::IDC_FIRST_METHOD + 4, 1);
        dialog->GetDlgItemAs<QPushButton>(platform::ui::IDOK)->click();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("償却/リース法はいずれか１つは選択してください。")});
    EXPECT_TRUE(lease->IsPrimary());
    EXPECT_FALSE(bought->IsSelected());
}

TEST_F(DrawingSearchCommandsTest, TheCompactPageReadsOnlyTheRowsItHas)
{
    skPartsSearchPropSheet sheet(QStringLiteral("search"), true);
    skPartsSearchPropInfo& page = sheet.Info();
    ASSERT_EQ(page.GetTemplateId(), skPartsSearchPropInfo::IDD_COMPACT);
    const auto name = std::size_t(skPartsSearchPropInfo::RowOfCode(3));
    // Queued before DoModal, which blocks; the timer fires inside the modal loop, when the page's
    // controls exist. The page and sheet live on the stack until the end of the test, so the
    // references stay valid.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(page.GetDlgItem(1148), nullptr) << "no management ID row in the compact page";
        page.CheckDlgButton(1166, 1);
        page.SetDlgItemText(1073, QStringLiteral("desk"));
        page.GetDlgItemAs<QComboBox>(1489)->setCurrentIndex(3);
        page.CheckRadioButton(skPartsSearchPropInfo::IDC_GROUP_FIRST, skPartsSearchPropInfo::IDC_GROUP_LAST, 1677);
        sheet.PressButton(platform::ui::IDOK);
    });
    ASSERT_EQ(sheet.DoModal(), platform::ui::IDOK);
    // What was set in the controls must arrive in the page's fields: the combo box's index 3
    // becomes operator 3, and radio button 1677 becomes the handling that ungroups. Rows without
    // controls, such as the management ID, must not upset the reading.
    EXPECT_EQ(page.m_checked[name], 1);
    EXPECT_EQ(page.m_from[name], QStringLiteral("desk"));
    EXPECT_EQ(page.m_operator[name], 3);
    EXPECT_EQ(page.m_groupHandling, PartsSearch::UngroupAndFind);
    EXPECT_EQ(PartsSearch::State().searchKind, PartsSearch::ByInformation);
    EXPECT_FALSE(PartsSearch::State().informationFilled) << "the next sheet fills its boxes again";
}

} // namespace
