/*
 * Edits the selected pillars through a modal dialog. The selection is narrowed to live pillars,
 * and one of them fills the dialog: the multi dialog for several, otherwise the plain or the
 * rectangular single dialog. After OK the dialog's values travel as one skPillar::AttrChange,
 * whose flags say which of them count. Apply hands that change to the property defaults and to
 * copies that replace the selected pillars, so the pillars themselves are not edited in place.
 * Cancelling, or a selection without pillars, answers false and changes nothing.
 */
#include "elements/pillar/PillarProperties.h"

#include "core/skPrimitiveList.h"
#include "elements/pillar/skMultiPillarChangeDialog.h"
#include "elements/pillar/skPillarChangeDialogs.h"
#include "elements/selection/PropertyEdit.h"
#include "platform/ui/MessageBox.h"

#include <optional>
#include <vector>

namespace {

bool IsPillar(const skPrimitive& object) { return dynamic_cast<const skPillar*>(&object) != nullptr; }

// Copies the stored heights and, apart from them, the range the pillar really stands in. The two
// can differ: an automatic pillar under a ceiling of 2500 gets a standing range of 0 to 2500,
// whatever m_bottom and m_top hold.
void Fill(skPillarDialogValues& values, const skPillar& pillar)
{
    const skPillar::Attr attr = pillar.GetAttr();
    values.m_lineColor = attr.lineColor;
    values.m_hatchStyle = attr.hatchStyle;
    values.m_hatchColor = attr.hatchColor;
    values.m_color3D = attr.values.color;
    values.m_heightMethod = attr.values.heightMethod;
    values.m_bottom = attr.values.bottom;
    values.m_top = attr.values.top;
    double height = 0.0;
    pillar.GetVerticalRange(values.m_standing.bottom, height);
    // GetVerticalRange answers a height, not a top: a manual pillar from 100 to 2400 gives 100 and
    // 2300, and the sum restores 2400.
    values.m_standing.top = values.m_standing.bottom + height;
    values.m_bands = pillar.m_bands;
}

// The dialog's values with the given flags (every flag for one pillar).
skPillar::AttrChange ChangeOf(const skPillarDialogValues& values, bool all)
{
    skPillar::AttrChange change;
    change.attr.lineColor = values.m_lineColor;
    change.attr.hatchStyle = std::uint8_t(values.m_hatchStyle);
    change.attr.hatchColor = values.m_hatchColor;
    change.attr.values = {values.m_heightMethod, values.m_bottom, values.m_top, values.m_color3D};
    change.bands = values.m_bands;
    change.setLineColor = change.setHatchStyle = change.setHatchColor = all;
    change.setHeightMethod = change.setBottom = change.setTop = change.setColor = change.setBands = all;
    return change;
}

// A non-null size points to two doubles, width then depth. Both lambdas capture by reference, so
// they have to run before this function returns.
void Apply(const PropertyEditContext& context, const skPillar::AttrChange& change, const double* size = nullptr)
{
    ApplyConfirmedProperties(
        context,
        [&](IPropertyDefaults& defaults) {
            // Only the pen and hatch values go to the defaults; heights, 3D colour and bands stay
            // with the pillars.
            defaults.SetShapeColors(IPropertyDefaults::Shape::Pillar,
                                    If<std::int32_t>(change.setLineColor, std::int32_t(change.attr.lineColor)),
                                    If(change.setHatchStyle, change.attr.hatchStyle),
                                    If<std::int32_t>(change.setHatchColor, std::int32_t(change.attr.hatchColor)));
        },
        [&] {
            context.list.ReplaceSelectedWithChanged(IsPillar, [&](skPrimitive& copy) {
                // The unchecked cast relies on IsPillar, passed as the filter.
                auto& pillar = static_cast<skPillar&>(copy);
                pillar.ApplyAttrChange(change);
                if (size)
                    pillar.SetRectangleSize(size[0], size[1]);
            });
        });
}

// Serves both single dialogs. Only a dialog type with an m_width member passes the size on; for
// the other the outline keeps its points, and the 0 x 0 the caller starts with never reaches
// SetRectangleSize.
template <class Dialog>
bool EditOne(const PropertyEditContext& context, const skPillar& pillar, double* size)
{
    Dialog dialog(context.parent);
    Fill(dialog, pillar);
    if (!RunWithRectangleSize(dialog, size))
        return false;
    if constexpr (requires { dialog.m_width; }) {
        Apply(context, ChangeOf(dialog, true), size);
    } else {
        Apply(context, ChangeOf(dialog, true));
    }
    return true;
}

} // namespace

bool EditPillarProperties(const PropertyEditContext& context)
{
    skPrimitiveList& list = context.list;
    std::vector<skPrimitive*> selected;
    list.CollectSelected(selected);
    std::vector<const skPillar*> pillars;
    // IsLive is asked first, so the type test never touches an entry the list no longer counts as
    // live.
    for (skPrimitive* object : selected)
        if (list.IsLive(object) && IsPillar(*object))
            pillars.push_back(static_cast<const skPillar*>(object));
    if (pillars.empty())
        return false;
    // The primary selection supplies the dialog's values. It may be another kind of element or
    // absent; the cast then gives null and the first pillar found steps in.
    const skPillar* first = dynamic_cast<const skPillar*>(list.GetPrimarySelected());
    if (!first || !list.IsLive(first))
        first = pillars.front();

    if (pillars.size() > 1) {
        skMultiPillarChangeDialog dialog(context.parent);
        Fill(dialog, *first);
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        // All flags start false here and each then follows its own box, so an unticked value
        // leaves every pillar's own value alone.
        skPillar::AttrChange change = ChangeOf(dialog, false);
        change.setLineColor = dialog.m_changeLineColor != 0;
        change.setHatchStyle = dialog.m_changeHatchStyle != 0;
        change.setHatchColor = dialog.m_changeHatchColor != 0;
        change.setHeightMethod = dialog.m_changeHeightMethod != 0;
        change.setBottom = dialog.m_changeBottom != 0;
        change.setTop = dialog.m_changeTop != 0;
        change.setColor = dialog.m_changeColor3D != 0;
        change.setBands = dialog.m_changeBands != 0;
        Apply(context, change);
        return true;
    }
    double size[2] = {0.0, 0.0};
    if (first->GetRectangleSize(&size[0], &size[1]))
        return EditOne<skSinglePillarRectChangeDialog>(context, *first, size);
    return EditOne<skSinglePillarChangeDialog>(context, *first, size);
}
