/*
 * Chooses between the single and the multiple wire dialog, fills it from the first selected wire,
 * and passes the confirmed change on twice: as pen defaults for that wire's layer and as a change
 * to the selected wires.
 */
#include "elements/wire/WireProperties.h"

#include "elements/selection/PropertyEdit.h"
#include "elements/wire/skWire.h"
#include "elements/wire/skWireChangeDialogs.h"

namespace {

void ApplyWires(const PropertyEditContext& context, int layer, const skWireChange& change)
{
    skLineChange pen;
    pen.pen = {change.setLineStyle, change.lineStyle, change.setLineWidth,
               change.lineWidth,   change.setColor,  platform::gdi::COLORREF(change.color)};
    ApplyConfirmedProperties(
        context, [&](IPropertyDefaults& defaults) { defaults.SetLineDefaults(layer, pen, false); },
        [&] { context.list.ApplyWireChangeToSelected(change); });
}

} // namespace

bool EditWireProperties(const PropertyEditContext& context)
{
    bool several = false;
    const skWire* first = FirstSelectedOf<skWire>(context.list, several);
    // With no wire selected no dialog opens and the result is false.
    if (!first)
        return false;
    // Copied before the dialog runs, because applying the change replaces the selected wires.
    const int layer = first->m_layer;
    return RunPropertyDialog<skSingleWireChangeDialog, skMultiWireChangeDialog>(
        context, several, [&](auto& dialog) { dialog.SetWire(*first); },
        [&](skSingleWireChangeDialog& dialog) { ApplyWires(context, layer, dialog.Change(true, true, true, true)); },
        [&](skMultiWireChangeDialog& dialog) { ApplyWires(context, layer, dialog.Change()); });
}
