// The properties of one selected island pattern: its dialog, and on OK one
// undo step in which the pattern takes a master with the confirmed spans and
// gaps (an equal master of the document is used again), its parts are laid
// out anew from it and coloured in the confirmed plan colour. Nothing happens
// for several patterns or a pattern without its master.
#pragma once

struct PropertyEditContext;

bool EditLayoutProperties(const PropertyEditContext& context);
