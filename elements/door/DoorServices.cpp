/*
 * Gives door code its view of the current document and application, and adds masters to an array
 * without duplicates.
 */
#include "elements/door/IDoorDocument.h"

#include "core/ModelServices.h"
#include "elements/door/skDoorMasterArray.h"

namespace DoorServices {

IDoorDocument* Document()
{
    // Null both when there is no document and when it doesn't support doors, so callers must
    // check.
    return dynamic_cast<IDoorDocument*>(ModelServices::Document());
}

IDoorApplication* Application()
{
    return dynamic_cast<IDoorApplication*>(ModelServices::Application());
}

const skDoorMasterArray* FittingCatalogue()
{
    const IDoorApplication* application = Application();
    return application ? &application->GetFittingCatalogue() : nullptr;
}

int AddDoorMaster(skDoorMasterArray& masters, skDoorMaster* entry, skDoorMaster** out)
{
    skDoorMaster* found = nullptr;
    int index = masters.Find(*entry, &found);
    if (index >= 0) {
        // The array already has an equal master, so the new one is deleted, unless it is that very
        // object. The caller gives up entry in either case and goes on with out.
        if (found != entry)
            delete entry;
    } else {
        found = entry;
        index = int(masters.Add(entry));
    }
    if (out)
        *out = found;
    return index;
}

} // namespace DoorServices
