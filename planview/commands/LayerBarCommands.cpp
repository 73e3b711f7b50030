/*
 * Lets keyboard commands show, hide or select layers by their position in the layer table. Map
 * asks PositionOf what each number means and binds it to ToggleLayerByNumber or
 * SelectLayerByNumber; both turn the position into a layer number through LayerAtPosition when the
 * command runs, so later changes of the table are followed.
 */
#include "planview/commands/LayerBarCommands.h"

#include "core/skLayer.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "planview/CCorbelView.h"
#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"

namespace LayerBarCommands {

namespace {

constexpr unsigned kToggleFirst = 33046;  // Ctrl+1 .. Ctrl+0: positions 0..9
constexpr unsigned kToggleLast = 33055;
constexpr unsigned kToggleTenth = 33056;  // Ctrl+Shift+1
constexpr unsigned kSelectFirst = 33213;  // Alt+1
constexpr unsigned kSelectSecond = 33220; // Alt+2 .. Alt+0: positions 1..9
constexpr unsigned kSelectLast = 33228;
constexpr unsigned kSelectTenth = 33229;  // Alt+Shift+1
constexpr int kTenthPosition = 10;

} // namespace

// For example, 33046 gives position 0 and 33055 gives 9, both toggling; 33220 gives 1 and 33228
// gives 9, both selecting. Numbers in the gaps, such as 33100, give -1 with `select` false.
int PositionOf(unsigned id, bool& select)
{
    select = false;
    if (id >= kToggleFirst && id <= kToggleLast)
        return int(id - kToggleFirst);
    if (id == kToggleTenth)
        return kTenthPosition;
    select = true;
    if (id == kSelectFirst)
        return 0;
    if (id >= kSelectSecond && id <= kSelectLast)
        return int(id - kSelectSecond) + 1;
    if (id == kSelectTenth)
        return kTenthPosition;
    select = false;
    return -1;
}

int LayerAtPosition(int position)
{
    const std::vector<LayerDefinition> table = DocumentHost::Get().GetLayerTable();
    // Returns the layer's number, which need not equal its position; -1 stands for a position
    // outside the table.
    return position >= 0 && position < int(table.size()) ? table[size_t(position)].number : -1;
}

void ToggleLayerDisplay(CCorbelDoc& document, int layer)
{
    // The current layer cannot be hidden this way, and -1 from LayerAtPosition ends here too.
    if (layer < 0 || layer == document.GetCurrentLayer())
        return;
    skLayer* data = document.GetLayer(layer);
    if (!data)
        return;
    // Done before the layer is hidden, so that no selected object is left on an invisible layer.
    // The cached selection state is then refreshed because the enabling rules read it.
    document.GetPrimitiveList()->DeselectAll(nullptr);
    document.UpdateSelectionState();
    data->m_visible = data->IsDisplayed() ? 0 : 1;
    IDocumentViews& views = DocumentHost::Views();
    views.RefreshBars(false); // the layer tab shows the new state
    views.RedrawViews();
    document.RefreshViews();
}

void ToggleLayerByNumber(const DocCommandContext& context, int position)
{
    ToggleLayerDisplay(context.document, LayerAtPosition(position));
    if (context.view)
        context.view->RedrawPlan();
}

void SelectLayerByNumber(const DocCommandContext& context, int position)
{
    // Happens before the position is checked, so the running mode is left even if no layer stands
    // there.
    context.modes.SetSelectMode();
    const int layer = LayerAtPosition(position);
    if (layer < 0)
        return;
    context.document.SetCurrentLayer(layer, true);
    PlanViewHost::Get().ShowLayerInFrame(layer, position);
    if (context.view)
        context.view->RedrawPlan();
}

void Map(const DocCommandContext& context)
{
    CCmdTarget& target = context.view ? static_cast<CCmdTarget&>(*context.view) : context.document;
    // The loop also crosses the unused numbers between the toggle and select blocks; PositionOf
    // returns -1 for those and they are skipped.
    for (unsigned id = kToggleFirst; id <= kSelectTenth; ++id) {
        bool select = false;
        const int position = PositionOf(id, select);
        if (position < 0)
            continue;
        if (select)
            target.MapCommand(id, [context, position] { SelectLayerByNumber(context, position); });
        else
            target.MapCommand(id, [context, position] { ToggleLayerByNumber(context, position); });
    }
}

} // namespace LayerBarCommands
