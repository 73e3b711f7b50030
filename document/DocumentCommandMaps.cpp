#include "document/DocumentCommandMaps.h"

#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "platform/ui/CmdUI.h"

namespace DocumentCommandMaps {

void MapUndoCommands(CCorbelDoc& document)
{
    CCorbelDoc* doc = &document;
    doc->MapCommand(DocCmd::EditUndo, [doc] { doc->OnEditUndo(); });
    doc->MapCommand(DocCmd::EditRedo, [doc] { doc->OnEditRedo(); });
    doc->MapUpdate(DocCmd::EditUndo, [doc](CCmdUI* ui) { ui->Enable(doc->CanUndo()); });
    doc->MapUpdate(DocCmd::EditRedo, [doc](CCmdUI* ui) { ui->Enable(doc->CanRedo()); });
}

void MapNoActionCommands(CCorbelDoc& document)
{
    for (unsigned id : {DocCmd::PalettePartList, DocCmd::NoAction33159, DocCmd::OtherMasterAppend})
        document.MapCommand(id, [] {});
}

} // namespace DocumentCommandMaps
