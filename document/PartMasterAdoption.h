// Taking a master (a part's or an island pattern's) into an array that holds each master once.
#pragma once

namespace PartMasterAdoption {

// The array takes the master over; an equal one already there is kept and the
// given one deleted (unless it is that one). The index the master is found under.
template <class Array, class Master>
int Adopt(Array& masters, Master* master)
{
    const int found = int(masters.Find(*master));
    if (found < 0)
        return int(masters.Add(master));
    if (masters.GetAt(found) != master)
        delete master;
    return found;
}

} // namespace PartMasterAdoption
