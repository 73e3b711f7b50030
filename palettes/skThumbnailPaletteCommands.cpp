// The part context menu of the thumbnail palettes and the commands on the selected part file:
// property change, move, delete, copy into the favourites and the replacement of the selected
// placed parts.
#include "palettes/skThumbnailPalette.h"

#include "palettes/CTitledPicsWnd.h"
#include "palettes/PaletteHost.h"
#include "palettes/PaletteServices.h"
#include "palettes/PaletteText.h"
#include "palettes/PartFileEditing.h"
#include "palettes/PartFileTransfer.h"
#include "palettes/skClassifyPartDialog.h"

#include "document/CCorbelDoc.h"
#include "elements/polygon/skPolygon.h"
#include "core/plugin/CustomEvents.h"
#include "parts/folders/skFolder.h"
#include "parts/master/skPartMaster.h"
#include "parts/master/skPartMasterArray.h"
#include "parts/part/skPart.h"
#include "parts/partfile/PartFileBlocks.h"
#include "parts/totals/PartTableNumbering.h"
#include "platform/m3d/CCWSDKApi.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

// Adapts the palette's context menu to what is shown and selected, and carries out the command
// chosen from it. OnPartCommand sorts the ids: a few go straight to their own handler, the others
// to RunPartFileCommand, which turns the selected entry into the files that exist for it and
// passes those on. From there the handlers either change part files on disk, after which the
// palette is refilled or the entry selected again where needed, or they change the primitives of
// the open document. Handlers reached through RunPartFileCommand rely on its checks: a document is
// present and the file list is not empty.
constexpr unsigned kMenuFull = 517, kMenuShort = 440;
constexpr unsigned kEditItem = 40091, kExportXml = 40148;
constexpr unsigned kFavoritesDone = 38346;
constexpr unsigned kDeleteQuestion = 38395, kDeleteCaption = 38238;
constexpr unsigned kShowOpenings = 33158, kDeleteOpenings = 33151;
constexpr unsigned kCannotOpenFile = 36343, kNoOpenings = 38382, kOpeningKindCaption = 38219;
// Indexed by the kind that ReadPartOutlineBlock reports, 0 to 3, so the order of the ids must not
// change.
constexpr unsigned kOpeningKindTexts[] = {38222, 38223, 38310, 38311};
constexpr unsigned kNoPolylineSelected = 38473;
constexpr unsigned kDeleteOpeningsQuestion = 38447, kDeleted = 38206, kDeleteOpeningsFailed = 38994;

// The message of an opening-block read that failed: the file could not be opened (with its path)
// or has no opening shapes.
void ReportOutlineRead(int result, const QString& path)
{
    // Results other than the ones tested here are passed over without a message.
    if (result == PartFileCannotOpen)
        AfxMessageBox(FormatTableString(kCannotOpenFile, {QDir::toNativeSeparators(path)}));
    else if (result == PartFileBlockMissing || result == PartFileNoMemory)
        AfxMessageBox(kNoOpenings);
}

// Separators that stand first, last or next to another one go.
void RemoveDuplicateSeparators(QMenu& menu)
{
    // `previous` is the last action that was kept. With item, separator, separator, item the
    // second separator goes, because `previous` is still the first one. The loop runs over the
    // list that actions() returned by value, so removing from the menu does not disturb it.
    QAction* previous = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() && (!previous || previous->isSeparator()))
            menu.removeAction(action);
        else
            previous = action;
        if (QMenu* sub = action->menu())
            RemoveDuplicateSeparators(*sub);
    }
    // The list is fetched again because the loop may have removed actions. At most one separator
    // can still stand last by now, so a single test is enough.
    const QList<QAction*> actions = menu.actions();
    if (!actions.isEmpty() && actions.last()->isSeparator())
        menu.removeAction(actions.last());
}

// An id that the menu does not have is passed over, so callers need not know which of the two
// menus was loaded.
void Enable(QMenu& menu, unsigned id, bool enable)
{
    if (QAction* action = platform::ui::findCommand(&menu, id))
        action->setEnabled(enable);
}

void Remove(QMenu& menu, unsigned id)
{
    // The action is taken from every widget that holds it, not from `menu` alone, so it also goes
    // where a submenu is the holder. It is detached, not deleted.
    if (QAction* action = platform::ui::findCommand(&menu, id))
        for (QObject* owner : action->associatedObjects())
            if (auto* widget = qobject_cast<QWidget*>(owner))
                widget->removeAction(action);
}

// Looks for a counterexample, a live selected object that is no skPart, and stops at the first. An
// empty selection has no counterexample either and is therefore turned down beforehand.
bool OnlyPartsSelected(const skPrimitiveList& list)
{
    if (list.CountSelected() == 0)
        return false;
    const skPrimitive* other = list.FindFirst([&](skPrimitive* object) {
        return list.IsLive(object) && object->IsSelected() && !dynamic_cast<skPart*>(object);
    });
    return other == nullptr;
}

} // namespace


// The caller owns the returned menu; it is null when the resource could not be loaded.
std::unique_ptr<QMenu> skThumbnailPalette::BuildContextMenu()
{
    HidePropertyWindow();
    const bool search = IsSearchListShown();
    const bool shortMenu = m_host.GetEditionType() == 2;
    const unsigned menuId = shortMenu ? kMenuShort : kMenuFull;
    std::unique_ptr<QMenu> menu = platform::ui::detachMenu(platform::ui::loadPopupMenu(menuId, 0, this));
    if (!menu)
        return nullptr;
    // While the search results are shown, deleting (33142) is disabled, and so is moving (33140)
    // in the full menu.
    if (search) {
        Enable(*menu, 33142, false);
        if (!shortMenu)
            Enable(*menu, 33140, false);
    }
    // Without a document or its primitive list the replace item keeps the state it was loaded
    // with.
    if (CCorbelDoc* doc = GetDocument(); doc && doc->GetPrimitiveList())
        Enable(*menu, 33153, OnlyPartsSelected(*doc->GetPrimitiveList()));
    // The edit item is either enabled or taken out altogether. Only in the second case can the XML
    // export go too, and removing items may leave separators side by side, so the cleanup belongs
    // to that branch.
    if (CanEditItem()) {
        Enable(*menu, kEditItem, true);
    } else {
        Remove(*menu, kEditItem);
        if (!OffersSymbolOutput())
            Remove(*menu, kExportXml);
        RemoveDuplicateSeparators(*menu);
    }
    if (!IsFolderComboVisible())
        Enable(*menu, 33292, false);
    if (!CanEditProperties())
        Enable(*menu, 33141, false);
    // The event comes last so that the sink receives the menu with all the changes above made. The
    // record carries a plain pointer; ownership stays with the unique_ptr.
    if (ICustomEventSink* sink = m_host.GetCustomizer()) {
        tagCUSTOMEVENT record;
        record.Window = std::uint64_t(winId());
        record.Param7 = m_layerNumber;
        record.Param1 = m_folderTreeKind;
        record.Value1 = std::uint64_t(reinterpret_cast<std::uintptr_t>(menu.get()));
        sink->RaiseEvent(record, kContextMenuEvent);
    }
    return menu;
}

void skThumbnailPalette::OnPartCommand(unsigned id)
{
    switch (id) {
    case kEditItem:
        EditItem();
        return;
    case kExportXml:
        if (const QString entry = GetSelectedPath(); !entry.isEmpty() && GetDocument())
            ExportItem(entry);
        return;
    case 33143:
        ChangePartFileShape(PartFileBlock::PlanSymbol);
        return;
    case 33236:
        ChangePartFileShape(PartFileBlock::SolidArea);
        return;
    case 33250:
        ChangePartFileShape(PartFileBlock::MovableArea);
        return;
    case 33251:
        ChangePartFileShape(PartFileBlock::WorkArea);
        return;
    case 33306:
        ChangeElevationSymbol();
        return;
    // The polyline test comes before the busy guard and the file lookup, so a missing polyline is
    // reported whether or not a part file is selected.
    case 33150:
        if (!SelectionHasPolyline())
            return;
        RunPartFileCommand(id);
        return;
    case 33141:
    case 33156:
    case 33149:
    case 33140:
    case 33142:
    case 33292:
    case 33153:
    case 33157:
    case kShowOpenings:
    case kDeleteOpenings:
        RunPartFileCommand(id);
        return;
    default:
        return;
    }
}

// Common frame of the commands that work on existing files. The guard is held until the method
// returns, dialogs included, and a command that does not get it is dropped.
void skThumbnailPalette::RunPartFileCommand(unsigned id)
{
    BusyGuard guard(*this);
    if (!guard)
        return;
    const QString entry = GetSelectedPath();
    // One entry can stand for several files, its '?' being the place where their names differ.
    // Only those found on disk are handled, and the calls of files.first() below depend on the
    // empty test that follows.
    const QStringList files = entry.isEmpty() ? QStringList() : ExistingFilesOf(entry);
    if (files.isEmpty() || !GetDocument())
        return;
    Services().SetSelectMode();
    switch (id) {
    case 33141:
        if (EditProperties(entry, files))
            SelectByPath(entry);
        break;
    case 33140: {
        const QString chosen = Services().ChooseClassifyFolder(
            CollectClassifyTabKinds(m_host, Services()), FolderTreeCodeOfLayer(FolderTreeLayer()), m_folderIndex);
        if (chosen.isEmpty())
            break;
        const QString folder = platform::paths::toFileSystemPath(chosen);
        bool moved = false;
        // The call stands left of `||` so that it runs for every file. With `moved` first, a pair
        // would lose its second move once the first had succeeded. One success is enough to make
        // `moved` true.
        for (const QString& file : files)
            moved = MovePartFile(file, folder, this) == TransferResult::Done || moved;
        RefillAfterChange();
        // The folder may belong to another kind's palette, which shows the file from now on.
        if (moved)
            Services().RefreshThumbnailPalettes(this);
        break;
    }
    case 33142: {
        // MB_DEFBUTTON2 preselects No, so pressing Enter at once deletes nothing.
        const int answer = platform::ui::ShowMessageBox(
            this, platform::ui::LoadString(kDeleteQuestion), platform::ui::LoadString(kDeleteCaption),
            platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION | platform::ui::MB_DEFBUTTON2);
        if (answer != platform::ui::IDYES)
            break;
        for (const QString& file : files)
            DeletePartFile(file, this);
        RefillAfterChange();
        break;
    }
    case 33292: {
        skFolder* tree = GetFolderTree();
        if (!tree)
            break;
        QString favorites = tree->GetPath() + QLatin1Char('\\');
        EnsureFavoriteFolder(favorites);
        const QString folder = platform::paths::toFileSystemPath(favorites);
        bool registered = true;
        // The counterpart of the move loop: the call again stands first, so a failed copy does not
        // keep the remaining files from being tried, but a single failure suppresses the final
        // message.
        for (const QString& file : files)
            registered = CopyPartFile(file, folder, this) == TransferResult::Done && registered;
        RefillAfterChange();
        if (registered)
            AfxMessageBox(kFavoritesDone, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
        break;
    }
    case 33153:
        if (PlugInsAllow(entry))
            ReplaceSelected(entry);
        break;
    case 33156:
        ChangePartFileExtAttributes(files.first());
        break;
    case 33149:
        EditPartBathMerge(files.first());
        break;
    case 33150:
        // The flag is true only for an entry with a '?' of which both files exist; if one of the
        // two is missing, the entry is treated as a single file.
        EditPartOpeningMerge(entry, entry.contains(QLatin1Char('?')) && files.size() == 2);
        break;
    case 33157:
        ShowOutlineAsUnderlay(files.first());
        break;
    case kShowOpenings:
        ShowOpeningShapes(files.first());
        break;
    case kDeleteOpenings:
        DeleteOpeningShapes(entry, files);
        break;
    default:
        break;
    }
}

bool skThumbnailPalette::SelectionHasPolyline()
{
    CCorbelDoc* doc = GetDocument();
    const skPrimitiveList* list = doc ? doc->GetPrimitiveList() : nullptr;
    if (!list)
        return false;
    // Stops at the first live selected polyline. The message appears only when a list was searched
    // in vain, not when there is no document.
    const bool found = list->FindFirst([&](skPrimitive* object) {
        return list->IsLive(object) && object->IsSelected() && dynamic_cast<skPolyline*>(object);
    }) != nullptr;
    if (!found)
        AfxMessageBox(kNoPolylineSelected);
    return found;
}

void skThumbnailPalette::ExportItem(const QString& entry)
{
    // The entry is tested as it stands, without going through ExistingFilesOf.
    if (!QFileInfo::exists(entry))
        return;
    skPartMaster master(entry);
    ExportPartMasterXml(master);
}

// Needs an open document, which RunPartFileCommand has checked; `doc` is used here without another
// test.
void skThumbnailPalette::ShowOpeningShapes(const QString& file)
{
    CCorbelDoc* doc = GetDocument();
    skPrimitiveList* list = doc->GetPrimitiveList();
    int kind = -1;
    std::vector<skPoint> front, back;
    const int result = ReadPartOutlineBlock(kind, file, front, back);
    if (result != PartFileOk) {
        ReportOutlineRead(result, file);
        return;
    }
    if (!list)
        return;
    list->NextStep();
    // Keeps the index within kOpeningKindTexts: kinds 0 to 3 pass, while the initial -1 or a 4
    // ends the method before anything is drawn.
    if (kind < 0 || kind >= int(std::size(kOpeningKindTexts)))
        return;
    platform::ui::ShowMessageBox(Services().GetMainWindow(), platform::ui::LoadString(kOpeningKindTexts[kind]),
                                 platform::ui::LoadString(kOpeningKindCaption),
                                 platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    // Front only, back only and one shape for both sides give one outline; front and back two.
    for (const std::vector<skPoint>* outline : {&front, &back}) {
        // Fewer than three points enclose no area. This also skips the side that the block left
        // empty.
        if (outline->size() < 3)
            continue;
        auto* polygon = new skPolygon(*outline, 0, 0, 0, 0);
        polygon->m_layer = doc->GetCurrentLayer();
        AppendToPlan(*list, polygon);
    }
    doc->SetModifiedFlag(true);
    Services().ZoomAll();
    Services().UpdateAllViews();
}

void skThumbnailPalette::DeleteOpeningShapes(const QString& entry, const QStringList& files)
{
    int kind = -1;
    std::vector<skPoint> front, back;
    // A read needs one real file name, so the '?' of a pair becomes 'R': "AB?.M3D" is read as
    // "ABR.M3D". That file alone decides whether the question is asked, while the loop below works
    // on all existing files.
    const int result = ReadPartOutlineBlock(kind, QString(entry).replace(QLatin1Char('?'), QLatin1Char('R')), front, back);
    if (result != PartFileOk) {
        ReportOutlineRead(result, entry);
        return;
    }
    if (platform::ui::ShowMessageBox(this, platform::ui::LoadString(kDeleteOpeningsQuestion),
                                     platform::ui::messageBoxCaption(),
                                     platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION)
        != platform::ui::IDYES)
        return;
    // A failure does not stop the loop. Each failing file is named in its own message, and the
    // closing message appears only if none failed.
    bool deleted = true;
    for (const QString& file : files)
        if (CCWSDKApi().Mmi_SetExtendBlockData(file, -1, PartFileBlock::Outline, QByteArray()) != 0) {
            AfxMessageBox(FormatTableString(kDeleteOpeningsFailed, {QDir::toNativeSeparators(file)}));
            deleted = false;
        }
    if (deleted)
        AfxMessageBox(kDeleted);
}

// Edits the first file of the entry. A true result makes RunPartFileCommand select the entry
// again; the two editors report differently, one with a bool and the other with a non-zero number.
bool skThumbnailPalette::EditProperties(const QString& entry, const QStringList& files)
{
    (void)entry;
    QString path = files.first();
    if (!Services().UsesPartRegistrationDialog())
        return ChangePartFileProperties(path, this);
    return EditPartFileProperties(path, this) != 0;
}

void skThumbnailPalette::ReplaceSelected(const QString& path)
{
    CCorbelDoc* doc = GetDocument();
    skPrimitiveList* list = doc ? doc->GetPrimitiveList() : nullptr;
    if (!list)
        return;
    auto* master = new skPartMaster(path);
    // The new parts are built on the master that the document holds at the returned index, so the
    // code does not depend on that being the object passed in.
    const int index = doc->AddPartMaster(master);
    skPartMaster* kept = doc->GetPartMasterAt(index);
    list->NextStep();
    // The parts are collected before any is exchanged, because ReplacePrimitive changes the list
    // that this loop walks.
    std::vector<skPart*> selected;
    for (skPrimitive* object : list->GetAliveMembers())
        if (auto* part = dynamic_cast<skPart*>(object); part && part->IsSelected())
            selected.push_back(part);
    const bool realTimeTable = Services().IsPartsRealTimeTable();
    bool first = true;
    for (skPart* old : selected) {
        auto* part = new skPart(kept, 0, doc->GetCurrentLayer(), nullptr, 0.0, 0.0);
        // The attributes are copied before the index is set, so that the index of the new master
        // is the one that remains whatever the copy brings along.
        skPart::CopyAttributes(*old, *part);
        part->SetMasterIndex(index);
        // With the real-time table on, only the first replacement is given its predecessor's
        // number here. Of parts numbered 7, 8 and 9, the first gets 7 and the others are left to
        // the numbering below.
        if (first && realTimeTable)
            part->m_tableNumber = old->m_tableNumber;
        first = false;
        doc->ReplacePrimitive(*old, part);
    }
    // Runs after the last exchange, when the list holds all the new parts.
    if (realTimeTable)
        PartTableNumbering::UpdatePartsNewTableNum(*list, 1);
    doc->SetModifiedFlag(true);
    Services().UpdateAllViews();
    doc->RefreshViews();
}
