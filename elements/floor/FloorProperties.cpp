#include "elements/floor/FloorProperties.h"

#include "core/skPrimitiveList.h"
#include "elements/floor/skFloor.h"
#include "elements/floor/skFloorAttr.h"
#include "elements/floor/skFloorChangeDialogs.h"
#include "elements/floor/skMultiFloorChangeDialog.h"
#include "elements/room/skRoom.h"
#include "platform/ui/MessageBox.h"

#include <memory>
#include <vector>

namespace {

bool IsPlainFloor(const skPrimitive& object)
{
    return dynamic_cast<const skFloor*>(&object) && !dynamic_cast<const skRoom*>(&object);
}

// The one floor's dialog (the rectangle variant for a rectangle); after OK the copy takes the record and size.
template <typename Dialog>
bool EditOne(skPrimitiveList& list, skFloorAttr& attr, QWidget* parent, const double* size)
{
    Dialog dialog(parent);
    dialog.SetAttr(attr);
    if constexpr (requires { dialog.m_width; }) {
        dialog.m_width = size[0];
        dialog.m_depth = size[1];
    }
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    dialog.GetAttr(attr);
    list.NextStep();
    list.ReplaceSelectedWithChanged(IsPlainFloor, [&](skPrimitive& copy) {
        copy.ApplyAttr(&attr);
        if constexpr (requires { dialog.m_width; })
            static_cast<skFloor&>(copy).SetRectangleSize(dialog.m_width, dialog.m_depth);
    });
    return true;
}

} // namespace

bool EditFloorProperties(skPrimitiveList& list, QWidget* parent)
{
    std::vector<skPrimitive*> selected;
    list.CollectSelected(selected);
    std::vector<skPrimitive*> floors;
    for (skPrimitive* object : selected)
        if (list.IsLive(object) && IsPlainFloor(*object))
            floors.push_back(object);
    if (floors.empty())
        return false;
    skPrimitive* first = list.GetPrimarySelected();
    if (!first || !IsPlainFloor(*first))
        first = floors.front();
    std::unique_ptr<skPrimitiveAttr> record(first->CreateAttr());
    auto* attr = dynamic_cast<skFloorAttr*>(record.get());
    if (!attr)
        return false;

    if (floors.size() > 1) {
        skMultiFloorChangeDialog dialog(parent);
        dialog.SetAttr(*attr);
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        dialog.GetAttr(*attr);
        list.NextStep();
        list.ApplyAttrToSelected(attr);
        return true;
    }
    double size[2] = {0.0, 0.0};
    if (static_cast<skFloor*>(first)->GetRectangleSize(&size[0], &size[1]))
        return EditOne<skSingleFloorRectChangeDialog>(list, *attr, parent, size);
    return EditOne<skSingleFloorChangeDialog>(list, *attr, parent, size);
}
