// The document's save commands (Save, Save As, the older-format Save As and the old-format copy)
// and the hidden pop-up menu that carries the older-format commands.
#pragma once

#include "planview/DocumentCommands.h"

namespace FileCommands {

void Map(const DocCommandContext& context);
// Shows the hidden pop-up menu at the cursor and runs the chosen command through the view.
void ShowHiddenPopupMenu(const DocCommandContext& context);

inline constexpr unsigned kHiddenMenu = 544;

} // namespace FileCommands
