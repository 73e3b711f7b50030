// What a ceiling asks of the room that owns it (found by the owner room ID).
// The room implements it; a ceiling whose owner does not answer it keeps to itself.
#pragma once

class skPrimitive;
class skPrimitiveList;

class ICeilingOwner
{
public:
    virtual ~ICeilingOwner() = default;
    // The ceiling is being deleted: the first ceiling link that names its ID is cleared.
    virtual void UnlinkCeiling(skPrimitiveList& list, skPrimitive* ceiling) = 0;
    // The link that names the old ceiling's ID takes the successor (null: ID 0), flag set.
    virtual void OnCeilingReplaced(skPrimitiveList& list, skPrimitive* oldCeiling, skPrimitive* successor) = 0;
    // After a load, for a ceiling that names this room: true when the room
    // links it (its ceiling link was empty, or already named the ceiling's
    // ID, or named a ceiling that is not in the list); false when the room
    // links another live ceiling, so this one is a stale copy.
    virtual bool AdoptCeiling(skPrimitiveList& list, skPrimitive* ceiling) = 0;
};
