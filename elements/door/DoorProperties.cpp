#include "elements/door/DoorProperties.h"

#include "elements/door/skDoor.h"
#include "elements/door/skDoorChangeDialogs.h"
#include "elements/selection/PropertyEdit.h"
#include "platform/ui/MessageBox.h"

void ApplyDoorChangeToSelected(skPrimitiveList& list, const skDoorChange& change)
{
    list.ReplaceSelectedWithChanged(
        [](const skPrimitive& object) { return dynamic_cast<const skDoor*>(&object) != nullptr; },
        [&](skPrimitive& copy) {
            auto& door = static_cast<skDoor&>(copy);
            if (change.setWidth)
                door.m_width = change.width;
            if (change.setHeight)
                door.m_height = change.height;
            if (change.setBottom)
                door.m_bottom = change.bottom;
            door.RebuildSymbol();
        });
}

bool EditDoorProperties(const PropertyEditContext& context)
{
    bool several = false;
    const skDoor* first = FirstSelectedOf<skDoor>(context.list, several);
    if (!first)
        return false;
    skDoorChange change;
    if (several) {
        skMultiDoorChangeDialog dialog(context.parent);
        dialog.SetDoor(*first);
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        change = dialog.Change(dialog.m_changeWidth != 0, dialog.m_changeHeight != 0, dialog.m_changeBottom != 0);
    } else {
        skSingleDoorChangeDialog dialog(context.parent);
        dialog.SetDoor(*first);
        if (first->m_master)
            dialog.m_info = skSingleDoorChangeDialog::InfoText(*first->m_master, first->m_reverse);
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        change = dialog.Change(true, true, true);
    }
    // Doors leave no defaults.
    ApplyConfirmedProperties(context, {}, [&] { ApplyDoorChangeToSelected(context.list, change); });
    return true;
}
