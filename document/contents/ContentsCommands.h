// The document's commands of storage contents and extended information: the keyword searches that
// mark the parts found on the plan, clearing those marks, and reading and writing the contents
// and extended-information files through the file dialog. What they need of the frame (the tool
// bar's search box, the keyword history, zooming and redrawing) comes in as hooks.
#pragma once

#include "document/contents/CSearchResult.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class CCorbelDoc;
class QWidget;
class skPrimitive;

namespace ContentsCommands {

struct Hooks
{
    // The text of the edit tool bar's search box (empty without that bar).
    std::function<QString()> searchText;
    // Puts a keyword at the head of the application's keyword history.
    std::function<void(const QString& keyword)> addKeywordHistory;
    // Fits the plan to the selection's drawing (the zoom-all command).
    std::function<void()> zoomAll;
    // Redraws every view and refreshes the frame's bars.
    std::function<void()> redraw;
    // The parent of the dialogs (the main window; none in headless runs).
    std::function<QWidget*()> parent;
    // The object's rectangle on the screen in the first view (empty without a view).
    std::function<QRect(const skPrimitive& object)> screenRect;
};

// Where the contents dialog of a part opens: centred under the part's top edge, or ending at its
// bottom edge when it would pass the main window's bottom, and kept 8 pixels inside the main
// window's right and left edges.
QPoint PlaceContentsDialog(const QRect& part, const QSize& dialog, const QRect& mainWindow);
// 33362: opens the selected part's contents dialog modeless, or brings up the one already open;
// with every slot taken, says so.
void OpenStorageContents(CCorbelDoc& document, const Hooks& hooks);

// Unmarks every part the last search marked (parts gone since are skipped), forgets them and
// deselects everything.
void ClearPartMarks(CCorbelDoc& document);
// Marks the hits' parts, zooms to them while they are selected, then deselects them again.
void MarkResults(CCorbelDoc& document, const std::vector<CSearchResult>& results, const Hooks& hooks);

// 33359: searches every field for the space-separated keywords of the tool bar's search box.
void SearchFromToolBar(CCorbelDoc& document, const Hooks& hooks);
// 40129: searches one field or all with the contents search dialog's keyword.
void SearchWithDialog(CCorbelDoc& document, const Hooks& hooks);
// 33375.
void ClearMarks(CCorbelDoc& document, const Hooks& hooks);

// 40125 and 40134: asks for a CSV file and imports it (storage contents, or extended information);
// the rows' outcomes are shown in the import result dialog. False when nothing was imported.
bool ImportFile(CCorbelDoc& document, bool extendedInfo, QWidget* parent);
// 40127 and 40135: asks for the file to write and exports to it.
bool ExportFile(CCorbelDoc& document, bool extendedInfo);

// Maps the commands and the clear command's update rule.
void Map(CCorbelDoc& document, Hooks hooks);

} // namespace ContentsCommands
