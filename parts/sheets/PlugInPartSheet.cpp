/*
 * Runs a modal property sheet for parts named by ID and applies the confirmed values to all of
 * them. The first part supplies the starting values, and the number of IDs decides which pages are
 * added and which of them fill the change record. After OK the confirmation hook runs, a new list
 * step opens, and each part is replaced by an edited clone.
 */
#include "parts/sheets/PlugInPartSheet.h"

#include "core/PartAttrChange.h"
#include "core/skPrimitiveList.h"
#include "parts/part/skPart.h"
#include "parts/sheets/CPartsPropertyPageInfo.h"
#include "parts/sheets/PartBasics.h"
#include "parts/sheets/PartSheetContext.h"
#include "parts/sheets/skMultiPartDispPage.h"
#include "parts/sheets/skMultiPartPropPage.h"
#include "parts/sheets/skSinglePartDispPage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PropertySheet.h"

namespace {

constexpr unsigned kPlugInPartSheetCaption = 33325;

// Gives null when no live object has the ID, or when the one found is not a part.
skPart* livePartWithId(const skPrimitiveList& list, std::uint64_t id)
{
    return dynamic_cast<skPart*>(
        list.FindFirst([&](skPrimitive* object) { return object->m_id.GetValue() == id && list.IsLive(object); }));
}

} // namespace

int RunPlugInPartSheet(const PartSheetContext& context, const PlugInPartSheet& request)
{
    skPrimitiveList& list = context.list;
    skPart* first = request.ids.empty() ? nullptr : livePartWithId(list, request.ids.front());
    if (!first)
        return -1;
    std::unique_ptr<CPropertySheet> sheet = CreatePartSheet(context, kPlugInPartSheetCaption);
    const std::unique_ptr<CPartsPropertyPageInfo> page = request.makePage ? request.makePage(*first) : nullptr;
    // The sheet gets a plain pointer while this function owns the page, as it does the local pages
    // below, so they must all outlive DoModal.
    if (page)
        sheet->AddPage(page.get());
    const bool several = request.ids.size() > 1;
    // Works on a copy of the label, so the requested display kinds reach the page without touching
    // the part.
    skAttrDisp label = first->m_attrDisp;
    label.m_display1 = request.display1;
    label.m_display2 = request.display2;
    skSinglePartDispPage oneLabel(label, context.settings.tableTitle);
    skMultiPartPropPage basic(request.layoutMode, context.settings.editionType);
    skMultiPartDispPage labels(first->m_attrDisp);
    if (several) {
        ReadPartBasics(*first, basic.m_values);
        basic.m_colorEnabled = first->HasHatch() ? 1 : 0;
        sheet->AddPage(&basic);
        sheet->AddPage(&labels);
    } else {
        sheet->AddPage(&oneLabel);
    }
    if (context.addPlugInPages)
        context.addPlugInPages(*sheet);
    if (sheet->DoModal() != platform::ui::IDOK)
        return -1;

    PartAttrChange change;
    if (several) {
        // The basic page's record is taken first and the label page then adds its own values to
        // it.
        change = basic.m_values;
        labels.FillChange(change);
    } else {
        oneLabel.FillChange(change);
        // Set marks the colour as changed, so with a page present it is applied even if the user
        // left it alone.
        if (page)
            change.color.Set(page->GetPartColor());
    }
    if (request.onConfirmed)
        request.onConfirmed(change, change.attrDisp.m_display1, change.attrDisp.m_display2);
    // The step opens only after OK and before the first replacement, so Cancel leaves no step and
    // all the replacements fall into one.
    list.NextStep();
    for (const std::uint64_t id : request.ids) {
        // Looked up afresh for each ID, because a replacement puts a different object into the
        // list.
        skPart* part = livePartWithId(list, id);
        if (!part)
            return -1;
        auto* copy = static_cast<skPart*>(part->Clone());
        copy->ApplyAttrChange(change);
        if (request.onPartChanged)
            request.onPartChanged(id, *copy);
        // Computed for every part whose height is automatic after the change, not just where it
        // was switched on. It follows ApplyAttrChange, which may alter that setting.
        if (copy->m_autoHeight)
            copy->ComputeAutoHeight(context.settings.ceilingHeight, 0, copy->m_position, &list, part);
        copy->ApplyExtAttrChange(change);
        // The clone goes in last, once it carries all its changes; until then part is still the
        // list's member and can be found by address.
        list.ReplaceAt(list.GetObjects().Find(part), part, copy);
    }
    if (context.changed)
        context.changed();
    return 0;
}
