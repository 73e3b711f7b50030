// Taking a part master into an array that holds each master once.
#pragma once

class skPartMaster;
class skPartMasterArray;

namespace PartMasterAdoption {

// The array takes the master over; an equal one already there is kept and the
// given one deleted (unless it is that one). The index the master is found under.
int Adopt(skPartMasterArray& masters, skPartMaster* master);

} // namespace PartMasterAdoption
