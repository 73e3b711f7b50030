/*
 * Connects the save commands to the document's own save methods and offers a pop-up menu whose
 * chosen command is sent back through the normal command routing.
 */
#include "planview/commands/FileCommands.h"

#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "planview/CCorbelView.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/MenuBuilder.h"

#include <QCursor>
#include <QMenu>

#include <memory>

namespace FileCommands {

void ShowHiddenPopupMenu(const DocCommandContext& context)
{
    std::unique_ptr<QMenu> menu(platform::ui::loadPopupMenu(kHiddenMenu, 0, context.view));
    if (!menu)
        return;
    // exec blocks until the menu closes and returns null if it is dismissed; an id of 0 then ends
    // the call with nothing run.
    QAction* chosen = menu->exec(QCursor::pos());
    const unsigned id = platform::ui::commandOf(chosen);
    if (id == 0)
        return;
    // The view gets the command first when there is one; without a view the document receives it
    // directly.
    if (context.view)
        context.view->OnCmdMsg(id, nullptr);
    else
        context.document.OnCmdMsg(id, nullptr);
}

void Map(const DocCommandContext& context)
{
    CCorbelDoc* doc = &context.document;
    doc->MapCommand(DocCmd::FileSave, [doc] { doc->OnFileSave(); });
    doc->MapCommand(DocCmd::FileSaveAs, [doc] { doc->OnFileSaveAs(); });
    doc->MapCommand(DocCmd::FileSaveAsVersion1, [doc] { doc->OnFileSaveAsVer1(); });
    doc->MapCommand(DocCmd::FileSaveAsVersion2, [doc] { doc->OnFileSaveAsVer2(); });
    doc->MapCommand(DocCmd::FileSaveOldFormat, [doc] { doc->OnFileSaveOldFormat(); });
    doc->MapCommand(DocCmd::HiddenPopupMenu, [context] { ShowHiddenPopupMenu(context); });
}

} // namespace FileCommands
