/*
 * Connects command ids to handlers of the document and, for some of them, to rules that enable
 * their items. Each function registers one group through MapCommand and MapUpdate; the handlers
 * run later, when a command or an update arrives. The lambdas hold a plain pointer to the
 * document, so they must not be called once it is gone.
 */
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

void MapArrangeCommands(CCorbelDoc& document)
{
    CCorbelDoc* doc = &document;
    // The number beside each id is the mode handed to OnSnapMode: SnapGrid passes 1 and SnapNone
    // passes 6.
    const std::pair<unsigned, int> snapModes[] = {
        {DocCmd::SnapAuto, 0},          {DocCmd::SnapGrid, 1},          {DocCmd::SnapWallFaceEnds, 2},
        {DocCmd::SnapWallCoreEnds, 3},  {DocCmd::SnapWallFaceLines, 4}, {DocCmd::SnapWallCoreLines, 5},
        {DocCmd::SnapNone, 6},
    };
    // Each handler copies its mode: C++17 does not let a lambda capture a structured binding by
    // name, and a reference into this local array would dangle after the return.
    for (const auto& [id, snapMode] : snapModes)
        doc->MapCommand(id, [doc, mode = snapMode] { doc->OnSnapMode(mode); });
    doc->MapCommand(DocCmd::ToggleGrid, [doc] { doc->OnToggleGrid(); });
    doc->MapCommand(DocCmd::GridOriginReset, [doc] { doc->OnResetGridOrigin(); });
    doc->MapCommand(DocCmd::LockParts, [doc] { doc->OnLockParts(); });
    doc->MapCommand(DocCmd::UnlockParts, [doc] { doc->OnUnlockParts(); });
    doc->MapCommand(DocCmd::Group, [doc] { doc->OnGroup(); });
    doc->MapCommand(DocCmd::Ungroup, [doc] { doc->OnUngroup(); });
    doc->MapCommand(DocCmd::BringToFront, [doc] { doc->OnBringToFront(); });
    doc->MapCommand(DocCmd::SendToBack, [doc] { doc->OnSendToBack(); });
    doc->MapCommand(DocCmd::BringForward, [doc] { doc->OnBringForward(); });
    doc->MapCommand(DocCmd::SendBackward, [doc] { doc->OnSendBackward(); });
}

void MapFloorCommands(CCorbelDoc& document, std::function<bool()> selectModeRuns)
{
    CCorbelDoc* doc = &document;
    // One condition serves both the handler and the update rule, so they cannot drift apart. The
    // select mode is asked first, and CanInflateFloor only when it runs. An empty selectModeRuns
    // would throw when called, so the caller must pass a real function.
    const auto enabled = [doc, selectModeRuns = std::move(selectModeRuns)] {
        return selectModeRuns() && doc->CanInflateFloor();
    };
    // The condition is tested again at the moment of the command, because the state may have
    // changed since the item was last updated.
    doc->MapCommand(DocCmd::WidenFloorsInside, [doc, enabled] {
        if (enabled())
            doc->OnInflateFloor();
    });
    doc->MapUpdate(DocCmd::WidenFloorsInside, [enabled](CCmdUI* ui) { ui->Enable(enabled()); });
}

void MapRefreshCommands(CCorbelDoc& document)
{
    CCorbelDoc* doc = &document;
    doc->MapCommand(DocCmd::RefreshAll, [doc] { doc->RefreshAll3D(); });
}

void MapSendMailCommand(CCorbelDoc& document)
{
    CCorbelDoc* doc = &document;
    doc->MapCommand(DocCmd::FileSend, [doc] { doc->OnFileSendMail(); });
    doc->MapUpdate(DocCmd::FileSend, [doc](CCmdUI* ui) { ui->Enable(doc->CanSendMail()); });
}

void MapDrawingPropertiesCommand(CCorbelDoc& document)
{
    CCorbelDoc* doc = &document;
    doc->MapCommand(DocCmd::DrawingProperties, [doc] { doc->OnDrawingProperties(); });
}

void MapNoActionCommands(CCorbelDoc& document)
{
    for (unsigned id : {DocCmd::PalettePartList, DocCmd::NoAction33159, DocCmd::OtherMasterAppend})
        document.MapCommand(id, [] {});
}

} // namespace DocumentCommandMaps
