/*
 * Turns a layer's folder on disk into cascading folder lists and a grid of part thumbnails, and
 * turns clicks on the grid into part placing. The selected index of each list is kept in
 * m_folderIndex, and m_folderDepth says how many of them count; together they give the folder
 * whose files fill the grid. Item i of the grid belongs to entry i of m_itemPaths, so both are
 * cleared and filled together, between BeginFill and EndFill. Saved search results reach the same
 * grid through an extra entry at the end of the first list. InitPalette must read the picture
 * sizes before it creates the grid, and fill the lists before it adds the search entry.
 */
#include "palettes/skThumbnailPalette.h"

#include "palettes/CTitledPicsWnd.h"
#include "palettes/PaletteHost.h"
#include "palettes/PaletteServices.h"
#include "palettes/PaletteText.h"
#include "palettes/skBitmapButton.h"

#include "document/CCorbelDoc.h"
#include "core/plugin/CustomEvents.h"
#include "parts/folders/skFolder.h"
#include "parts/master/skPartMaster.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/text/CodePage.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/Strings.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QResizeEvent>

#include <algorithm>

namespace {

constexpr unsigned kSearchEntryFormat = 36306;  // "%s：%s"
constexpr int kFolderListItemHeight = 17;

IPaletteServices& ServicesOf()
{
    return PaletteServices::Get();
}

} // namespace

// --- busy guard ---

skThumbnailPalette::BusyGuard::BusyGuard(skThumbnailPalette& palette) : m_palette(palette)
{
    // A guard that could not enter leaves everything as it is, and its owner has to test it and
    // give up. The destructor then does nothing either, so a nested guard cannot enable the main
    // window or clear m_busy while the outer operation still runs.
    if (ServicesOf().IsSceneRebuilding() || palette.m_busy)
        return;
    m_entered = true;
    palette.m_busy = 1;
    ServicesOf().EnableMainWindow(false);
}

skThumbnailPalette::BusyGuard::~BusyGuard()
{
    if (!m_entered)
        return;
    ServicesOf().EnableMainWindow(true);
    m_palette.m_busy = 0;
}

// --- set-up ---

skThumbnailPalette::skThumbnailPalette(IPaletteHost& host) : skPaletteBase(host) {}

skThumbnailPalette::~skThumbnailPalette() { ForgetFolderTree(); }

void skThumbnailPalette::ForgetFolderTree()
{
    // FreeFolderTree needs the root alive, so it runs before the reset. A root pointer obtained
    // from GetFolderTree earlier is invalid afterwards.
    if (m_tree)
        FreeFolderTree(m_tree.get());
    m_tree.reset();
    m_treeBuilt = false;
}

IPaletteServices& skThumbnailPalette::Services() const
{
    return ServicesOf();
}

CCorbelDoc* skThumbnailPalette::GetDocument() const
{
    return Services().GetDocument();
}

skFolder* skThumbnailPalette::GetFolderTree()
{
    if (!m_treeBuilt) {
        // Set before the folder is looked up, so a missing folder is remembered as well: later
        // calls return null without asking the disk again until ForgetFolderTree clears the flag.
        m_treeBuilt = true;
        const int layer = FolderTreeLayer();
        const QString folder = layer >= 0 ? Services().GetLayerFolder(layer) : QString();
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            m_tree = std::make_unique<skFolder>();
            BuildPartsFolderTree(m_tree.get(), platform::paths::toStoredPath(QFileInfo(folder).absoluteFilePath()),
                                 windowTitle());
        }
    }
    return m_tree.get();
}

void skThumbnailPalette::CreateGrid()
{
    // A second set-up keeps the existing grid, along with the sizes it was created with.
    if (m_grid)
        return;
    QWidget* placeholder = GetDlgItem(kGridPlaceholder);
    const QRect rect = placeholder ? placeholder->geometry() : QRect(11, 155, 227, 300);
    if (placeholder)
        placeholder->hide();
    m_grid = NewGrid();
    m_grid->m_pictureWidth = m_pictureWidth;
    m_grid->m_pictureHeight = m_pictureHeight;
    m_grid->m_titleMode = m_titleMode;
    m_grid->m_sizeFormat = platform::ui::LoadString(SizeTextFormat());
    m_grid->Create(rect, this, kGridControl);
    m_grid->m_ownsPictures = true;
    m_grid->m_cellWidth = m_pictureWidth;
    m_grid->m_cellHeight = m_pictureHeight + m_textBand;
    // A size of -1 marks a cell dimension that is not fixed. With the default sizes a cell is 64
    // wide and 40 + 42 = 82 high, so the flag stays off.
    m_grid->m_relayoutOnSize = m_grid->m_cellWidth == -1 || m_grid->m_cellHeight == -1;
    m_grid->m_acceptsDrops = true;
    ConfigureGrid(*m_grid);
    connect(m_grid, &CTitledPicsWnd::notify, this, &skThumbnailPalette::OnGridNotify);
    // Queued, so the repaint is requested from the event loop after the grid's own paint has
    // finished, not from inside it.
    connect(m_grid, &CTitledPicsWnd::firstPainted, this, &skPaletteBase::RequestRepaint, Qt::QueuedConnection);
}

CTitledPicsWnd* skThumbnailPalette::NewGrid()
{
    return new CTitledPicsWnd(this);
}

void skThumbnailPalette::InitPalette()
{
    m_pictureWidth = 64;
    m_pictureHeight = 40;
    m_textBand = 42;
    m_titleMode = 0;
    // The customizer gets the default sizes in the record and may overwrite them. They are read
    // back unconditionally, so values it leaves alone come back unchanged. This has to happen
    // before CreateGrid, which copies the four members into the grid.
    if (ICustomEventSink* sink = m_host.GetCustomizer()) {
        tagCUSTOMEVENT record;
        record.Window = std::uint64_t(winId());
        record.Param7 = m_layerNumber;
        record.Param1 = m_pictureWidth;
        record.Param2 = m_pictureHeight;
        record.Param3 = m_textBand;
        record.Param4 = m_titleMode;
        sink->RaiseEvent(record, kThumbnailSizeEvent);
        m_pictureWidth = record.Param1;
        m_pictureHeight = record.Param2;
        m_textBand = record.Param3;
        m_titleMode = record.Param4;
    }
    CreateGrid();

    std::fill(std::begin(m_folderIndex), std::end(m_folderIndex), 0);
    m_folderDepth = 3;
    FillFolderCombos();
    for (unsigned id : {kFolderList1, kFolderList2, kFolderList3})
        if (auto* list = qobject_cast<QComboBox*>(GetDlgItem(id))) {
            const int level = int(id - kFolderList1);
            connect(list, qOverload<int>(&QComboBox::activated), this, [this, level] { OnFolderLevelChanged(level); });
            // A closed list gives the keyboard back to the main window.
            if (auto* combo = qobject_cast<platform::ui::ComboBox*>(list))
                connect(combo, &platform::ui::ComboBox::closeUp, this, [this] { m_host.FocusMainWindow(); });
        }

    if (!m_searchButton && (m_searchButton = ReplaceWithBitmapButton(kSearchButton))) {
        m_searchButton->LoadBitmapSet(698, 701, 0, 777, 699);
        MapNotify(kSearchButton, platform::ui::Notify::Clicked, [this] { OnSearchButton(); });
    }

    // Must follow the filling of the lists: that clears the first list, and the search entry has
    // to stand behind the tree's own folders.
    if (GetDocument())
        ReadSearchFile();

    if (!ShowsCatalogue()) {
        for (unsigned id : {kFolderList1, kFolderList2, kFolderList3, kSearchButton})
            if (QWidget* control = GetDlgItem(id))
                control->hide();
        if (m_grid)
            m_grid->hide();
    }
    LayoutControls();
    InitPaletteBase(this, windowTitle());
    // With a document open the grid shows the current folder at once.
    if (GetDocument())
        RefillAfterChange();
}

void skThumbnailPalette::showEvent(QShowEvent* event)
{
    skPaletteBase::showEvent(event);
    // BeginFill sets m_filled, whichever route led there. A palette set up without a document is
    // therefore filled here, and showing it again later does not read the folder a second time.
    if (!m_filled && m_grid && GetDocument())
        RefillAfterChange();
}

QString skThumbnailPalette::OfferText(const QString& text, int key) const
{
    ICustomEventSink* sink = m_host.GetCustomizer();
    if (!sink)
        return text;
    // The text travels in Text1 and is read back from there, so the offered text survives when no
    // plug-in writes a new one. Param7 carries the key by which a plug-in recognises the string.
    tagCUSTOMEVENT record;
    record.Param7 = key;
    CustomEvent::SetText(record.Text1, text);
    sink->RaiseEvent(record, kGetResourceStringEvent);
    return CustomEvent::GetText(record.Text1);
}

CTitleWnd* skThumbnailPalette::MakeCaption(unsigned ltext, unsigned string, int key, int style, int height,
                                           QPoint moveTo)
{
    QWidget* text = GetDlgItem(ltext);
    if (!text)
        return nullptr;
    // A negative x in moveTo keeps the position from the template. Otherwise the hidden text is
    // moved first, so that the strip takes over the new place with the old size.
    if (moveTo.x() >= 0)
        text->move(moveTo);
    const QRect rect = text->geometry();
    text->hide();
    auto* caption = new CTitleWnd(this, style, height);
    caption->setGeometry(rect);
    caption->setProperty("controlId", kTitleControlId);
    caption->setText(OfferText(platform::ui::LoadString(string), key));
    caption->show();
    return caption;
}

skBitmapButton* skThumbnailPalette::ReplaceWithBitmapButton(unsigned id)
{
    QWidget* old = GetDlgItem(id);
    if (!old)
        return nullptr;
    auto* button = new skBitmapButton(this);
    // The caption is taken over before the swap, while the old control is still certain to exist.
    // If the swap fails, the new button is deleted and the caller gets null, so callers must test
    // the result.
    button->setText(old->property("text").toString());
    if (!ReplaceDlgItem(id, button)) {
        delete button;
        return nullptr;
    }
    return button;
}

void skThumbnailPalette::ReadSearchFile()
{
    skFolder* tree = GetFolderTree();
    if (!tree)
        return;
    const QString folder = platform::paths::toFileSystemPath(tree->GetPath() + QStringLiteral("\\SEARCH"));
    if (!QFileInfo(folder).isDir())
        return;
    QFile file(QDir(folder).filePath(QStringLiteral("SEARCH.TXT")));
    // A missing file is created empty. Reading it then yields a single empty piece, the loop ends
    // with read still 0, and no search entry is added.
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_searchResults.clear();
    const QList<QByteArray> lines = file.readAll().split('\n');
    int read = 0;
    for (const QByteArray& raw : lines) {
        const QString line = platform::text::fromAnsi(QByteArray(raw).replace('\r', ""));
        // Splitting after a final line break leaves an empty last piece, which is not a line. A
        // file with a keyword, a count and one path gives four pieces, and reading stops at the
        // fourth with read = 3. Empty lines further up are counted but add no result.
        if (raw.isEmpty() && read >= int(lines.size()) - 1)
            break;
        if (read == 0)
            m_lastKeyword = line;
        else if (read >= 2 && !line.isEmpty()) {
            // A result that points outside the tree (a damaged or foreign file) is dropped: the
            // part commands would act on it.
            const QString path = platform::paths::toFileSystemPath(line);
            if (IsInsideTree(path))
                m_searchResults << path;
        }
        ++read;
    }
    if (read == 0)
        return;
    // The old entry goes first, so reading the file again replaces it instead of adding a second
    // one.
    RemoveSearchEntry();
    if (auto* list = GetFolderList(0))
        list->addItem(SearchEntryText());
}

QString skThumbnailPalette::SearchEntryText() const
{
    return FormatTableString(kSearchEntryFormat, {platform::ui::LoadString(kSearchResultsString), m_lastKeyword});
}

bool skThumbnailPalette::ShowsCatalogue() const
{
    return Services().GetLayerValue(m_layerNumber) != 0;
}

// --- folder lists ---

QComboBox* skThumbnailPalette::GetFolderList(int level) const
{
    return level >= 0 && level < 3 ? qobject_cast<QComboBox*>(GetDlgItem(kFolderList1 + unsigned(level))) : nullptr;
}

void skThumbnailPalette::FillFolderCombos()
{
    FillCombosFrom(0, nullptr);
}

// Rebuilds the lists from `firstLevel` on; the levels above keep their selection. With the
// texts the lists showed before, each rebuilt list selects the child of the same caption.
void skThumbnailPalette::FillCombosFrom(int firstLevel, const QString* previousTexts)
{
    // node is the folder whose children belong in the list of the current level, and each pass
    // moves it down to the selected child. m_folderDepth counts the levels where a child was
    // found, which is how far GetCurrentFolderPath descends later.
    skFolder* node = GetFolderTree();
    m_folderDepth = 0;
    bool disabled = node == nullptr;
    for (int level = 0; level < 3; ++level) {
        QComboBox* list = GetFolderList(level);
        if (level < firstLevel) {
            skFolder* child = node ? node->firstChild : nullptr;
            for (int i = 0; child && i < m_folderIndex[level]; ++i)
                child = child->next;
            // The index can lie past the tree's children when the search entry is chosen: with
            // four folders that entry has index 4 and the walk runs off the end. The lists below
            // are then emptied and disabled.
            if (!child) {
                disabled = true;
                node = nullptr;
                continue;
            }
            node = child;
            ++m_folderDepth;
            continue;
        }
        if (list) {
            // Clearing and refilling change the current index; the blocker keeps the list from
            // signalling these as choices.
            const QSignalBlocker block(list);
            list->clear();
        }
        const int count = node ? node->CountChildren() : 0;
        if (disabled || count == 0) {
            disabled = true;
            if (list)
                list->setEnabled(false);
            continue;
        }
        // Keeps the user's choice across a change of parent. If list 2 showed "Tables" and the new
        // parent holds "Chairs" and "Tables", index 1 is selected; without such a caption it is 0.
        // The first match counts when captions repeat.
        if (previousTexts) {
            int found = 0, i = 0;
            for (skFolder* child = node->firstChild; child; child = child->next, ++i)
                if (child->GetCaption() == previousTexts[level]) {
                    found = i;
                    break;
                }
            m_folderIndex[level] = found;
        }
        // An index left from a longer list falls back to the last child, for example 5 becomes 2
        // with three children. count is at least 1 here, so the range is valid.
        m_folderIndex[level] = std::clamp(m_folderIndex[level], 0, count - 1);
        skFolder* selected = nullptr;
        int i = 0;
        for (skFolder* child = node->firstChild; child; child = child->next, ++i) {
            if (list) {
                const QSignalBlocker block(list);
                list->addItem(child->GetCaption());
            }
            if (i == m_folderIndex[level])
                selected = child;
        }
        if (list) {
            const QSignalBlocker block(list);
            list->setCurrentIndex(m_folderIndex[level]);
            // A single child leaves nothing to choose, so its list is disabled, yet the child
            // stays selected and counts towards the depth.
            list->setEnabled(count > 1);
        }
        node = selected;
        ++m_folderDepth;
    }
}

bool skThumbnailPalette::IsSearchListShown() const
{
    const QComboBox* list = GetFolderList(0);
    // The test uses contains because the entry also carries the keyword. A folder of the tree with
    // the same caption counts as the search list too.
    return list && list->currentText().contains(platform::ui::LoadString(kSearchResultsString));
}

void skThumbnailPalette::OnFolderLevelChanged(int level)
{
    // The texts have to be saved before FillCombosFrom clears the lower lists, as it looks for the
    // same captions among the new children.
    QString texts[3];
    for (int i = 0; i < 3; ++i)
        if (QComboBox* list = GetFolderList(i))
            texts[i] = list->currentText();
    QComboBox* list = GetFolderList(level);
    if (!list || list->currentIndex() < 0)
        return;
    m_folderIndex[level] = list->currentIndex();
    if (level < 2)
        FillCombosFrom(level + 1, texts);
    if (level == 0 && IsSearchListShown())
        ShowSearchResults();
    else
        FillPictures();
}

void skThumbnailPalette::SelectFavoriteFolder()
{
    QComboBox* list = GetFolderList(0);
    skFolder* tree = GetFolderTree();
    if (!list || !tree)
        return;
    // The first list holds the tree's first-level folders in order; the favourites are the
    // folder named FAVORITE, whatever its caption.
    int index = 0;
    for (skFolder* child = tree->firstChild; child; child = child->next, ++index)
        if (child->GetName() == QLatin1String("FAVORITE")) {
            if (index < list->count() && list->currentIndex() != index) {
                list->setCurrentIndex(index);
                // Setting the index from code does not emit activated, so the handler is called
                // directly to rebuild the lower lists and the grid.
                OnFolderLevelChanged(0);
            }
            return;
        }
}

void skThumbnailPalette::RemoveSearchEntry()
{
    QComboBox* list = GetFolderList(0);
    if (!list)
        return;
    const QString search = platform::ui::LoadString(kSearchResultsString);
    // The tree's own folders come first; the search folder among them has the same caption.
    const skFolder* tree = GetFolderTree();
    // The search starts behind the tree's folders: with four of them at index 4, so a real folder
    // is not removed from the list.
    for (int i = tree ? tree->CountChildren() : 0; i < list->count(); ++i)
        if (list->itemText(i).startsWith(search)) {
            list->removeItem(i);
            return;
        }
}

bool skThumbnailPalette::IsFolderComboVisible() const
{
    const QComboBox* list = GetFolderList(0);
    // isHidden reports whether the list itself was hidden, so the answer stays true while just the
    // palette around it is not on screen.
    return list && !list->isHidden();
}

QString skThumbnailPalette::GetCurrentFolderPath()
{
    skFolder* node = GetFolderTree();
    if (!node)
        return {};
    // The path starts with the root's name and gains one folder name per level counted in
    // m_folderDepth. With depth 0, as when the search entry is chosen, the result is the root
    // folder itself.
    QString path = node->GetName();
    for (int level = 0; level < m_folderDepth && node; ++level) {
        skFolder* child = node->firstChild;
        for (int i = 0; child && i < m_folderIndex[level]; ++i)
            child = child->next;
        if (!child)
            break;
        path += QLatin1Char('\\') + child->GetName();
        node = child;
    }
    return platform::paths::toFileSystemPath(path);
}

// --- filling the grid ---

void skThumbnailPalette::BeginFill()
{
    // Each BeginFill needs its EndFill: override cursors are stacked and the main window stays
    // disabled until EndFill restores both. Callers must have checked m_grid, which is used here
    // without a test.
    m_filled = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Services().EnableMainWindow(false);
    if (m_grid->GetSelection() != -1)
        m_grid->SetSelection(-1);
    m_grid->RemoveAll();
    m_itemPaths.clear();
}

void skThumbnailPalette::EndFill(bool added)
{
    if (added && m_grid->GetSelection() != -1)
        m_grid->SetSelection(-1);
    m_grid->m_firstPaintPending = true;
    m_grid->RecalcLayout();
    m_grid->viewport()->update();
    Services().EnableMainWindow(true);
    QApplication::restoreOverrideCursor();
}

void skThumbnailPalette::FillPictures()
{
    // Leaving before BeginFill keeps m_filled false, so a later showEvent can still fill the grid
    // once a document is open.
    if (!m_grid || !GetDocument())
        return;
    BeginFill();
    const QDir folder(GetCurrentFolderPath());
    QStringList files = folder.path().isEmpty() ? QStringList()
                                                : folder.entryList({QStringLiteral("*.m3d")}, QDir::Files,
                                                                   QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files) {
        const QString path = folder.filePath(name);
        // The title loses just the last suffix: "sofa.v2.m3d" is shown as "sofa.v2". The full path
        // is kept beside it under the same index.
        m_grid->AddItem(QFileInfo(name).completeBaseName(), unsigned(-1), path, nullptr);
        m_itemPaths << path;
    }
    EndFill(!files.isEmpty());
}

void skThumbnailPalette::ShowSearchResults()
{
    if (!m_grid || !GetDocument())
        return;
    BeginFill();
    // Results are listed in their stored order without a look at the disk. A file deleted since
    // then still gets an item, and OnPick turns it down.
    for (const QString& path : m_searchResults) {
        m_grid->AddItem(QFileInfo(path).completeBaseName(), unsigned(-1), path, nullptr);
        m_itemPaths << path;
    }
    EndFill(!m_searchResults.isEmpty());
}

void skThumbnailPalette::Refresh()
{
    if (!m_grid)
        return;
    // The tree is dropped before the lists are filled, so that they show the folders now on disk.
    // The indices go back to 0 because the old ones may point to other folders in the new tree.
    ForgetFolderTree();
    m_placementX = m_placementY = 0.0;
    m_placementKind = m_placementFlag = 0;
    std::fill(std::begin(m_folderIndex), std::end(m_folderIndex), 0);
    m_folderDepth = 3;
    FillFolderCombos();
    if (IsSearchListShown())
        ShowSearchResults();
    else
        FillPictures();
}

bool skThumbnailPalette::SelectByPath(const QString& path)
{
    // Refilling first brings files added a moment ago into m_itemPaths. Without a grid that list
    // stays empty, so the loop below does not reach the use of m_grid.
    if (IsSearchListShown())
        ShowSearchResults();
    else
        FillPictures();
    // Both sides are made absolute and lower case, so "C:/Parts/A.m3d" finds "c:/parts/a.m3d".
    // Links are not resolved.
    const QString wanted = QFileInfo(path).absoluteFilePath().toLower();
    for (int i = 0; i < m_itemPaths.size(); ++i)
        if (QFileInfo(m_itemPaths[i]).absoluteFilePath().toLower() == wanted) {
            m_grid->SetSelection(i);
            m_grid->EnsureVisible(i);
            return true;
        }
    return false;
}

void skThumbnailPalette::RefillAfterChange()
{
    if (IsSearchListShown())
        ShowSearchResults();
    else
        FillPictures();
}

QString skThumbnailPalette::GetSelectedPath() const
{
    const int selection = m_grid ? m_grid->GetSelection() : -1;
    return selection >= 0 && selection < m_itemPaths.size() ? m_itemPaths[selection] : QString();
}

QStringList skThumbnailPalette::ExistingFilesOf(const QString& entryPath) const
{
    return QFileInfo::exists(entryPath) ? QStringList{entryPath} : QStringList{};
}

// --- picks ---

void skThumbnailPalette::OnGridNotify(int code)
{
    switch (code) {
    case CTitledPicsWnd::LeftReleased:
    case CTitledPicsWnd::LeftDragBegun:
        // OnPick has released its busy guard when it returns, so the main window is enabled again
        // before it is given the focus.
        OnPick(code == CTitledPicsWnd::LeftDragBegun);
        // The keys of the placing that follows (Tab turns, Escape ends) belong to the plan.
        m_host.FocusMainWindow();
        break;
    case CTitledPicsWnd::RightReleased:
        if (m_grid && (m_grid->GetSelection() >= 0 || HasMenuWithoutSelection())) {
            std::unique_ptr<QMenu> menu = BuildContextMenu();
            // exec returns null when the menu is closed without a choice. The menu owns its
            // actions, so the command number is read while the menu still lives.
            if (menu)
                if (QAction* chosen = menu->exec(QCursor::pos()))
                    OnPartCommand(platform::ui::commandOf(chosen));
        }
        break;
    case CTitledPicsWnd::DownloadStored:
        OnDownloadStored();
        break;
    default:
        break;
    }
}

bool skThumbnailPalette::PlugInsAllow(const QString& path)
{
    ICustomEventSink* sink = m_host.GetCustomizer();
    if (!sink)
        return true;
    tagCUSTOMEVENT record;
    record.Window = std::uint64_t(winId());
    // Preset to 1, so a plug-in has to set 0 to refuse; one that leaves the record alone allows
    // the file.
    record.Result = 1;
    CustomEvent::SetText(record.Text1, path);
    sink->RaiseEvent(record, kCanLoadPartsEvent);
    return record.Result != 0;
}

void skThumbnailPalette::OnPick(bool drag)
{
    // Held until the method returns, so the main window stays disabled while the part is loaded
    // and handed over.
    BusyGuard guard(*this);
    if (!guard)
        return;
    const QString path = GetSelectedPath();
    // The plug-ins are asked last, and so just about a file that exists and could be placed in an
    // open document.
    if (path.isEmpty() || !GetDocument() || !QFileInfo::exists(path) || !PlugInsAllow(path))
        return;
    auto master = std::make_unique<skPartMaster>(path);
    // The placement values are read from the master before it is moved into StartPartInput;
    // afterwards the pointer is empty.
    PartPlacement placement;
    placement.placementKind = 0;
    placement.placementType = master->PlacementKind;
    placement.drag = drag;
    placement.placementValue = master->PlacementHeight;
    Services().StartPartInput(std::move(master), placement);
    static constexpr int kPropertyWindowLayers[] = {2, 4, 5, 6, 7, 12};
    // The property window follows a click but not a drag, and only on the listed layers: a click
    // on layer 5 opens it, one on layer 3 does not.
    if (!drag && Services().ShowsPropertyWindow()
        && std::find(std::begin(kPropertyWindowLayers), std::end(kPropertyWindowLayers), m_layerNumber)
               != std::end(kPropertyWindowLayers)) {
        m_propertyWindowShown = true;
        const QPoint at = PropertyWindowPoint();
        Services().ShowPropertyWindow(path, at.x(), at.y());
    }
}

QPoint skThumbnailPalette::PropertyWindowPoint() const
{
    // Below the palette's right edge, clear of the room where the picked part goes.
    const QRect frame(mapToGlobal(QPoint(0, 0)), size());
    // QRect counts its last pixel, so a palette at (100, 200) sized 249 by 600 has right 348 and
    // bottom 799, which gives the point (348, 779).
    return {frame.right(), frame.bottom() - 20};
}

void skThumbnailPalette::HidePropertyWindow()
{
    // The flag limits this to a window this palette has shown, so a resize does not close one
    // opened from elsewhere.
    if (!m_propertyWindowShown)
        return;
    Services().HidePropertyWindow();
    m_propertyWindowShown = false;
}

// --- layout ---

void skThumbnailPalette::PlaceFolderControls(int x, int y0, int step, int width, int dropHeight, int searchY,
                                             int gridY)
{
    // The lists stand step pixels apart: y0 = 50 and step = 25 give 50, 75 and 100. dropHeight is
    // in pixels and becomes a number of rows, so 300 / 17 gives 17, and at least one row stays
    // visible.
    for (int level = 0; level < 3; ++level)
        if (QComboBox* list = GetFolderList(level)) {
            list->setGeometry(x, y0 + level * step, width, list->sizeHint().height());
            list->setMaxVisibleItems(std::max(1, dropHeight / std::max(1, kFolderListItemHeight)));
        }
    if (QWidget* search = GetDlgItem(kSearchButton))
        search->setGeometry(x, searchY, 68, 26);
    // The grid takes the remaining height less a margin of 5: a palette 600 high with gridY 155
    // leaves 440. One too short for that gives 0 instead of a negative height.
    if (m_grid)
        m_grid->setGeometry(x, gridY, width, std::max(0, height() - 5 - gridY));
}

void skThumbnailPalette::LayoutControls()
{
    const QWidget* background = GetDlgItem(kBackgroundPicture);
    // Without the background picture a width of 249 is assumed, which gives 249 - 22 = 227, the
    // same width as CreateGrid's fallback.
    const QRect r = background ? background->geometry() : QRect(0, 0, 249, 0);
    PlaceFolderControls(11, 50, 25, r.width() - 22, r.height() + 300, 125, 155);
}

void skThumbnailPalette::resizeEvent(QResizeEvent* event)
{
    skPaletteBase::resizeEvent(event);
    // The property window was placed from the palette's old lower right corner, so it is closed
    // rather than left at a stale position.
    HidePropertyWindow();
    LayoutControls();
    update();
}
