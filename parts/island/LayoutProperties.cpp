/*
 * Fills a modal dialog from the master of the one selected pattern and, on OK, builds an edited
 * clone of that master, hands it to the document and swaps the pattern for a copy bound to the
 * returned index. The shared master is never changed in place, so other patterns that use it keep
 * their spans and gaps. The order inside the step matters: replace the pattern, regenerate its
 * parts, then colour them.
 */
#include "parts/island/LayoutProperties.h"

#include "core/ModelServices.h"
#include "elements/selection/PropertyEdit.h"
#include "parts/island/ILayoutDocument.h"
#include "parts/island/skLayout.h"
#include "parts/island/skLayoutMaster.h"
#include "parts/island/skSingleLayoutChangeDialog.h"

#include <memory>

bool EditLayoutProperties(const PropertyEditContext& context)
{
    bool several = false;
    const skLayout* layout = FirstSelectedOf<skLayout>(context.list, several);
    auto* document = dynamic_cast<ILayoutDocument*>(ModelServices::Document());
    if (!layout || several || !layout->m_pMaster || !document)
        return false;
    const skLayoutMaster& master = *layout->m_pMaster;
    skSingleLayoutChangeDialog dialog(context.parent);
    dialog.m_spanX = master.m_spanX;
    dialog.m_spanY = master.m_spanY;
    dialog.m_gapLeft = master.m_gapLeft;
    dialog.m_gapTop = master.m_gapTop;
    dialog.m_gapRight = master.m_gapRight;
    dialog.m_gapBottom = master.m_gapBottom;
    // GetPartColor leaves its argument untouched when the pattern has no part, so -1 is set here
    // for that case.
    if (!layout->GetPartColor(dialog.m_color))
        dialog.m_color = -1;
    dialog.m_layout = layout;
    dialog.m_list = &context.list;
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    // Island patterns leave no defaults.
    ApplyConfirmedProperties(context, {}, [&] {
        std::unique_ptr<skLayoutMaster> changed(master.Clone());
        changed->m_spanX = dialog.m_spanX;
        changed->m_spanY = dialog.m_spanY;
        changed->m_gapLeft = dialog.m_gapLeft;
        changed->m_gapTop = dialog.m_gapTop;
        changed->m_gapRight = dialog.m_gapRight;
        changed->m_gapBottom = dialog.m_gapBottom;
        // The document may delete the clone in favour of an equal master, so only the returned
        // index is used from here on.
        const int index = document->AddLayoutMaster(changed.release());
        POSITION position = nullptr;
        context.list.ForEachAt([&](POSITION at, skPrimitive* object) {
            if (object == layout)
                position = at;
        });
        // Clone keeps the group number, anchor, angle and counts; the index and the pointer must
        // change together to name the same master.
        auto* copy = static_cast<skLayout*>(layout->Clone());
        copy->m_masterIndex = index;
        copy->m_pMaster = document->GetLayoutMaster(index);
        // The old pattern goes with its parts; the copy, scaled by 1 both ways, lays its parts
        // out anew from the new master under the same group number.
        context.list.ReplaceAt(position, const_cast<skLayout*>(layout), copy);
        copy->ScaleXY(1.0, 1.0);
        // This has to follow ScaleXY, which generates the parts that are to be coloured.
        copy->SetPartColor(dialog.m_color);
    });
    return true;
}
