/*
 * Runs the property dialogs of ceilings and beams through one shared template flow. EditSlabs
 * gathers the live selected objects of one kind, chooses which of them fills the dialog and opens
 * the form for several, for a rectangle or for a single outline. The confirmed values become an
 * AttrChange: PenHatchOf fills the pen and hatch part, the kind's Take the rest. Apply then passes
 * the change on as defaults and to copies of the selected objects. CeilingKind and BeamKind supply
 * the types and translate between the dialog's field names and their own.
 */
#include "elements/ceiling/SlabProperties.h"

#include "core/skPrimitiveList.h"
#include "elements/beam/skBeam.h"
#include "elements/ceiling/skCeiling.h"
#include "elements/shell/skMultiSlabChangeDialogs.h"
#include "elements/shell/skSlabChangeDialogs.h"
#include "elements/selection/PropertyEdit.h"
#include "platform/ui/MessageBox.h"

#include <optional>
#include <vector>

namespace {

// What the ceiling and the beam give the shared slab values, and take back.
struct CeilingKind
{
    using Object = skCeiling;
    using Single = skSingleCeilingChangeDialog;
    using Rect = skSingleCeilingRectChangeDialog;
    using Multi = skMultiCeilingChangeDialog;
    static constexpr IPropertyDefaults::Shape kShape = IPropertyDefaults::Shape::Ceiling;

    static void Fill(skSlabDialogValues& values, const skCeiling::Values& v)
    {
        values.m_heightMethod = v.heightMethod;
        values.m_bottom = v.height;
        values.m_thickness = v.thickness;
        // The dialog has one 3D colour, and the upper one fills it.
        values.m_color3D = v.colorUpper;
    }
    template <class Dialog>
    static void Take(skCeiling::AttrChange& change, const Dialog& dialog, bool heightMethod, bool bottom,
                     bool thickness, bool color)
    {
        change.attr.values.heightMethod = dialog.m_heightMethod;
        change.attr.values.height = dialog.m_bottom;
        change.attr.values.thickness = dialog.m_thickness;
        // Both colours get the one value from the dialog, and they share one flag below, so they
        // are changed together or not at all.
        change.attr.values.colorUpper = change.attr.values.colorLower = dialog.m_color3D;
        change.setHeightMethod = heightMethod;
        change.setHeight = bottom;
        change.setThickness = thickness;
        // The colour flag also makes ApplyAttrChange rebuild the beams that follow a ceiling's
        // colour.
        change.setColorUpper = change.setColorLower = color;
    }
};

struct BeamKind
{
    using Object = skBeam;
    using Single = skSingleBeamChangeDialog;
    using Rect = skSingleBeamRectChangeDialog;
    using Multi = skMultiBeamChangeDialog;
    static constexpr IPropertyDefaults::Shape kShape = IPropertyDefaults::Shape::Beam;

    template <class Dialog>
    static void Fill(Dialog& dialog, const skBeam::Values& v)
    {
        dialog.m_heightMethod = v.heightMethod;
        dialog.m_bottom = v.bottomHeight;
        dialog.m_thickness = v.beamHeight;
        dialog.m_color3D = v.color1;
        dialog.m_followsCeiling = v.followsCeiling;
    }
    template <class Dialog>
    static void Take(skBeam::AttrChange& change, const Dialog& dialog, bool heightMethod, bool bottom,
                     bool height, bool color)
    {
        change.attr.values.heightMethod = dialog.m_heightMethod;
        change.attr.values.bottomHeight = dialog.m_bottom;
        change.attr.values.beamHeight = dialog.m_thickness;
        change.attr.values.color1 = change.attr.values.color2 = dialog.m_color3D;
        // There is no flag for this one, so in an edit of several beams every one of them gets the
        // dialog's value, even if no box is ticked.
        change.attr.values.followsCeiling = dialog.m_followsCeiling;
        change.setHeightMethod = heightMethod;
        change.setBottomHeight = bottom;
        change.setBeamHeight = height;
        change.setColor1 = change.setColor2 = color;
    }
};

template <class Kind, class Dialog>
void FillDialog(Dialog& dialog, const typename Kind::Object& object)
{
    const auto attr = object.GetAttr();
    dialog.m_lineColor = attr.lineColor;
    dialog.m_hatchStyle = attr.hatchStyle;
    dialog.m_hatchColor = attr.hatchColor;
    Kind::Fill(dialog, attr.values);
}

// All the values are copied whatever the flags say; the flags alone decide later which of them
// count.
template <class Kind, class Dialog>
typename Kind::Object::AttrChange PenHatchOf(const Dialog& dialog, bool line, bool hatch, bool face)
{
    typename Kind::Object::AttrChange change;
    change.attr.lineColor = dialog.m_lineColor;
    change.attr.hatchStyle = std::uint8_t(dialog.m_hatchStyle);
    change.attr.hatchColor = dialog.m_hatchColor;
    change.setLineColor = line;
    change.setHatchStyle = hatch;
    change.setHatchColor = face;
    return change;
}

// A null size leaves the outlines alone; otherwise it points to two numbers, width and depth.
template <class Kind>
void Apply(const PropertyEditContext& context, const typename Kind::Object::AttrChange& change,
           const double* size = nullptr)
{
    using Object = typename Kind::Object;
    ApplyConfirmedProperties(
        context,
        [&](IPropertyDefaults& defaults) {
            // Each colour goes in together with its flag, so that an unticked value is not offered
            // as a new default.
            defaults.SetShapeColors(Kind::kShape,
                                    If<std::int32_t>(change.setLineColor, std::int32_t(change.attr.lineColor)),
                                    If(change.setHatchStyle, change.attr.hatchStyle),
                                    If<std::int32_t>(change.setHatchColor, std::int32_t(change.attr.hatchColor)));
        },
        [&] {
            context.list.ReplaceSelectedWithChanged(
                [](const skPrimitive& object) { return dynamic_cast<const Object*>(&object) != nullptr; },
                [&](skPrimitive& copy) {
                    // The static cast relies on the filter above, which lets only objects of this
                    // class through to be copied.
                    auto& object = static_cast<Object&>(copy);
                    object.ApplyAttrChange(change);
                    if (size)
                        object.SetRectangleSize(size[0], size[1]);
                });
        });
}

template <class Kind, class Dialog>
bool EditOne(const PropertyEditContext& context, const typename Kind::Object& object, double* size)
{
    Dialog dialog(context.parent);
    FillDialog<Kind>(dialog, object);
    // A dialog that is not confirmed ends here, before any change is built.
    if (!RunWithRectangleSize(dialog, size))
        return false;
    // With one object there are no tick boxes, so every value shown counts as confirmed.
    auto change = PenHatchOf<Kind>(dialog, true, true, true);
    Kind::Take(change, dialog, true, true, true, true);
    // Decided at compile time: only a dialog with a width field passes the size on. EditSlabs
    // hands over its size array for plain outlines too, and there it must not reach
    // SetRectangleSize.
    if constexpr (requires { dialog.m_width; }) {
        Apply<Kind>(context, change, size);
    } else {
        Apply<Kind>(context, change);
    }
    return true;
}

template <class Kind>
bool EditSlabs(const PropertyEditContext& context)
{
    using Object = typename Kind::Object;
    skPrimitiveList& list = context.list;
    std::vector<skPrimitive*> selected;
    list.CollectSelected(selected);
    std::vector<const Object*> objects;
    for (skPrimitive* member : selected)
        if (auto* object = dynamic_cast<const Object*>(member); object && list.IsLive(member))
            objects.push_back(object);
    // Nothing of this kind is selected, so no dialog opens.
    if (objects.empty())
        return false;
    // The primary selected object fills the dialog if it is live and of this kind. It may be a
    // beam while ceilings are edited, and then the cast gives null and the first object found is
    // used.
    const Object* first = dynamic_cast<const Object*>(list.GetPrimarySelected());
    if (!first || !list.IsLive(first))
        first = objects.front();

    // Only objects of this kind count. Two ceilings and a beam open the dialog for several
    // ceilings here, but the single-beam form when beams are edited.
    if (objects.size() > 1) {
        typename Kind::Multi dialog(context.parent);
        FillDialog<Kind>(dialog, *first);
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        // The dialog shows the values of one object, so only ticked ones may be carried over to
        // the others.
        auto change = PenHatchOf<Kind>(dialog, dialog.m_changeLineColor != 0, dialog.m_changeHatchStyle != 0,
                                       dialog.m_changeHatchColor != 0);
        Kind::Take(change, dialog, dialog.m_changeHeightMethod != 0, dialog.m_changeBottom != 0,
                   dialog.m_changeThickness != 0, dialog.m_changeColor3D != 0);
        Apply<Kind>(context, change);
        return true;
    }
    double size[2] = {0.0, 0.0};
    // The outline decides the form: one that reports a rectangle size gets the dialog with width
    // and depth.
    if (first->GetRectangleSize(&size[0], &size[1]))
        return EditOne<Kind, typename Kind::Rect>(context, *first, size);
    return EditOne<Kind, typename Kind::Single>(context, *first, size);
}

} // namespace

bool EditCeilingProperties(const PropertyEditContext& context) { return EditSlabs<CeilingKind>(context); }

bool EditBeamProperties(const PropertyEditContext& context) { return EditSlabs<BeamKind>(context); }
