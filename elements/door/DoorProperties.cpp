/*
 * Runs the property dialog for the selected doors and writes the confirmed sizes back. The first
 * selected door fills the dialog, whether one or several are selected. Each dialog's result
 * becomes a set of flagged sizes, and one shared path applies it to copies that replace the
 * originals.
 */
#include "elements/door/DoorProperties.h"

#include "elements/door/skDoor.h"
#include "elements/door/skDoorChangeDialogs.h"
#include "elements/selection/PropertyEdit.h"

void ApplyDoorChangeToSelected(skPrimitiveList& list, const skDoorChange& change)
{
    list.ReplaceSelectedWithChanged(
        [](const skPrimitive& object) { return dynamic_cast<const skDoor*>(&object) != nullptr; },
        [&](skPrimitive& copy) {
            // The cast needs no check, because the filter above lets only doors through to this
            // step.
            auto& door = static_cast<skDoor&>(copy);
            if (change.setWidth)
                door.m_width = change.width;
            if (change.setHeight)
                door.m_height = change.height;
            if (change.setBottom)
                door.m_bottom = change.bottom;
            // Must follow the size changes, as the symbol is built anew for the copy; earlier it
            // would still show the old sizes.
            door.RebuildSymbol();
        });
}

bool EditDoorProperties(const PropertyEditContext& context)
{
    bool several = false;
    const skDoor* first = FirstSelectedOf<skDoor>(context.list, several);
    if (!first)
        return false;
    // Doors leave no defaults.
    const auto apply = [&](const skDoorChange& change) {
        ApplyConfirmedProperties(context, {}, [&] { ApplyDoorChangeToSelected(context.list, change); });
    };
    return RunPropertyDialog<skSingleDoorChangeDialog, skMultiDoorChangeDialog>(
        context, several,
        [&](auto& dialog) {
            dialog.SetDoor(*first);
            // Decided at compile time: this code serves both dialog types, and the text is filled
            // only where the dialog has such a member.
            if constexpr (requires { dialog.m_info; })
                if (first->m_master)
                    dialog.m_info = skSingleDoorChangeDialog::InfoText(*first->m_master, first->m_reverse);
        },
        [&](skSingleDoorChangeDialog& dialog) { apply(dialog.Change(true, true, true)); },
        [&](skMultiDoorChangeDialog& dialog) {
            apply(dialog.Change(dialog.m_changeWidth != 0, dialog.m_changeHeight != 0, dialog.m_changeBottom != 0));
        });
}
