/*
 * Runs the property dialogs for selected polygons and ellipses and carries the confirmed values
 * into the document. Each entry point finds the first selected object of its kind, fills a dialog
 * from it and turns the dialog's fields into a change record. That record goes to
 * ApplyConfirmedProperties as two callbacks, one for the defaults and one for the selected
 * objects. The result is false when nothing suitable is selected or the polygon dialog is not
 * confirmed, and then nothing is applied.
 */
#include "elements/polygon/PolygonProperties.h"

#include "core/skPrimitiveList.h"
#include "elements/ellipse/skEllipse.h"
#include "elements/polygon/skBrushChangeDialogs.h"
#include "elements/polygon/skMultiBrushChangeDialogs.h"
#include "elements/selection/PropertyEdit.h"
#include "platform/ui/MessageBox.h"

namespace {

// The cast also accepts classes derived from skPolygon, so floors and pillars have to be ruled out
// by class name.
bool IsPlainPolygonObject(const skPrimitive& object)
{
    return dynamic_cast<const skPolygon*>(&object) && !skPrimitiveList::IsA(&object, "skFloor") &&
           !skPrimitiveList::IsA(&object, "skPillar");
}

// size is null when only pen and fill change; otherwise it points to two values, the width and
// then the depth.
void ApplyPolygonAndSize(const PropertyEditContext& context, const skPolygonChange& change, const double* size)
{
    ApplyConfirmedProperties(
        context, [&](IPropertyDefaults& defaults) { defaults.SetPolygonDefaults(change); },
        [&] {
            if (!size) {
                ApplyPolygonChangeToSelected(context.list, change);
                return;
            }
            // Each copy gets pen, fill and size in one replacement. The static_cast relies on
            // IsPlainPolygonObject having admitted only skPolygon objects.
            context.list.ReplaceSelectedWithChanged(IsPlainPolygonObject, [&](skPrimitive& copy) {
                auto& polygon = static_cast<skPolygon&>(copy);
                ApplyPolygonChange(polygon, change);
                polygon.SetRectangleSize(size[0], size[1]);
            });
        });
}

skEllipseChange EllipseChange(const skPolygonChange& shape, bool setWidth, double width, bool setHeight,
                              double height)
{
    skEllipseChange change;
    change.shape = shape;
    change.setWidth = setWidth;
    change.width = width;
    change.setHeight = setHeight;
    change.height = height;
    return change;
}

template <class Dialog>
void FillEllipse(Dialog& dialog, const skEllipse& ellipse)
{
    // GetAttr fills byte references while the dialog keeps ints, so pen and hatch pass through
    // locals. Width and height go straight into the dialog.
    std::uint8_t lineStyle = 0, lineWidth = 0, hatchStyle = 0, hatchWidth = 0;
    platform::gdi::COLORREF lineColor = 0, hatchColor = 0;
    ellipse.GetAttr(lineStyle, lineWidth, lineColor, hatchStyle, hatchWidth, hatchColor, dialog.m_width,
                    dialog.m_height);
    dialog.m_lineStyle = lineStyle;
    dialog.m_lineWidth = lineWidth;
    dialog.m_lineColor = lineColor;
    dialog.m_hatchStyle = hatchStyle;
    dialog.m_hatchWidth = hatchWidth;
    dialog.m_hatchColor = hatchColor;
}

// single reaches only the defaults; the selected objects are changed the same way in both cases.
void ApplyEllipse(const PropertyEditContext& context, const skEllipseChange& change, bool single)
{
    ApplyConfirmedProperties(
        context, [&](IPropertyDefaults& defaults) { defaults.SetEllipseDefaults(change, single); },
        [&] { ApplyEllipseChangeToSelected(context.list, change); });
}

} // namespace

bool EditPolygonProperties(const PropertyEditContext& context)
{
    bool several = false;
    const skPolygon* first = FirstSelectedOf<skPolygon>(context.list, several);
    if (!first)
        return false;
    // With several polygons no size is offered, so null is passed and each keeps its own
    // dimensions.
    if (several) {
        skMultiBrushChangeDialog dialog(context.parent);
        dialog.SetPenAndHatch(*first);
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        ApplyPolygonAndSize(context, dialog.Change(), nullptr);
        return true;
    }
    double size[2] = {0.0, 0.0};
    // Succeeds only for four corners that form a rectangle. Any other outline falls through to the
    // dialog without size fields.
    if (first->GetRectangleSize(&size[0], &size[1])) {
        skSingleBrushRectChangeDialog dialog(context.parent);
        dialog.SetPenAndHatch(*first);
        if (!RunWithRectangleSize(dialog, size))
            return false;
        // One object's dialog has no change boxes, so every flag is set and all shown values count
        // as confirmed.
        ApplyPolygonAndSize(context, dialog.Change(true, true, true, true), size);
        return true;
    }
    skSingleBrushChangeDialog dialog(context.parent);
    dialog.SetPenAndHatch(*first);
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    ApplyPolygonAndSize(context, dialog.Change(true, true, true, true), nullptr);
    return true;
}

bool EditEllipseProperties(const PropertyEditContext& context)
{
    bool several = false;
    const skEllipse* first = FirstSelectedOf<skEllipse>(context.list, several);
    if (!first)
        return false;
    // One generic lambda fills either dialog type. The single dialog then sets every flag, while
    // the several-ellipse dialog takes its flags from the ticked boxes.
    return RunPropertyDialog<skSingleEllipseChangeDialog, skMultiEllipseChangeDialog>(
        context, several, [&](auto& dialog) { FillEllipse(dialog, *first); },
        [&](skSingleEllipseChangeDialog& dialog) {
            ApplyEllipse(context,
                         EllipseChange(dialog.Change(true, true, true, true), true, dialog.m_width, true,
                                       dialog.m_height),
                         true);
        },
        [&](skMultiEllipseChangeDialog& dialog) {
            ApplyEllipse(context,
                         EllipseChange(dialog.Change(), dialog.m_changeWidth != 0, dialog.m_width,
                                       dialog.m_changeHeight != 0, dialog.m_height),
                         false);
        });
}
