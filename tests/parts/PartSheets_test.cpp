// The part property sheets opened over placed desks: the one-part sheet's
// pages reaching the part in one undo step that undo reverses, exact values
// kept when nothing was typed, refused values, the depreciation rules, the
// layouts of edition 3 and of the host's page, and the sheet of several
// parts with its change boxes.
#include "PartSheetFixture.h"

#include "core/PartAttrChange.h"
#include "parts/sheets/CPartsPropertyPageInfo.h"
#include "parts/sheets/PartPropertySheets.h"
#include "parts/sheets/skMultiPartDepreciationPage.h"
#include "parts/sheets/skMultiPartDispPage.h"
#include "parts/sheets/skMultiPartPropPage.h"
#include "parts/sheets/skMultiPartUserPage.h"
#include "parts/sheets/skSinglePartDepreciationPage.h"
#include "parts/sheets/skSinglePartDispPage.h"
#include "parts/sheets/skSinglePartPropPage.h"
#include "parts/sheets/skSinglePartUserPage.h"
#include "platform/ui/Strings.h"
#include "uikit/ColorPicker.h"

#include <QDateEdit>

namespace {

using parttest::PartSheetTest;
using Basic = skSinglePartPropPage;
using Depreciation = skSinglePartDepreciationPage;
using Display = skSinglePartDispPage;
using User = skSinglePartUserPage;

class PartSheetsTest : public PartSheetTest
{
protected:
    // Blocks until the sheet closes, so a test calls Answer first: its zero-delay timer fires
    // inside the sheet's own event loop and fills the sheet there.
    int Edit() { return EditSelectedPartProperties(Context()); }
    // The text is loaded from the same resources the sheet uses, so the tests can tell this
    // message from the range message without spelling it out.
    QString NumberMessage() const { return platform::ui::LoadString(platform::ui::IDS_PARSE_REAL); }
};

TEST_F(PartSheetsTest, OnePartsPagesReachThePartInOneUndoStep)
{
    // Without this setting the sheet of one part has three pages, and the user page at index 3
    // would not be there to open.
    settings.enableUserProperty = true;
    skPart* original = AddDesk(0, 0);
    // Taken after AddDesk, which starts a step of its own, so the later comparison counts only
    // what the sheet adds.
    const std::uint32_t step = list.GetCurrentStep();
    const std::uint64_t id = original->m_id.GetValue();
    const int style = original->m_attrDisp.m_style;

    Answer([](CPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("パーツのプロパティ"));
        ASSERT_EQ(sheet.GetPageCount(), 4);
        auto& basic = Open<Basic>(sheet, 0);
        EXPECT_EQ(basic.GetDlgItemText(1838), QStringLiteral("Korvath")) << "the master's maker";
        EXPECT_EQ(basic.GetDlgItemText(1074), QStringLiteral("1200"));
        EXPECT_EQ(basic.GetDlgItemText(1079), QStringLiteral("700"));
        struct Typed
        {
            unsigned control;
            const char* text;
        };
        // Each field gets a different value, so a text that reached the wrong member is noticed
        // below. Type also emits textEdited, which setText alone does not do, so the page sees the
        // change as typing.
        for (const Typed& t : {Typed{1863, "A-17"}, Typed{1838, "Ostra"}, Typed{1496, "Desk L"}, Typed{1840, "DL-9"},
                               Typed{1880, "oak"}, Typed{1842, "r1"}, Typed{1843, "r2"}, Typed{1499, "other"},
                               Typed{1078, "45000"}, Typed{1077, "12.5"}, Typed{1844, "3"}, Typed{1841, "8"},
                               Typed{1074, "1500"}, Typed{1076, "750"}, Typed{1079, "720.25"}})
            Type(basic, t.control, QString::fromUtf8(t.text));
        Click(basic, 1147); // counted in totals off
        Click(basic, 1148); // locked
        // Automatic height is switched off before the bottom height is typed, since the typed
        // value counts only for a part that is not placed automatically.
        Click(basic, 1146); // automatic height off
        Type(basic, 1042, QStringLiteral("350"));
        auto& depreciation = Open<Depreciation>(sheet, 1);
        Type(depreciation, 1052, QStringLiteral("90000"));
        // The method comes before the two fields below it, because controls 1053 and 1070 stand
        // for useful life and residual ratio or for lease terms, depending on the method.
        Choose(depreciation, 1122, 1);
        Type(depreciation, 1053, QStringLiteral("6"));
        Type(depreciation, 1070, QStringLiteral("10"));
        auto& display = Open<Display>(sheet, 2);
        // The part stores a code, not the row of the list: row 2 here becomes 15 in m_display1,
        // and row 1 of the second list becomes 21 in m_display2.
        Choose(display, 1252, 2); // "メーカー"
        Choose(display, 1253, 1); // "管理ID"
        Click(display, 1012);     // italic switched
        Click(display, 1256);     // in brackets
        Click(display, 1218);     // lower left
        auto& user = Open<User>(sheet, 3);
        Type(user, 1066, QStringLiteral("営業部"));
        Type(user, 1039, QStringLiteral("note"));
    });
    EXPECT_EQ(Edit(), platform::ui::IDOK);
    EXPECT_FALSE(refused) << resources.messages.join(u'|').toStdString();
    // Changes on four pages still make a single step, so one Undo takes all of them back.
    EXPECT_EQ(list.GetCurrentStep(), step + 1);
    auto parts = Live<skPart>();
    ASSERT_EQ(parts.size(), 1u);
    const skPart& p = *parts[0];
    // Editing puts a changed copy in the part's place and leaves the original object untouched.
    // The copy carries the same id, so the part is still recognised as the same one.
    EXPECT_NE(&p, original);
    EXPECT_EQ(p.m_id.GetValue(), id);
    EXPECT_EQ(p.GetManagementID(), QStringLiteral("A-17"));
    EXPECT_EQ(p.GetMakerCopy(), QStringLiteral("Ostra"));
    EXPECT_EQ(p.GetName1Copy(), QStringLiteral("Desk L"));
    EXPECT_EQ(p.GetProductNumberCopy(), QStringLiteral("DL-9"));
    EXPECT_EQ(p.GetSpecText(), QStringLiteral("oak"));
    EXPECT_EQ(p.GetRemarks1Copy(), QStringLiteral("r1"));
    EXPECT_EQ(p.GetRemarks2Copy(), QStringLiteral("r2"));
    EXPECT_EQ(p.m_attribText[6], QStringLiteral("other"));
    EXPECT_EQ(p.m_price, 45000.0);
    EXPECT_EQ(p.m_watt, 12.5);
    EXPECT_EQ(p.m_currentStorage, 3.0);
    EXPECT_EQ(p.GetStorageSize(), 8.0);
    EXPECT_EQ(p.IsCountedInTotal(), 0);
    EXPECT_TRUE(p.IsLocked() && p.IsPositionLocked());
    // Sizes are kept as scales of the master's: 1500 typed over a width of 1200 is a scale of
    // 1.25. Multiplying back can round, hence the comparison that allows for it.
    EXPECT_DOUBLE_EQ(p.GetWidth(), 1500.0);
    EXPECT_DOUBLE_EQ(p.GetDepth(), 750.0);
    EXPECT_DOUBLE_EQ(p.GetHeight(), 720.25);
    EXPECT_EQ(p.m_autoHeight, 0);
    EXPECT_EQ(p.m_bottomHeight, 350.0);
    EXPECT_EQ(p.m_acquisitionPrice, 90000);
    EXPECT_EQ(p.m_depreciationMethod, 1);
    EXPECT_EQ(p.m_usefulLife, 6);
    EXPECT_EQ(p.m_residualPercent, 10);
    EXPECT_EQ(p.m_attrDisp.m_display1, 15);
    EXPECT_EQ(p.m_attrDisp.m_display2, 21);
    // Bit 0 is the italic flag. Comparing with the style flipped from its starting value works
    // whichever way the flag stood before.
    EXPECT_EQ(p.m_attrDisp.m_style, style ^ 1) << "italic switched";
    EXPECT_EQ(p.m_attrDisp.m_display2Mode, 2);
    EXPECT_EQ(p.m_attrDisp.m_position, 3);
    EXPECT_EQ(p.m_attribText[0], QStringLiteral("営業部"));
    EXPECT_EQ(p.m_attribText[11], QStringLiteral("note"));

    ASSERT_TRUE(list.Undo());
    parts = Live<skPart>();
    ASSERT_EQ(parts.size(), 1u);
    // Undo brings back the very same object, so pointers taken before the edit are valid again.
    EXPECT_EQ(parts[0], original);
    EXPECT_EQ(original->GetMakerCopy(), QStringLiteral("Korvath"));
    EXPECT_DOUBLE_EQ(original->GetWidth(), 1200.0);
}

TEST_F(PartSheetsTest, OkWithoutEditsKeepsEveryValueExactAndCancelChangesNothing)
{
    skPart* original = AddDesk(0, 0);
    // These scales do not give round sizes: 1.23456789 of a depth of 600 is 740.740734. A page
    // that wrote its displayed text back without an edit could lose digits.
    original->m_widthScale = 1.0 / 3.0;
    original->m_depthScale = 1.23456789;
    original->m_heightScale = 0.987654321;
    original->m_autoHeight = 0;
    original->m_bottomHeight = 712.3456789;
    original->m_color = 0x123456;
    const std::uint32_t step = list.GetCurrentStep();

    // Cancel must leave no trace: no new step, and the same object still live.
    Answer([](CPropertySheet&) {}, false);
    EXPECT_EQ(Edit(), platform::ui::IDCANCEL);
    EXPECT_EQ(list.GetCurrentStep(), step);
    EXPECT_EQ(Live<skPart>(), std::vector<skPart*>{original});

    // A page is built when it is first made active, so each one has to be visited before its
    // fields could be read back on OK.
    Answer([](CPropertySheet& sheet) {
        // Every page seen once, nothing typed.
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            sheet.SetActivePage(i);
    });
    EXPECT_EQ(Edit(), platform::ui::IDOK);
    EXPECT_EQ(list.GetCurrentStep(), step + 1) << "a confirmed sheet is a step of its own";
    const auto parts = Live<skPart>();
    ASSERT_EQ(parts.size(), 1u);
    ASSERT_NE(parts[0], original);
    // Compared exactly, without a tolerance, because the stored value itself must be carried over
    // and not computed again from the shown size.
    EXPECT_EQ(parts[0]->m_widthScale, 1.0 / 3.0);
    EXPECT_EQ(parts[0]->m_depthScale, 1.23456789);
    EXPECT_EQ(parts[0]->m_heightScale, 0.987654321);
    EXPECT_EQ(parts[0]->m_bottomHeight, 712.3456789);
    EXPECT_EQ(parts[0]->m_color, 0x123456);
    // The page shows today's date for such a part, so it must tell a date that is merely shown
    // from one to be stored.
    EXPECT_EQ(parts[0]->m_acquisitionYear, 0) << "a part without a date keeps none";
}

TEST_F(PartSheetsTest, RefusedValuesKeepTheSheetOpen)
{
    skPart* original = AddDesk(0, 0);
    const std::uint32_t step = list.GetCurrentStep();
    struct Case
    {
        unsigned control;
        const char* text;
        bool range; // the range message, else the number message
    };
    // Covers text that is no number, an empty field, a number with a letter after it ("12a"), a
    // width of 0, and values one past a million on either side.
    for (const Case& c : {Case{1074, "abc", false}, Case{1074, "0", true}, Case{1076, "1000001", true},
                          Case{1079, "", false}, Case{1042, "x", false}, Case{1042, "-1000001", true},
                          Case{1078, "12a", false}}) {
        // Cleared for each case, so that exactly one message per refused OK can be required below.
        resources.messages.clear();
        Answer([&c](CPropertySheet& sheet) {
            auto& basic = Open<Basic>(sheet, 0);
            // The bottom height is checked with automatic height switched off, so that the typed
            // value is the one in use.
            if (c.control == 1042)
                Click(basic, 1146);
            Type(basic, c.control, QString::fromUtf8(c.text));
        });
        // The refused OK leaves the sheet open, and Answer then cancels it. That is why the call
        // ends with IDCANCEL although OK was pressed.
        EXPECT_EQ(Edit(), platform::ui::IDCANCEL) << c.text;
        EXPECT_TRUE(refused) << c.control << " " << c.text;
        ASSERT_EQ(resources.messages.size(), 1) << c.text;
        // Compares two truth values: the message must be the number message exactly when the case
        // does not expect the range message.
        EXPECT_EQ(resources.messages[0] == NumberMessage(), !c.range) << resources.messages[0].toStdString();
    }
    EXPECT_EQ(list.GetCurrentStep(), step);
    EXPECT_EQ(Live<skPart>(), std::vector<skPart*>{original});
}

TEST_F(PartSheetsTest, AModelWithoutHeightTakesAnyHeight)
{
    // A master without height gives the part nothing to scale. The 0 typed below has to be
    // accepted here, while a width of 0 is refused for the ordinary desk.
    desk->Height = 0;
    AddDesk(0, 0);
    Answer([](CPropertySheet& sheet) { Type(Open<Basic>(sheet, 0), 1079, QStringLiteral("0")); });
    EXPECT_EQ(Edit(), platform::ui::IDOK);
    EXPECT_FALSE(refused) << resources.messages.join(u'|').toStdString();
}

TEST_F(PartSheetsTest, DepreciationDateRules)
{
    skPart* part = AddDesk(0, 0);
    // Only the method changed: the date shown (today) is stored with it.
    Answer([](CPropertySheet& sheet) { Choose(Open<Depreciation>(sheet, 1), 1122, 2); });
    ASSERT_EQ(Edit(), platform::ui::IDOK);
    // Each confirmed sheet replaces the part with a new object, so the pointer has to be fetched
    // again before it is read or changed.
    part = Live<skPart>()[0];
    EXPECT_EQ(part->m_depreciationMethod, 2);
    EXPECT_EQ(QDate(part->m_acquisitionYear, part->m_acquisitionMonth, part->m_acquisitionDay), QDate::currentDate());

    // A lease switched to straight-line: life and ratio applied, the lease terms kept.
    part->m_depreciationMethod = 5;
    part->m_leaseMonths = 36;
    part->m_leaseRate = 2.5;
    Answer([](CPropertySheet& sheet) {
        auto& page = Open<Depreciation>(sheet, 1);
        EXPECT_EQ(page.GetDlgItemText(1053), QStringLiteral("36"));
        EXPECT_EQ(page.GetDlgItemText(1070), QStringLiteral("2.5"));
        EXPECT_EQ(page.GetDlgItemText(1112), QStringLiteral("ヵ月"));
        // Changing the method changes what the two fields mean. The 8 and 10 typed next go to
        // useful life and residual percent, and the 36 and 2.5 stay in their own members.
        Choose(page, 1122, 1);
        Type(page, 1053, QStringLiteral("8"));
        Type(page, 1070, QStringLiteral("10"));
    });
    ASSERT_EQ(Edit(), platform::ui::IDOK);
    part = Live<skPart>()[0];
    EXPECT_EQ(part->m_usefulLife, 8);
    EXPECT_EQ(part->m_residualPercent, 10);
    EXPECT_EQ(part->m_leaseMonths, 36);
    EXPECT_EQ(part->m_leaseRate, 2.5);

    // The ratio row gives way to the notice for dates from 2007-04-01.
    Answer([](CPropertySheet& sheet) {
        auto& page = Open<Depreciation>(sheet, 1);
        auto* date = page.GetDlgItemAs<QDateEdit>(1047);
        // The two days lie on either side of the limit: on 2007-03-31 the ratio is still shown,
        // one day later the notice replaces it.
        for (const auto& [day, hidden] : {std::pair{QDate(2007, 3, 31), false}, std::pair{QDate(2007, 4, 1), true}}) {
            date->setDate(day);
            // isHidden tells whether the widget itself was hidden, while isVisible would also
            // depend on its parents being shown.
            EXPECT_EQ(page.GetDlgItem(1070)->isHidden(), hidden) << day.toString().toStdString();
            EXPECT_EQ(page.GetDlgItem(1104)->isHidden(), !hidden);
        }
    }, false);
    // The sheet is cancelled and its result not needed, as the checks are all made while it is
    // open.
    Edit();
}

TEST_F(PartSheetsTest, EditionThreeAndTheUserSettingShapeThePages)
{
    // The edition is set both in the application and in the sheet settings, so the two agree while
    // the sheet is built.
    application.editionType = 3;
    settings.editionType = 3;
    settings.enableUserProperty = false;
    skPart* part = AddDesk(0, 0);
    // This is the text the user page's control 1066 writes. With that page left out, OK must carry
    // it over unchanged.
    part->m_attribText[0] = QStringLiteral("kept");
    Answer([](CPropertySheet& sheet) {
        EXPECT_EQ(sheet.GetPageCount(), 3) << "no user page";
        auto& basic = Open<Basic>(sheet, 0);
        EXPECT_EQ(basic.GetDlgItemText(1900), QStringLiteral("L"));
        Type(basic, 1841, QStringLiteral("40"));
    });
    ASSERT_EQ(Edit(), platform::ui::IDOK);
    part = Live<skPart>()[0];
    // In this edition the field holds litres, so the typed 40 is found in the litre size.
    EXPECT_EQ(part->GetStorageSizeLiter(), 40.0);
    EXPECT_EQ(part->m_attribText[0], QStringLiteral("kept"));

    // The host's layout and edition 3 on the page of several parts.
    skMultiPartPropPage page(1, 3);
    // The page is created alone, without a sheet and without being shown, which is enough to look
    // at its layout.
    ASSERT_TRUE(page.Create());
    EXPECT_TRUE(page.GetDlgItem(1199)->isHidden());
    EXPECT_TRUE(page.GetDlgItem(1210)->isHidden());
    EXPECT_TRUE(page.GetDlgItem(1197)->isHidden());
    EXPECT_TRUE(page.GetDlgItem(1204)->isHidden());
    EXPECT_EQ(page.GetDlgItem(1205)->y(), page.GetDlgItem(1199)->y()) << "the rows moved up";
    EXPECT_EQ(page.GetDlgItemText(1900), QStringLiteral("L"));
}

TEST_F(PartSheetsTest, SeveralPartsTakeOnlyTheTickedValues)
{
    skPart* a = AddDesk(0, 0);
    skPart* b = AddDesk(3000, 0);
    // The two parts differ in label, height and maker. Confirming the sheet with nothing ticked
    // must not level them to the first part's values.
    a->m_attrDisp.m_extra = 7;
    b->m_attrDisp.m_extra = 9;
    b->m_autoHeight = 0;
    b->m_bottomHeight = 500;
    b->SetMaker(QStringLiteral("Other"));
    const std::uint32_t step = list.GetCurrentStep();

    // Nothing ticked: an equal copy of each, the further label setting its own.
    Answer([](CPropertySheet& sheet) { EXPECT_EQ(sheet.GetPageCount(), 4); });
    ASSERT_EQ(Edit(), platform::ui::IDOK);
    EXPECT_EQ(list.GetCurrentStep(), step + 1);
    auto parts = Live<skPart>();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->m_attrDisp.m_extra, 7);
    EXPECT_EQ(parts[1]->m_attrDisp.m_extra, 9);
    EXPECT_EQ(parts[1]->GetMakerCopy(), QStringLiteral("Other"));
    EXPECT_EQ(parts[1]->m_bottomHeight, 500.0);

    // A ticked width of 0 is refused for all of them.
    resources.messages.clear();
    // Typing ticks the change box by itself, so this 0 counts as a chosen width. The refusal gives
    // one message for the sheet, not one for each part.
    Answer([](CPropertySheet& sheet) { Type(Open<skMultiPartPropPage>(sheet, 0), 1074, QStringLiteral("0")); });
    EXPECT_EQ(Edit(), platform::ui::IDCANCEL);
    EXPECT_TRUE(refused);
    EXPECT_EQ(resources.messages.size(), 1);

    // Typed values tick their boxes; a box cleared again keeps its value out;
    // parts switched to automatic height are placed again.
    Answer([](CPropertySheet& sheet) {
        auto& basic = Open<skMultiPartPropPage>(sheet, 0);
        Type(basic, 1838, QStringLiteral("Ostra"));
        EXPECT_EQ(basic.IsDlgButtonChecked(1205), 1);
        Type(basic, 1496, QStringLiteral("dropped"));
        // Clearing the box after typing keeps the text in the field but out of the parts, which is
        // why the name is still the master's below.
        basic.CheckDlgButton(1206, 0);
        Type(basic, 1074, QStringLiteral("1800"));
        // Changes the automatic height and ticks its box. The second part had a bottom height of
        // 500 and must come down to 0.
        Click(basic, 1099);
        EXPECT_EQ(basic.IsDlgButtonChecked(1203), 1);
        auto& depreciation = Open<skMultiPartDepreciationPage>(sheet, 1);
        Choose(depreciation, 1122, 6);
        EXPECT_EQ(depreciation.IsDlgButtonChecked(1086), 1);
        // Method 6 reads this field as the lease rate, so 3.25 ends up in m_leaseRate and the
        // useful life stays 0.
        Type(depreciation, 1070, QStringLiteral("3.25"));
        auto& display = Open<skMultiPartDispPage>(sheet, 2);
        Choose(display, 1252, 3);
        auto& user = Open<skMultiPartUserPage>(sheet, 3);
        Type(user, 1068, QStringLiteral("person"));
    });
    ASSERT_EQ(Edit(), platform::ui::IDOK);
    EXPECT_FALSE(refused) << resources.messages.join(u'|').toStdString();
    parts = Live<skPart>();
    ASSERT_EQ(parts.size(), 2u);
    for (const skPart* p : parts) {
        EXPECT_EQ(p->GetMakerCopy(), QStringLiteral("Ostra"));
        EXPECT_EQ(p->GetName1Copy(), QStringLiteral("机"));
        // Only the width was ticked, so the depth stays at the master's 600.
        EXPECT_DOUBLE_EQ(p->GetWidth(), 1800.0);
        EXPECT_DOUBLE_EQ(p->GetDepth(), 600.0);
        EXPECT_EQ(p->m_autoHeight, 1);
        EXPECT_EQ(p->m_bottomHeight, 0.0) << "placed again on the floor";
        EXPECT_EQ(p->m_depreciationMethod, 6);
        EXPECT_EQ(p->m_leaseRate, 3.25);
        EXPECT_EQ(p->m_usefulLife, 0);
        EXPECT_EQ(p->m_attrDisp.m_display1, 16);
        EXPECT_EQ(p->m_attribText[3], QString()) << "user texts stay while the user pages are off";
    }
    // One Undo returns both parts to the copies made by the first confirmed sheet, in which the
    // second part still had its height of 500.
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(Live<skPart>()[1]->m_bottomHeight, 500.0);
}

// The plug-in callback is a plain function pointer and cannot capture, so the window it is told
// about is kept in a global. The test clears it first.
std::uint64_t g_pluginWindow = 0;
void RecordPluginWindow(std::uint64_t window) { g_pluginWindow = window; }

TEST_F(PartSheetsTest, APlugInPageShowsOnTheSheetAndCarriesTheColourBack)
{
    skPart* part = AddDesk(0, 0);
    part->m_color = 0x0000FF;
    g_pluginWindow = 0;
    // The test owns the page and the sheet is given only a pointer. Declared out here, the page
    // outlives the sheet, which runs inside EditSelectedPartProperties.
    std::unique_ptr<CPartsPropertyPageInfo> page;
    PartSheetContext context = Context();
    // The plug-in's page on a template of its own, with a placeholder for the picker.
    context.addPlugInPages = [&](CPropertySheet& sheet) {
        // Borrows the display page's template, names control 1006 as the place for the colour
        // picker, and passes the function that is to be told the page's window.
        page.reset(CPartsPropertyPageInfo::Create(*part, skSinglePartDispPage::IDD, 1006, &RecordPluginWindow));
        sheet.AddPage(page.get());
    };
    Answer([](CPropertySheet& sheet) {
        ASSERT_EQ(sheet.GetPageCount(), 4) << "basic, depreciation, the plug-in's, display";
        auto& plugin = Open<CPartsPropertyPageInfo>(sheet, 2);
        EXPECT_EQ(g_pluginWindow, std::uint64_t(plugin.winId())) << "the plug-in met its page";
        auto* picker = dynamic_cast<CColorPicker*>(plugin.GetDlgItem(1006));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->GetColor(), 0x0000FFu);
        // The picker can be used only while the page's colour switch is on, so the two are
        // compared rather than expecting a fixed state.
        EXPECT_EQ(picker->isEnabled(), plugin.m_colorSwitch != 0);
        picker->SetColor(CColorPicker::kAutomatic);
    });
    // Called directly, because Edit() makes a new context that would not have the plug-in
    // callback.
    ASSERT_EQ(EditSelectedPartProperties(context), platform::ui::IDOK);
    EXPECT_EQ(Live<skPart>()[0]->m_color, -1) << "the automatic entry stands for no colour";
}

} // namespace
