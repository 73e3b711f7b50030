/*
 * Finishes a confirmed dialog: defaults are written first, then the undo step is opened, which
 * must precede the changes apply makes.
 */
#include "elements/selection/PropertyEdit.h"

#include "core/skPrimitiveList.h"

void ApplyConfirmedProperties(const PropertyEditContext& context,
                              const std::function<void(IPropertyDefaults&)>& writeDefaults,
                              const std::function<void()>& apply)
{
    if (context.defaults && writeDefaults)
        writeDefaults(*context.defaults);
    context.list.NextStep();
    apply();
}
