/*
 * Takes the first selected picture as the source of the values shown, runs the dialog for one or
 * several pictures, and turns the confirmed values into one skImageChange for the selection.
 */
#include "elements/image/ImageProperties.h"

#include "elements/image/skImageChangeDialogs.h"
#include "elements/selection/PropertyEdit.h"
#include "elements/selection/SelectionChanges.h"

namespace {

void ApplyImages(const PropertyEditContext& context, const skImageChange& change)
{
    // Pictures leave no defaults.
    ApplyConfirmedProperties(context, {}, [&] { ApplyImageChangeToSelected(context.list, change); });
}

} // namespace

bool EditImageProperties(const PropertyEditContext& context)
{
    bool several = false;
    const skImage* first = FirstSelectedOf<skImage>(context.list, several);
    if (!first)
        return false;
    // A single picture takes both sizes. With several, an unticked box passes false, and that size
    // stays as it is in each picture.
    return RunPropertyDialog<skSingleImageChangeDlg, skMultiImageChangeDlg>(
        context, several, [&](auto& dialog) { dialog.SetImage(*first); },
        [&](skSingleImageChangeDlg& dialog) { ApplyImages(context, dialog.Change(true, true)); },
        [&](skMultiImageChangeDlg& dialog) {
            ApplyImages(context, dialog.Change(dialog.m_changeWidth != 0, dialog.m_changeHeight != 0));
        });
}
