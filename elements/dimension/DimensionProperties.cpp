/*
 * Runs the property dialog for the selected dimensions, filled from the first one found, and on
 * confirmation sends one change record both to the property defaults and to the selection. With no
 * dimension selected it returns false and shows no dialog.
 */
#include "elements/dimension/DimensionProperties.h"

#include "elements/dimension/skDimChangeDialogs.h"
#include "elements/selection/PropertyEdit.h"
#include "elements/selection/SelectionChanges.h"

namespace {

void ApplyDimensions(const PropertyEditContext& context, const skDimensionChange& change)
{
    // Both receivers get the same flags, so an unticked value arrives unflagged at the defaults
    // too.
    ApplyConfirmedProperties(
        context, [&](IPropertyDefaults& defaults) { defaults.SetDimensionDefaults(change); },
        [&] { ApplyDimensionChangeToSelected(context.list, change); });
}

} // namespace

bool EditDimensionProperties(const PropertyEditContext& context)
{
    bool several = false;
    const skDimension* first = FirstSelectedOf<skDimension>(context.list, several);
    if (!first)
        return false;
    return RunPropertyDialog<skSingleDimChangeDialog, skMultiDimChangeDialog>(
        context, several, [&](auto& dialog) { dialog.SetDimension(*first); },
        [&](skSingleDimChangeDialog& dialog) { ApplyDimensions(context, dialog.Change()); },
        [&](skMultiDimChangeDialog& dialog) { ApplyDimensions(context, dialog.Change()); });
}
