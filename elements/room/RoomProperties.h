// The properties of the selected rooms: the room dialog (one room, or several
// with the names greyed) filled from the rooms' floor record, ceiling settings
// and the common values of their walls, and on OK one undo step in which every
// selected room is replaced by a copy and, per ticked group, its walls and
// ceilings by copies carrying the new values.
#pragma once

struct PropertyEditContext;

// True when the dialog was confirmed (the caller then refreshes the views);
// false after Cancel or without a selected room.
bool EditRoomProperties(const PropertyEditContext& context);
