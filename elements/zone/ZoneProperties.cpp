/*
 * Lets the user edit the selected zones through one of three dialogs and applies the outcome to
 * the selection. EditZoneProperties has the first selected zone describe itself in an attribute
 * record, the dialog edits that record, and ApplyZones hands it on. Until ApplyZones is called,
 * each early return gives false and leaves the zones as they were.
 */
#include "elements/zone/ZoneProperties.h"

#include "elements/selection/PropertyEdit.h"
#include "elements/zone/skMultiZoneChangeDialog.h"
#include "elements/zone/skSingleZoneChangeDialog.h"
#include "elements/zone/skZone.h"
#include "elements/zone/skZoneAttr.h"
#include "platform/ui/MessageBox.h"

#include <memory>

namespace {

bool IsZone(const skPrimitive& object)
{
    return dynamic_cast<const skZone*>(&object) != nullptr;
}

void ApplyZones(const PropertyEditContext& context, const skZoneAttr& attr, bool withLineStyle, const double* size)
{
    ApplyConfirmedProperties(
        context, [&](IPropertyDefaults& defaults) { defaults.SetZoneDefaults(attr, withLineStyle); },
        [&] {
            // Without a size the record alone goes to the selection. With one, each copy takes the
            // record first and then its new width and depth.
            if (!size) {
                context.list.ApplyAttrToSelected(&attr);
                return;
            }
            context.list.ReplaceSelectedWithChanged(IsZone, [&](skPrimitive& copy) {
                copy.ApplyAttr(&attr);
                static_cast<skZone&>(copy).SetRectangleSize(size[0], size[1]);
            });
        });
}

} // namespace

bool EditZoneProperties(const PropertyEditContext& context)
{
    bool several = false;
    const skZone* first = FirstSelectedOf<skZone>(context.list, several);
    if (!first)
        return false;
    // CreateAttr returns a new record that the caller owns. Its change flags start at 0, so a
    // value the dialog does not set leaves the zones' own value alone.
    std::unique_ptr<skPrimitiveAttr> record(first->CreateAttr());
    auto* attr = dynamic_cast<skZoneAttr*>(record.get());
    if (!attr)
        return false;
    if (several) {
        skMultiZoneChangeDialog dialog(context.parent);
        dialog.SetAttr(*attr);
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        dialog.GetAttr(*attr);
        ApplyZones(context, *attr, false, nullptr);
        return true;
    }
    double size[2] = {0.0, 0.0};
    // This call both fetches the size and picks the dialog: a zone that reports no rectangle size
    // falls through to the plain one below.
    if (first->GetRectangleSize(&size[0], &size[1])) {
        skSingleZoneRectChangeDialog dialog(context.parent);
        dialog.SetAttr(*attr);
        if (!RunWithRectangleSize(dialog, size))
            return false;
        dialog.GetAttr(*attr);
        ApplyZones(context, *attr, true, size);
        return true;
    }
    skSingleZoneChangeDialog dialog(context.parent);
    dialog.SetAttr(*attr);
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    dialog.GetAttr(*attr);
    ApplyZones(context, *attr, false, nullptr);
    return true;
}
