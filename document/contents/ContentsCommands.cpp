/*
 * Carries out the commands for storage contents and extended information on a document, and Map
 * binds them to their command IDs. Both searches go through runSearch, which clears the old marks,
 * collects hits, marks them and redraws. The marked parts are remembered in the document's set
 * manager as 64-bit IDs, which ClearPartMarks later uses to find and unmark them. Open contents
 * dialogs are kept there too, in a table of slots where null means free. The hooks reach the
 * frame, and each is tested before it is called, so a document without a frame can run the
 * commands.
 */
#include "document/contents/ContentsCommands.h"

#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentMessages.h"
#include "document/contents/CContentsSetManager.h"
#include "document/contents/CDlgContentsSearchExec.h"
#include "document/contents/CDlgEditField.h"
#include "document/contents/CDlgImportResult.h"
#include "document/contents/CDlgSelectSearchParts.h"
#include "document/contents/CDlgStorageContents.h"
#include "document/contents/ContentsFields.h"
#include "parts/part/skPart.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "uikit/CTSFileDialog.h"

#include <QWidget>

#include <algorithm>

namespace ContentsCommands {

namespace {

constexpr unsigned kCsvFilter = 36801;      // "CSVﾌｧｲﾙ(*.csv)|*.csv||"
constexpr unsigned kTooManyDialogs = 1065; // "収納内容ダイアログの最大表示数を超えました。..."
constexpr std::uint32_t kPartKind = 64;
constexpr unsigned kEditContentsFields = 40086;
constexpr unsigned kEditExtendedInfoFields = 40117;

// Null comes back both when the hook is unset and when it has no window to give, so callers must
// accept a null parent.
QWidget* parentOf(const Hooks& hooks) { return hooks.parent ? hooks.parent() : nullptr; }

void redrawAll(const Hooks& hooks)
{
    if (hooks.redraw)
        hooks.redraw();
}

// Steps 2 to 7 of both searches: the old marks go, the hits (after the found-parts dialog when
// there are several) are marked, and everything is redrawn.
void runSearch(CCorbelDoc& document, const Hooks& hooks, const std::function<void(std::vector<CSearchResult>&)>& search)
{
    // This comes before the search, so even a search with an empty keyword or without hits takes
    // the old marks away.
    ClearPartMarks(document);
    std::vector<CSearchResult> results;
    search(results);
    // A single hit needs no dialog. The result of DoModal is not looked at, so the marking below
    // runs however the dialog is closed.
    if (results.size() > 1) {
        CDlgSelectSearchParts dialog(results, &document, parentOf(hooks));
        dialog.DoModal();
    }
    MarkResults(document, results, hooks);
    redrawAll(hooks);
}

} // namespace

void ClearPartMarks(CCorbelDoc& document)
{
    skPrimitiveList& list = *document.GetPrimitiveList();
    std::vector<std::uint64_t>& marked = document.GetContentsSets().MarkedPartIDs();
    // FindByID takes the low half of the ID first and the high half second: 0x0000000200000005 is
    // looked up as (5, 2). IDs are kept instead of pointers because a part may be deleted between
    // the search and the clearing.
    for (const std::uint64_t id : marked)
        if (skPrimitive* object = list.FindByID(std::uint32_t(id), std::uint32_t(id >> 32)))
            object->SetMarker(0);
    marked.clear();
    list.DeselectAll(nullptr);
}

void MarkResults(CCorbelDoc& document, const std::vector<CSearchResult>& results, const Hooks& hooks)
{
    std::vector<std::uint64_t>& marked = document.GetContentsSets().MarkedPartIDs();
    std::vector<skPrimitive*> parts;
    for (const CSearchResult& result : results) {
        skPrimitive* part = result.object;
        if (!part)
            continue;
        part->SetMarker(1);
        part->Select();
        // A part found in several rows is marked once.
        const std::uint64_t id = part->m_id.GetValue();
        // The test runs against the document's list, so that list must be empty on entry, as
        // ClearPartMarks leaves it. A part already in it would be selected above but never reach
        // `parts`, and so would stay selected at the end.
        if (std::find(marked.begin(), marked.end(), id) == marked.end()) {
            marked.push_back(id);
            parts.push_back(part);
        }
    }
    // Without a hit the zoom is left as it is.
    if (parts.empty())
        return;
    // The parts must still be selected here, since the zoom fits the selection; the loop below may
    // only run afterwards.
    if (hooks.zoomAll)
        hooks.zoomAll();
    for (skPrimitive* part : parts)
        part->Deselect();
}

QPoint PlaceContentsDialog(const QRect& part, const QSize& dialog, const QRect& mainWindow)
{
    constexpr int kInset = 8;
    // Halves rounded towards zero, as the sum of the edges gives them.
    int x = (part.left() + part.left() + part.width()) / 2 - dialog.width() / 2;
    int y = part.top();
    // For a part at (900, 500) sized 60 x 40, a dialog of 300 x 200 and a main window of 1000 x
    // 600 at the origin, x starts at 930 - 150 = 780. The bottom would be 700, past 600, so y
    // becomes 500 + 40 - 200 = 340.
    if (part.top() + dialog.height() > mainWindow.top() + mainWindow.height())
        y = part.top() + part.height() - dialog.height();
    // In the same example the right edge would be 1080, so x becomes 1000 - 300 - 8 = 692. The
    // edges are summed from left and width because QRect::right() is one less than that sum.
    if (x + dialog.width() > mainWindow.left() + mainWindow.width()) {
        x = mainWindow.left() + mainWindow.width() - dialog.width() - kInset;
        // This is reached when the dialog is too wide for the window: with a width of 1200 x would
        // be -208, and it becomes 8, letting the dialog pass the right edge instead.
        if (x < mainWindow.left())
            x = mainWindow.left() + kInset;
    }
    return {x, y};
}

void OpenStorageContents(CCorbelDoc& document, const Hooks& hooks)
{
    auto* part = dynamic_cast<skPart*>(document.GetPrimitiveList()->GetFirstSelectedPart());
    if (!part)
        return;
    auto& dialogs = document.GetContentsSets().ContentsDialogs();
    // Each part has at most one dialog, recognised by the part's ID; free slots are null and must
    // be passed over.
    for (CDlgStorageContents* open : dialogs)
        if (open && open->GetPartID() == part->m_id.GetValue()) {
            open->raise();
            open->activateWindow();
            return;
        }
    const auto free = std::find(dialogs.begin(), dialogs.end(), nullptr);
    if (free == dialogs.end()) {
        AfxMessageBox(kTooManyDialogs, platform::ui::MB_OK);
        return;
    }
    QWidget* parent = parentOf(hooks);
    auto* dialog = new CDlgStorageContents(document, *part, parent);
    // The dialog is told its position in the table, and enters the table, before its window is
    // created.
    dialog->m_slot = int(free - dialogs.begin());
    *free = dialog;
    if (!dialog->Create(parent)) {
        delete dialog;
        return;
    }
    // Without a rectangle hook or a view the rectangle is empty, and the dialog opens where the
    // window system puts it.
    const QRect partRect = hooks.screenRect ? hooks.screenRect(*part) : QRect();
    if (parent && !partRect.isEmpty())
        dialog->move(PlaceContentsDialog(partRect, dialog->frameGeometry().size(), parent->frameGeometry()));
    dialog->show();
    dialog->raise();
}

void SearchFromToolBar(CCorbelDoc& document, const Hooks& hooks)
{
    if (QWidget* frame = parentOf(hooks)) {
        frame->activateWindow();
        frame->setFocus();
    }
    const QString keyword = hooks.searchText ? hooks.searchText() : QString();
    runSearch(document, hooks, [&](std::vector<CSearchResult>& results) {
        if (keyword.isEmpty())
            return;
        document.GetContentsSets().Search(*document.GetPrimitiveList(), keyword, results);
    });
    // The keyword enters the history whether or not it found anything; an empty one is left out.
    if (!keyword.isEmpty() && hooks.addKeywordHistory)
        hooks.addKeywordHistory(keyword);
}

void SearchWithDialog(CCorbelDoc& document, const Hooks& hooks)
{
    CDlgContentsSearchExec dialog(parentOf(hooks));
    // Cancelling returns before runSearch, so the marks of the previous search stay; confirming
    // with an empty keyword clears them.
    if (dialog.DoModal() != platform::ui::IDOK)
        return;
    runSearch(document, hooks, [&](std::vector<CSearchResult>& results) {
        if (dialog.m_keyword.isEmpty())
            return;
        document.GetContentsSets().SearchInField(*document.GetPrimitiveList(), dialog.m_fieldName, dialog.m_keyword,
                                                 results);
    });
}

void ClearMarks(CCorbelDoc& document, const Hooks& hooks)
{
    ClearPartMarks(document);
    redrawAll(hooks);
}

bool ImportFile(CCorbelDoc& document, bool extendedInfo, QWidget* parent)
{
    CTSFileDialog dialog(true, QStringLiteral("csv"), QString(), DocumentMessages::Text(kCsvFilter), parent);
    dialog.m_request.mustExist = true;
    if (!dialog.DoModal())
        return false;
    CContentsSetManager& sets = document.GetContentsSets();
    QStringList lines;
    const bool imported = extendedInfo ? sets.ImportExtendedInfo(dialog.GetPathName(), lines)
                                       : sets.ImportText(dialog.GetPathName(), lines);
    // The result dialog appears only after a successful import that reported lines. The return
    // value depends on the import alone.
    if (imported && !lines.isEmpty()) {
        CDlgImportResult result(lines, extendedInfo ? nullptr : parent);
        result.DoModal();
    }
    return imported;
}

bool ExportFile(CCorbelDoc& document, bool extendedInfo)
{
    CTSFileDialog dialog(false, QStringLiteral("csv"), QString(), DocumentMessages::Text(kCsvFilter));
    dialog.m_request.overwritePrompt = true;
    if (!dialog.DoModal())
        return false;
    CContentsSetManager& sets = document.GetContentsSets();
    return extendedInfo ? sets.ExportExtendedInfoCsv(dialog.GetPathName()) : sets.ExportCsv(dialog.GetPathName());
}

// The commands run long after this function returns, so the lambdas copy the hooks and hold the
// document by pointer; the document must outlive its mapped commands.
void Map(CCorbelDoc& document, Hooks hooks)
{
    CCorbelDoc* doc = &document;
    doc->MapCommand(DocCmd::StorageContents, [doc, hooks] { OpenStorageContents(*doc, hooks); });
    doc->MapUpdate(DocCmd::StorageContents, [doc](CCmdUI* ui) {
        const skPrimitiveList& list = *doc->GetPrimitiveList();
        int count = 0;
        // The mask must equal the part kind exactly, so a selection that mixes parts with other
        // kinds disables the command, as do two selected parts.
        ui->Enable(list.GetSelectedKindMask(&count, nullptr) == kPartKind && list.CountSelected() == 1);
    });
    doc->MapCommand(DocCmd::StorageSearchRun, [doc, hooks] { SearchFromToolBar(*doc, hooks); });
    doc->MapCommand(DocCmd::StorageContentsSearch, [doc, hooks] { SearchWithDialog(*doc, hooks); });
    doc->MapCommand(DocCmd::StorageMarksClear, [doc, hooks] { ClearMarks(*doc, hooks); });
    doc->MapUpdate(DocCmd::StorageMarksClear,
                   [doc](CCmdUI* ui) { ui->Enable(!doc->GetContentsSets().MarkedPartIDs().empty()); });
    doc->MapCommand(DocCmd::StorageContentsRead, [doc, hooks] {
        // The open dialogs show sets that the import replaces.
        doc->GetContentsSets().CloseContentsDialogs();
        ImportFile(*doc, false, parentOf(hooks));
    });
    doc->MapCommand(DocCmd::StorageContentsWrite, [doc] { ExportFile(*doc, false); });
    doc->MapCommand(DocCmd::ExtendedInfoRead, [doc, hooks] { ImportFile(*doc, true, parentOf(hooks)); });
    doc->MapCommand(DocCmd::ExtendedInfoWrite, [doc] { ExportFile(*doc, true); });
    // The field editors change the application's definitions; the document's table reaches them.
    const std::pair<unsigned, int> editors[] = {{kEditContentsFields, ContentsFields::StorageContents},
                                                {kEditExtendedInfoFields, ContentsFields::ExtendedInfo}};
    // The init-capture copies `kind` into each lambda, because before C++20 a structured binding
    // cannot be captured directly and the array is gone when the command runs.
    for (const auto& [id, kind] : editors)
        doc->MapCommand(id, [hooks, kind = kind] {
            CDlgEditField dialog(kind, parentOf(hooks));
            dialog.DoModal();
        });
}

} // namespace ContentsCommands
