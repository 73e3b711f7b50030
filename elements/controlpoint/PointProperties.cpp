#include "elements/controlpoint/PointProperties.h"

#include "core/controlpoint/skControlPoint.h"
#include "elements/controlpoint/skPointChangeDialogs.h"
#include "elements/selection/PropertyEdit.h"
#include "platform/ui/MessageBox.h"

namespace {

template <class Dialog>
bool RunPointDialog(Dialog& dialog, const skControlPoint& first)
{
    dialog.SetPoint(first);
    return dialog.DoModal() == platform::ui::IDOK;
}

void ApplyPoints(const PropertyEditContext& context, const skControlPointChange& change)
{
    // Points leave no defaults.
    ApplyConfirmedProperties(context, {}, [&] { context.list.ApplyControlPointChangeToSelected(change); });
}

} // namespace

bool EditPointProperties(const PropertyEditContext& context)
{
    bool several = false;
    const skControlPoint* first = FirstSelectedOf<skControlPoint>(context.list, several);
    if (!first)
        return false;
    if (several) {
        skMultiPointChangeDialog dialog(context.parent);
        if (!RunPointDialog(dialog, *first))
            return false;
        ApplyPoints(context, dialog.Change(dialog.m_changeKind != 0, dialog.m_changeSize != 0));
        return true;
    }
    skSinglePointChangeDialog dialog(context.parent);
    if (!RunPointDialog(dialog, *first))
        return false;
    ApplyPoints(context, dialog.Change(true, true));
    return true;
}
