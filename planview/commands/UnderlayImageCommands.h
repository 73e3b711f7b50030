// The underlay picture flipped left to right (32957) or top to bottom (32958),
// and tinted with a colour chosen in the colour dialog (32954). Only the
// picture changes, never the objects of the underlay layer; like the other
// underlay edits each is one undo step that takes the picture back.
#pragma once

#include "planview/DocumentCommands.h"

#include "platform/gdi/Color.h"

#include <functional>
#include <optional>

namespace UnderlayImageCommands {

// Nothing happens without a picture.
void Flip(const DocCommandContext& context, bool leftToRight);
void Tint(const DocCommandContext& context, platform::gdi::COLORREF colour);

// The colour dialog (starting at black); none when cancelled. Tests answer it in place of the dialog.
using ColourQuestion = std::function<std::optional<platform::gdi::COLORREF>()>;
void SetColourQuestion(ColourQuestion question);

void Map(const DocCommandContext& context);

} // namespace UnderlayImageCommands
