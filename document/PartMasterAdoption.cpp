/*
 * Gives the array ownership of a master, or deletes the duplicate, so callers continue with the
 * returned index only.
 */
#include "document/PartMasterAdoption.h"

#include "parts/master/skPartMaster.h"
#include "parts/master/skPartMasterArray.h"

int PartMasterAdoption::Adopt(skPartMasterArray& masters, skPartMaster* master)
{
    const int found = masters.Find(*master);
    if (found < 0)
        return int(masters.Add(master));
    // Finding this very pointer means the array already owns it, and deleting it would leave a
    // dangling entry.
    if (masters.GetAt(found) != master)
        delete master;
    return found;
}
