// What a room and the ceiling it builds ask of each other. The room answers
// ICeilingOwnerRoom (found by the ceiling's owner room ID), the ceiling answers
// IRoomCeiling; the ceiling's file registers how a new ceiling is made for a
// room with the document's current ceiling settings (without it a room builds
// no ceiling).
#pragma once

#include <cstdint>
#include <functional>

class skCeilingAttr;
class skPolygon;
class skPrimitive;
class skPrimitiveList;

class ICeilingOwnerRoom
{
public:
    virtual ~ICeilingOwnerRoom() = default;
    // The ceiling was deleted: the link naming it is cleared, so that the next
    // rebuild makes a new ceiling.
    virtual void UnlinkCeiling(skPrimitiveList& list, skPrimitive& ceiling) = 0;
    // The ceiling was replaced: the link naming it holds the successor (null: none).
    virtual void OnCeilingReplaced(skPrimitiveList& list, skPrimitive& old, skPrimitive* successor) = 0;
    // After a load: a ceiling that names this room (or, without an owner,
    // lies on its outline) offers itself. The room links it and answers true
    // when its ceiling link is empty, names this ceiling, or names an ID not
    // found live; false when it links another live ceiling (the offered one is
    // then a stale copy).
    virtual bool AdoptCeiling(skPrimitiveList& list, skPrimitive* ceiling) = 0;
};

class IRoomCeiling
{
public:
    virtual ~IRoomCeiling() = default;
    virtual std::uint64_t GetOwnerRoomID() const = 0;
    virtual void SetOwnerRoomID(std::uint64_t id) = 0;
    // The height method, height, thickness and both colours of the record.
    virtual void SetRoomCeilingValues(const skCeilingAttr& values) = 0;
};

namespace RoomCeilingFactory {

// A new ceiling (an skPolygon answering IRoomCeiling) with the room's pen and
// hatch and the document's current ceiling settings; the caller owns it.
using Maker = std::function<skPrimitive*(const skPolygon& room)>;
void Set(Maker maker);
// Null without a registered maker.
skPrimitive* Make(const skPolygon& room);

} // namespace RoomCeilingFactory
