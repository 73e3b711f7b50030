/*
 * Uses the first selected connection point to fill the dialog, turns the confirmed dialog into a
 * change record and hands that record to the list for the selection. One and several points differ
 * only in the dialog shown and in the parts flagged.
 */
#include "elements/controlpoint/PointProperties.h"

#include "core/controlpoint/skControlPoint.h"
#include "elements/controlpoint/skPointChangeDialogs.h"
#include "elements/selection/PropertyEdit.h"

namespace {

void ApplyPoints(const PropertyEditContext& context, const skControlPointChange& change)
{
    // Points leave no defaults.
    ApplyConfirmedProperties(context, {}, [&] { context.list.ApplyControlPointChangeToSelected(change); });
}

} // namespace

bool EditPointProperties(const PropertyEditContext& context)
{
    bool several = false;
    const skControlPoint* first = FirstSelectedOf<skControlPoint>(context.list, several);
    if (!first)
        return false;
    return RunPropertyDialog<skSinglePointChangeDialog, skMultiPointChangeDialog>(
        context, several, [&](auto& dialog) { dialog.SetPoint(*first); },
        [&](skSinglePointChangeDialog& dialog) { ApplyPoints(context, dialog.Change(true, true)); },
        [&](skMultiPointChangeDialog& dialog) {
            // With only the size box ticked, the mark travels in the record with its flag off.
            ApplyPoints(context, dialog.Change(dialog.m_changeKind != 0, dialog.m_changeSize != 0));
        });
}
