/*
 * Holds the registered ceiling maker in a function-local static, which is constructed on first use
 * and so is ready for whichever call comes first.
 */
#include "elements/shell/IRoomCeiling.h"

namespace {

RoomCeilingFactory::Maker& maker()
{
    static RoomCeilingFactory::Maker registered;
    return registered;
}

} // namespace

void RoomCeilingFactory::Set(Maker m) { maker() = std::move(m); }

skPrimitive* RoomCeilingFactory::Make(const skPolygon& room) { return maker() ? maker()(room) : nullptr; }
