// The enabling and check rules of the document's edit commands: the update entries of the
// document's table. They read the selection state the document caches, the assist step and
// palette mode of the frame, the current mode and the document's switches. The groups that
// own these commands map only their handlers.
#pragma once

#include "planview/DocumentCommands.h"

namespace EditUpdateRules {

void Map(const DocCommandContext& context);

// Conditions of the enabling rules (bits).
enum Condition : unsigned {
    NotAssist = 1u << 0,        // no assist step of the work-step palette runs
    AnySelected = 1u << 1,      // N > 0
    SeveralSelected = 1u << 2,  // N > 1
    No2DLight = 1u << 3,
    NoImage = 1u << 4,
    NoIsland = 1u << 5,
    NoTrack = 1u << 6,
    NotAllLocked = 1u << 7,
    NotFrameLayer = 1u << 8,    // the palette mode is not the drawing frame's (10)
    CommonKind = 1u << 9,       // all selected objects of one kind, and not groups
};

// Whether the selection and frame state meet every condition of `conditions`.
bool Meets(const DocCommandContext& context, unsigned conditions);

} // namespace EditUpdateRules
