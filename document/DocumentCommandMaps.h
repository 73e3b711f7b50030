// The document's own command groups: those whose handlers and update rules need nothing but
// the document. The program adds them as groups of the document's table; tests map them directly.
#pragma once

#include <functional>

class CCorbelDoc;

namespace DocumentCommandMaps {

// Undo and redo with their enabling (CCorbelDoc::CanUndo / CanRedo).
void MapUndoCommands(CCorbelDoc& document);
// Snap modes, the grid switches, part locks, grouping and the drawing order.
void MapArrangeCommands(CCorbelDoc& document);
// The floor widening 33333, enabled while the select mode runs (asked through selectModeRuns).
void MapFloorCommands(CCorbelDoc& document, std::function<bool()> selectModeRuns);
// 33285 (Alt+Shift+S): every object of the open 3D window built again (its update rule only enables).
void MapRefreshCommands(CCorbelDoc& document);
// 57612: the layout sent as a mail attachment.
void MapSendMailCommand(CCorbelDoc& document);
// 33116: the drawing properties dialog.
void MapDrawingPropertiesCommand(CCorbelDoc& document);
// The commands bound to an empty handler, so that their items stay enabled.
void MapNoActionCommands(CCorbelDoc& document);

} // namespace DocumentCommandMaps
