/*
 * Edits the selected leaders through a dialog that starts with the values of the first one found.
 * The confirmed values become one change record, which goes both to the leader defaults and to the
 * selected leaders, so the two agree.
 */
#include "elements/leader/LeaderProperties.h"

#include "elements/leader/skSingleLeaderChangeDialog.h"
#include "elements/selection/PropertyEdit.h"
#include "elements/selection/SelectionChanges.h"

namespace {

void ApplyLeaders(const PropertyEditContext& context, const skLeaderChange& change)
{
    ApplyConfirmedProperties(
        context, [&](IPropertyDefaults& defaults) { defaults.SetLeaderDefaults(change); },
        [&] { ApplyLeaderChangeToSelected(context.list, change); });
}

} // namespace

bool EditLeaderProperties(const PropertyEditContext& context)
{
    bool several = false;
    const skLeader* first = FirstSelectedOf<skLeader>(context.list, several);
    // Without a selected leader no dialog opens and nothing changes.
    if (!first)
        return false;
    return RunPropertyDialog<skSingleLeaderChangeDialog, skMultiLeaderChangeDialog>(
        context, several, [&](auto& dialog) { dialog.SetLeader(*first); },
        [&](skSingleLeaderChangeDialog& dialog) {
            // For one leader all ten values are taken, the text included, whether edited or not.
            ApplyLeaders(context, dialog.Change(true, true, true, true, true, true, true, true, true, true));
        },
        [&](skMultiLeaderChangeDialog& dialog) { ApplyLeaders(context, dialog.Change()); });
}
