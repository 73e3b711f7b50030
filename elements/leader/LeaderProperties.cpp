#include "elements/leader/LeaderProperties.h"

#include "elements/leader/skSingleLeaderChangeDialog.h"
#include "elements/selection/PropertyEdit.h"
#include "elements/selection/SelectionChanges.h"
#include "platform/ui/MessageBox.h"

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
    if (!first)
        return false;
    if (several) {
        skMultiLeaderChangeDialog dialog(context.parent);
        dialog.SetLeader(*first);
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        ApplyLeaders(context, dialog.Change());
        return true;
    }
    skSingleLeaderChangeDialog dialog(context.parent);
    dialog.SetLeader(*first);
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    ApplyLeaders(context, dialog.Change(true, true, true, true, true, true, true, true, true, true));
    return true;
}
