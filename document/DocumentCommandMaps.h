// The document's own command groups: those whose handlers and update rules need nothing but
// the document. The program adds them as groups of the document's table; tests map them directly.
#pragma once

class CCorbelDoc;

namespace DocumentCommandMaps {

// Undo and redo with their enabling (CCorbelDoc::CanUndo / CanRedo).
void MapUndoCommands(CCorbelDoc& document);
// Snap modes, the grid switches, part locks, grouping and the drawing order.
void MapArrangeCommands(CCorbelDoc& document);
// The commands bound to an empty handler, so that their items stay enabled.
void MapNoActionCommands(CCorbelDoc& document);

} // namespace DocumentCommandMaps
