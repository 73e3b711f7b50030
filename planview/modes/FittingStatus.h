// What the status line says of a door or window: the same words whether it is picked in the
// door palette or selected in the plan.
#pragma once

#include <QString>

class skDoor;
class skDoorMaster;

namespace FittingStatus {

// The fitting's description from its model file's product block. A model without one tells its
// own texts and sizes, which the entry then keeps; with neither, the entry's own values serve.
QString TextOf(skDoorMaster& entry);
// A door or window of the plan, from its catalogue entry (left as it is); empty without one.
QString TextOf(const skDoor& door);

} // namespace FittingStatus
