// The properties of the selected floors (rooms are not floors here): the
// dialog of one floor, of one rectangular floor or of several floors, and on
// OK one undo step in which every selected floor is replaced by a copy that
// took the confirmed values.
#pragma once

struct PropertyEditContext;

// True when the dialog was confirmed and the floors changed (the caller then
// refreshes the views); false after Cancel or without a selected floor.
bool EditFloorProperties(const PropertyEditContext& context);
