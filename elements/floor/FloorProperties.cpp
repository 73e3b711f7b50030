/*
 * Runs the property dialogs for the selected floors and writes the confirmed values back.
 * EditFloorProperties filters the selection, lets one floor fill an attribute record and picks the
 * dialog by the number of floors and their form. The dialog edits that record, and after OK
 * ApplyConfirmedProperties receives two callbacks, one for the defaults and one for the change to
 * the model. Cancel leaves before either is handed over.
 */
#include "elements/floor/FloorProperties.h"

#include "core/skPrimitiveList.h"
#include "elements/floor/skFloor.h"
#include "elements/floor/skFloorAttr.h"
#include "elements/floor/skFloorChangeDialogs.h"
#include "elements/floor/skMultiFloorChangeDialog.h"
#include "elements/room/skRoom.h"
#include "elements/selection/PropertyEdit.h"
#include "platform/ui/MessageBox.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

// The second cast turns away objects that are rooms as well as floors.
bool IsPlainFloor(const skPrimitive& object)
{
    return dynamic_cast<const skFloor*>(&object) && !dynamic_cast<const skRoom*>(&object);
}

// The defaults follow the values the record flags (a one-floor record flags them all).
void WriteDefaults(IPropertyDefaults& defaults, const skFloorAttr& attr)
{
    defaults.SetShapeColors(IPropertyDefaults::Shape::Floor, If(attr.m_lineColorValid, attr.m_lineColor),
                            attr.m_hatchStyleValid ? std::optional<std::uint8_t>(attr.m_hatchStyle) : std::nullopt,
                            If(attr.m_hatchColorValid, attr.m_hatchColor));
}

// The one floor's dialog (the rectangle variant for a rectangle); after OK the copy takes the record and size.
template <typename Dialog>
bool EditOne(const PropertyEditContext& context, skFloorAttr& attr, double* size)
{
    // Dialog and record must outlive ApplyConfirmedProperties, because both callbacks capture them
    // by reference.
    Dialog dialog(context.parent);
    dialog.SetAttr(attr);
    if (!RunWithRectangleSize(dialog, size))
        return false;
    dialog.GetAttr(attr);
    ApplyConfirmedProperties(context, [&](IPropertyDefaults& defaults) { WriteDefaults(defaults, attr); }, [&] {
        // The cast to skFloor below relies on IsPlainFloor having chosen the object. The size is
        // set only for a dialog type that has an m_width member, which is decided at compile time.
        context.list.ReplaceSelectedWithChanged(IsPlainFloor, [&](skPrimitive& copy) {
            copy.ApplyAttr(&attr);
            if constexpr (requires { dialog.m_width; })
                static_cast<skFloor&>(copy).SetRectangleSize(size[0], size[1]);
        });
    });
    return true;
}

} // namespace

bool EditFloorProperties(const PropertyEditContext& context)
{
    skPrimitiveList& list = context.list;
    std::vector<skPrimitive*> selected;
    list.CollectSelected(selected);
    std::vector<skPrimitive*> floors;
    for (skPrimitive* object : selected)
        if (list.IsLive(object) && IsPlainFloor(*object))
            floors.push_back(object);
    if (floors.empty())
        return false;
    // The primary object may be something other than a floor, such as a room; the first floor of
    // the selection then supplies the values shown.
    skPrimitive* first = list.GetPrimarySelected();
    if (!first || !IsPlainFloor(*first))
        first = floors.front();
    // `record` owns what CreateAttr allocated, and `attr` is only a second view of it, valid as
    // long as `record` lives.
    std::unique_ptr<skPrimitiveAttr> record(first->CreateAttr());
    auto* attr = dynamic_cast<skFloorAttr*>(record.get());
    if (!attr)
        return false;

    if (floors.size() > 1) {
        skMultiFloorChangeDialog dialog(context.parent);
        dialog.SetAttr(*attr);
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        dialog.GetAttr(*attr);
        ApplyConfirmedProperties(context, [&](IPropertyDefaults& defaults) { WriteDefaults(defaults, *attr); },
                                 [&] { list.ApplyAttrToSelected(attr); });
        return true;
    }
    double size[2] = {0.0, 0.0};
    // GetRectangleSize can fill in a size and still answer false, so its result and not the
    // numbers chooses the dialog.
    if (static_cast<skFloor*>(first)->GetRectangleSize(&size[0], &size[1]))
        return EditOne<skSingleFloorRectChangeDialog>(context, *attr, size);
    return EditOne<skSingleFloorChangeDialog>(context, *attr, size);
}
