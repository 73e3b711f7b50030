/*
 * Turns the master index held by each door into a pointer to the entry in the document's array.
 * The first door whose index lies outside the array causes a placeholder to be built and appended,
 * and later ones share it. The message waits until the loop is over, so the user sees one box with
 * the total.
 */
#include "elements/door/DoorMasterBinding.h"

#include "core/skPrimitiveList.h"
#include "elements/door/skDoor.h"
#include "elements/symbol/skSymbol.h"
#include "platform/classlib/CachedCast.h"
#include "platform/ui/MessageBox.h"

namespace DoorMasterBinding {

namespace {

// Just the x ratio and the y offset vary, the two middle members stay 0: At(-0.5, 50) is {-0.5, 0,
// 0, 50}.
skSymbolPoint At(double xRatio, double yOffset)
{
    return {xRatio, 0, 0, yOffset};
}

} // namespace

skDoorMaster* MakePlaceholderMaster()
{
    auto* master = new skDoorMaster(QStringLiteral("?"));
    auto symbol = std::make_unique<skSymbol>();
    symbol->m_name = master->Name[0];
    symbol->m_type = 1;
    symbol->m_bound = {At(-0.5, 50), At(-0.5, -50), At(0.5, -50), At(0.5, 50)};
    skSymbolRect box;
    box.penWidth = 1;
    box.fillKind = 0;
    // The box takes its corners from the bound, so the drawn outline and the bound can't differ.
    for (std::size_t i = 0; i < 4; ++i)
        box.corners[i] = symbol->m_bound[i];
    symbol->m_rects.push_back(box);
    skSymbolLine opening;
    opening.penWidth = 5;
    opening.color = 0xFFFFFF;
    opening.begin = At(-0.5, 0);
    opening.end = At(0.5, 0);
    symbol->m_lines.push_back(opening);
    master->PlanSymbol = std::move(symbol);
    return master;
}

int BindDoorMasters(skPrimitiveList& list, skDoorMasterArray& masters)
{
    int unbound = 0;
    std::int32_t placeholder = -1;
    for (skPrimitive* member : list.GetAliveMembers()) {
        auto* door = CachedCast<skDoor>(member);
        if (!door)
            continue;
        if (door->m_masterIndex < 0 || door->m_masterIndex >= masters.GetSize()) {
            if (placeholder < 0)
                placeholder = std::int32_t(masters.Add(MakePlaceholderMaster()));
            door->m_masterIndex = placeholder;
            ++unbound;
        }
        // Done for valid and replaced indices alike, so that index and pointer agree for every
        // live door.
        door->m_master = masters.GetAt(door->m_masterIndex);
    }
    if (unbound > 0)
        AfxMessageBox(QStringLiteral("Door Number Error (%1)").arg(unbound), platform::ui::MB_OK);
    return unbound;
}

} // namespace DoorMasterBinding
