// skPart::EditProperties and the sheet of several parts.
#include "parts/sheets/PartPropertySheets.h"

#include "core/PartAttrChange.h"
#include "core/skPrimitiveList.h"
#include "parts/part/skPart.h"
#include "parts/sheets/CPartsPropertyPageInfo.h"
#include "parts/sheets/PartBasics.h"
#include "parts/sheets/PartChanges.h"
#include "parts/sheets/PartSheetContext.h"
#include "parts/sheets/skMultiPartDepreciationPage.h"
#include "parts/sheets/skMultiPartDispPage.h"
#include "parts/sheets/skMultiPartPropPage.h"
#include "parts/sheets/skMultiPartUserPage.h"
#include "parts/sheets/skSinglePartDepreciationPage.h"
#include "parts/sheets/skSinglePartDispPage.h"
#include "parts/sheets/skSinglePartPropPage.h"
#include "parts/sheets/skSinglePartUserPage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PropertySheet.h"

#include <optional>

namespace {

constexpr unsigned IDS_PART_SHEET = 33325;
constexpr unsigned IDS_PARTS_SHEET = 33326;

// Edits the selection in one sheet whose start values come from the first part alone, the colour's
// availability included. The pages are locals handed to the sheet by address, so they have to live
// until DoModal returns. Any result but IDOK returns before the list is touched.
int editSeveral(const PartSheetContext& context, const skPart& first)
{
    std::unique_ptr<CPropertySheet> sheet = CreatePartSheet(context, IDS_PARTS_SHEET);
    skMultiPartPropPage basic(0, context.settings.editionType);
    ReadPartBasics(first, basic.m_values);
    basic.m_colorEnabled = first.HasHatch() ? 1 : 0;
    skMultiPartDepreciationPage depreciation(first);
    skMultiPartDispPage display(first.m_attrDisp);
    skMultiPartUserPage user(first);
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&basic, &depreciation, &display, &user})
        sheet->AddPage(page);
    const int result = sheet->DoModal();
    if (result != platform::ui::IDOK)
        return result;
    // The basic page's values are the base of the change and must be copied first; assigning them
    // after the FillChange calls would wipe out what the other pages wrote.
    PartAttrChange change = basic.m_values;
    depreciation.FillChange(change);
    display.FillChange(change);
    if (context.settings.enableUserProperty)
        user.FillChange(change);
    context.list.NextStep();
    ChangeSelectedParts(context.list, change, context.settings.ceilingHeight);
    if (context.changed)
        context.changed();
    return result;
}

} // namespace

// Shows the sheet of this one part and, on IDOK, gathers the pages into a single change that is
// applied in one step. The order of the AddPage calls is the order of the pages, with the extended
// page and the plug-in pages around the depreciation page.
int skPart::EditProperties(const PartSheetContext& context)
{
    const PartSheetSettings& settings = context.settings;
    std::unique_ptr<CPropertySheet> sheet = CreatePartSheet(context, IDS_PART_SHEET);
    skSinglePartPropPage basic(*this, settings);
    basic.m_confirmStorageContents = context.confirmStorageContents;
    skSinglePartDepreciationPage depreciation(this);
    sheet->AddPage(&basic);
    // Owned here while the sheet holds a plain pointer, so it must outlive DoModal and the walk
    // over the pages below. It stays null without a factory or when the factory returns none.
    const std::unique_ptr<CPropertyPage> extended =
        context.makeExtendedInfoPage ? context.makeExtendedInfoPage(*this) : nullptr;
    if (extended)
        sheet->AddPage(extended.get());
    sheet->AddPage(&depreciation);
    if (context.addPlugInPages)
        context.addPlugInPages(*sheet);
    skSinglePartDispPage display(m_attrDisp, settings.tableTitle);
    sheet->AddPage(&display);
    std::optional<skSinglePartUserPage> user;
    if (settings.enableUserProperty) {
        user.emplace(*this);
        sheet->AddPage(&*user);
    }
    const int result = sheet->DoModal();
    if (result == platform::ui::IDOK) {
        // The basic page sets the colour first, and the walk over the pages may then replace it.
        // Only a page with a placeholder whose colour differs from m_color does so, which keeps an
        // untouched plug-in page from undoing a colour chosen on the basic page; if several
        // differ, the last page wins.
        PartAttrChange change;
        basic.FillChange(change);
        depreciation.FillChange(change);
        display.FillChange(change);
        if (user)
            user->FillChange(change);
        // A colour chosen on a plug-in's page comes back with the rest.
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (auto* page = dynamic_cast<CPartsPropertyPageInfo*>(sheet->GetPage(i));
                page && page->m_placeholderId && page->GetPartColor() != m_color)
                change.color.Set(page->GetPartColor());
        context.list.NextStep();
        ReplacePartWithChanged(context.list, *this, change, settings.ceilingHeight);
        if (context.changed)
            context.changed();
    }
    // Tested for either result, because the basic page closes the sheet with IDOK or IDCANCEL when
    // the storage contents are asked for.
    if (basic.m_storageContentsRequested && context.openStorageContents)
        context.openStorageContents(*this);
    return result;
}

int EditSelectedPartProperties(const PartSheetContext& context)
{
    // Gives null both without a selected part and when the first one is not an skPart; 0 is then
    // returned and no sheet opens.
    auto* first = dynamic_cast<skPart*>(context.list.GetFirstSelectedPart());
    if (!first)
        return 0;
    if (context.list.CountSelected() == 1)
        return first->EditProperties(context);
    return editSeveral(context, *first);
}
