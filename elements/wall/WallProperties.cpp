/*
 * Runs the property dialog for the selected walls and applies what the user confirms.
 * EditWallProperties gathers the live selected walls, picks one to supply the starting values, and
 * calls EditOne for a single wall or EditSeveral for more. Both change the walls through the list
 * and return false on cancel, in which case nothing is applied. Wall connections are recalculated
 * once, after a confirmed change.
 */
#include "elements/wall/WallProperties.h"

#include "core/skPrimitiveList.h"
#include "elements/selection/PropertyEdit.h"
#include "elements/selection/SelectionChanges.h"
#include "elements/wall/skMultiWallChangeDialog.h"
#include "elements/wall/skWall.h"
#include "elements/wall/skWallChangeDialogs.h"
#include "platform/ui/MessageBox.h"

#include <optional>
#include <vector>

namespace {

bool IsWall(const skPrimitive& object) { return dynamic_cast<const skWall*>(&object) != nullptr; }

bool EditOne(const PropertyEditContext& context, const skWall& wall, skWallAttr& attr)
{
    skSingleWallChangeDialog dialog(context.parent);
    dialog.m_previewWall = &wall;
    dialog.SetAttr(attr);
    wall.GetVerticalRange(dialog.m_standing.bottom, dialog.m_standing.top);
    dialog.m_locked = wall.IsLocked() ? 1 : 0;
    dialog.m_showLock = context.canLockObjects;
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    dialog.GetAttr(attr);
    const std::uint8_t locked = dialog.m_locked ? 1 : 0;
    ApplyConfirmedProperties(
        context, [&](IPropertyDefaults& defaults) { defaults.SetWallColors(attr.m_lineColor, attr.m_edgeColor); },
        [&] {
            // The change is made on the copies that the list hands out, not on the wall shown in
            // the dialog. IsWall filters them, which is what makes the static_cast valid when
            // other objects are selected too.
            context.list.ReplaceSelectedWithChanged(IsWall, [&](skPrimitive& copy) {
                static_cast<skWall&>(copy).SetAttr(attr);
                copy.SetLocked(locked);
                copy.SetPositionLocked(locked);
            });
        });
    context.list.UpdateAllDoorWallFlags();
    return true;
}

bool EditSeveral(const PropertyEditContext& context, const skWall& primary, const skWallAttr& attr)
{
    skMultiWallChangeDialog dialog(context.parent);
    dialog.m_previewWall = &primary;
    dialog.SetAttr(attr);
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    // Carries a set flag beside each colour, so that a colour left open in the dialog need not
    // overwrite walls that differ.
    skWallAttrEx change;
    dialog.GetAttr(change);
    ApplyConfirmedProperties(
        context,
        [&](IPropertyDefaults& defaults) {
            defaults.SetWallColors(If(change.m_setLineColor, change.m_lineColor),
                                   If(change.m_setEdgeColor, change.m_edgeColor));
        },
        [&] { ApplyWallChangeToSelected(context.list, change); });
    // Doors take over the thickness of their wall, so their flags need a refresh only when that
    // was edited.
    if (dialog.m_changeThickness)
        context.list.UpdateAllDoorWallFlags();
    return true;
}

} // namespace

bool EditWallProperties(const PropertyEditContext& context)
{
    skPrimitiveList& list = context.list;
    std::vector<skPrimitive*> selected;
    list.CollectSelected(selected);
    std::vector<const skWall*> walls;
    // Liveness is tested before the type, so IsWall looks only at objects that are still live in
    // the list.
    for (skPrimitive* object : selected)
        if (list.IsLive(object) && IsWall(*object))
            walls.push_back(static_cast<const skWall*>(object));
    if (walls.empty())
        return false;
    // The primary selection may be missing, dead or no wall at all; the first collected wall then
    // supplies the values. The empty check above guarantees that there is one.
    const skWall* first = dynamic_cast<const skWall*>(list.GetPrimarySelected());
    if (!first || !list.IsLive(first))
        first = walls.front();
    skWallAttr attr;
    first->GetAttr(attr);
    // Only walls are counted, so one wall selected together with other objects still gets the
    // single-wall dialog.
    const bool changed = walls.size() > 1 ? EditSeveral(context, *first, attr) : EditOne(context, *first, attr);
    if (changed)
        list.RecalcWallConnections(nullptr, 0);
    return changed;
}
