/*
 * Lets the user edit the selected guide lines and applies the confirmed values. The first selected
 * guide line fills the dialog, and the selection decides which dialog opens: several lines, one
 * rectangle or one other line. Each path ends in ApplyLine, which hands ApplyConfirmedProperties
 * one step for the layer defaults and one for the selected lines. With no guide line selected, or
 * after a cancel, nothing is applied and the result is false.
 */
#include "elements/polyline/LineProperties.h"

#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPenChangeDialogs.h"
#include "elements/selection/PropertyEdit.h"
#include "elements/wall/skWall.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

namespace {

constexpr unsigned kGuideLineTitle = 38244; // "補助線のプロパティ"

// Guide lines: polylines that are neither walls nor polygons.
bool IsGuideLine(const skPrimitive& object)
{
    // Polygons derive from the polyline and would pass the first test, so they have to be ruled
    // out by name.
    return dynamic_cast<const skPolyline*>(&object) && !dynamic_cast<const skWall*>(&object) &&
           !dynamic_cast<const skPolygon*>(&object);
}

void ApplyLine(const PropertyEditContext& context, int layer, const skLineChange& change, bool withEnds,
               const double* size)
{
    ApplyConfirmedProperties(
        context, [&](IPropertyDefaults& defaults) { defaults.SetLineDefaults(layer, change, withEnds); },
        [&] {
            if (!size) {
                ApplyLineChangeToSelected(context.list, change);
                return;
            }
            // A null size changes the pen only. Here each copy also takes the new width and depth,
            // and the cast holds because IsGuideLine admits only polylines.
            context.list.ReplaceSelectedWithChanged(IsGuideLine, [&](skPrimitive& copy) {
                auto& line = static_cast<skPolyline&>(copy);
                ApplyLineChange(line, change);
                line.SetRectangleSize(size[0], size[1]);
            });
        });
}

} // namespace

bool EditPolylineProperties(const PropertyEditContext& context)
{
    bool several = false;
    const skPolyline* first =
        FirstSelectedOf<skPolyline>(context.list, several, [](const skPolyline& line) { return IsGuideLine(line); });
    if (!first)
        return false;
    // The defaults go to the first line's layer, even when the selected lines lie on several
    // layers.
    const int layer = first->m_layer;
    if (several) {
        skMultiPenChangeDialog dialog(context.parent);
        dialog.m_title = platform::ui::LoadString(kGuideLineTitle);
        dialog.SetPen(*first);
        dialog.SetEnds(*first);
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        ApplyLine(context, layer, dialog.Change(), true, nullptr);
        return true;
    }
    double size[2] = {0.0, 0.0};
    if (first->GetRectangleSize(&size[0], &size[1])) {
        skSinglePenRectChangeDialog dialog(context.parent);
        dialog.SetPen(*first);
        if (!RunWithRectangleSize(dialog, size))
            return false;
        skLineChange change;
        // This dialog is never given line ends, so withEnds is false below and the defaults are
        // told to leave them out.
        change.pen = dialog.PenChange(true, true);
        ApplyLine(context, layer, change, false, size);
        return true;
    }
    skSinglePenChangeDialog dialog(context.parent);
    dialog.m_title = platform::ui::LoadString(kGuideLineTitle);
    dialog.SetPen(*first);
    dialog.SetEnds(*first);
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    ApplyLine(context, layer, dialog.Change(), true, nullptr);
    return true;
}
