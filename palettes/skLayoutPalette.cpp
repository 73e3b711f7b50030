/*
 * Shows the pattern files of the current folder and runs the commands on them. FillPictures builds
 * the grid and, in the same order, the list of paths; the other methods find their file through
 * that list, so it is refilled after a pattern is registered, edited or deleted. Placement,
 * registration, editing and deletion each take a BusyGuard first and do nothing when it is
 * refused. A pick loads the pattern in full and hands it to the services, which start its
 * placement.
 */
#include "palettes/skLayoutPalette.h"

#include "palettes/CTitledPicsWnd.h"
#include "palettes/PaletteServices.h"
#include "palettes/PartFileTransfer.h"
#include "palettes/skAttrLayout.h"
#include "palettes/skBitmapButton.h"

#include "document/CCorbelDoc.h"
#include "parts/island/skLayoutMaster.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {
constexpr unsigned kPatternDeleteQuestion = 38411, kPatternDeleteCaption = 38283;
}

skLayoutPalette::skLayoutPalette(IPaletteHost& host) : skThumbnailPalette(host)
{
    m_folderTreeKind = 7;
}

void skLayoutPalette::InitPalette()
{
    m_islandButton = ReplaceWithBitmapButton(kIslandPageButton);
    m_singleButton = ReplaceWithBitmapButton(kSinglePageButton);
    // The island page is the one shown: always pressed.
    if (m_islandButton) {
        // One bitmap serves for the states, so the button looks the same whatever the mouse does,
        // and its click handler is empty because this page is already open.
        m_islandButton->LoadBitmapSet(693, 693, 0, 693, 693);
        MapNotify(kIslandPageButton, platform::ui::Notify::Clicked, [] {});
    }
    if (m_singleButton) {
        m_singleButton->LoadBitmapSet(686, 689, 0, 688, 687);
        MapNotify(kSinglePageButton, platform::ui::Notify::Clicked,
                  [] { PaletteServices::Get().ChangeLayer(kSinglePartsLayer); });
    }
    skThumbnailPalette::InitPalette();
}

CTitledPicsWnd* skLayoutPalette::NewGrid()
{
    return new CTitledPicsWndLayout(this);
}

void skLayoutPalette::ConfigureGrid(CTitledPicsWnd& grid)
{
    // Pattern previews fill cells of 94 by 114 pixels with their titles.
    grid.m_pictureWidth = grid.m_cellWidth = 94;
    // The title band comes out of the cell's 114 pixels: a band of 20 would leave a picture 94
    // high.
    grid.m_pictureHeight = 114 - m_textBand;
    grid.m_cellHeight = 114;
    grid.m_relayoutOnSize = false;
}

void skLayoutPalette::RedrawPalette()
{
    update();
    for (skBitmapButton* button : {m_islandButton, m_singleButton})
        if (button)
            button->update();
}

void skLayoutPalette::LayoutControls()
{
    if (m_islandButton)
        m_islandButton->setGeometry(10, 51, 112, 32);
    if (m_singleButton)
        m_singleButton->setGeometry(127, 51, 112, 32);
    const QWidget* header = GetDlgItem(kHeaderBitmap);
    const int width = (header ? header->width() : 249) - 22;
    // The grid starts at 88 and ends 5 pixels above the bottom: a height of 500 gives 407, and a
    // palette lower than 93 gives 0 instead of a negative height.
    if (m_grid)
        m_grid->setGeometry(11, 88, width, std::max(0, height() - 5 - 88));
}

void skLayoutPalette::FillPictures()
{
    if (!m_grid || !GetDocument())
        return;
    // Override cursors stack in Qt, so this one needs its restoreOverrideCursor at the end, just
    // as the main window has to be enabled again. A return added in between would leave the
    // program waiting and locked.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Services().EnableMainWindow(false);
    BeginFill();
    const QString path = GetCurrentFolderPath();
    const QDir folder(path);
    // A QDir made from an empty path means the working directory, so without this test a missing
    // folder would list whatever patterns lie there.
    const QStringList files = path.isEmpty() ? QStringList()
                                             : folder.entryList({QStringLiteral("*.QFL")}, QDir::Files,
                                                                QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files) {
        const QString file = folder.filePath(name);
        skLayoutMaster preview;
        const bool read = skLayoutMaster::LoadFile(preview, file, true) >= 0;
        const QImage picture = read ? preview.GetPreviewImage() : QImage();
        // A pattern goes by the name it was registered under; its file name is made up at registration.
        const QString title = read && !preview.GetName().isEmpty() ? preview.GetName() : QFileInfo(name).completeBaseName();
        // A file that cannot be read is still listed, without a picture and under its file name,
        // so it can be selected and deleted.
        m_grid->AddItem(title, unsigned(-1), file, picture.isNull() ? nullptr : &picture);
        m_itemPaths << file;
    }
    EndFill(!files.isEmpty());
    Services().EnableMainWindow(true);
    QApplication::restoreOverrideCursor();
}

QString skLayoutPalette::SelectedPatternFile() const
{
    const QString file = GetSelectedPath();
    // Checks the disk again, since the file may have gone after the grid was filled. An empty
    // result makes the callers stop without a message.
    return !file.isEmpty() && GetDocument() && QFileInfo::exists(file) ? file : QString();
}

void skLayoutPalette::OnPick(bool drag)
{
    BusyGuard guard(*this);
    const QString file = guard ? SelectedPatternFile() : QString();
    if (file.isEmpty())
        return;
    auto master = std::make_unique<skLayoutMaster>();
    if (skLayoutMaster::LoadFile(*master, file, false) < 0)
        return;
    // Ownership of the loaded pattern passes to the services, so master is empty after this call.
    Services().StartLayoutInput(std::move(master), drag);
}

std::unique_ptr<QMenu> skLayoutPalette::BuildContextMenu()
{
    std::unique_ptr<QMenu> menu = platform::ui::detachMenu(platform::ui::loadPopupMenu(kMenu, 0, this));
    if (!menu)
        return nullptr;
    // Registering needs no selected pattern and stays enabled; editing and deleting would have no
    // file to work on.
    const bool selected = !GetSelectedPath().isEmpty();
    for (const auto& [id, enabled] : {std::pair{kRegister, true}, std::pair{kEdit, selected}, std::pair{kDelete, selected}})
        if (QAction* action = platform::ui::findCommand(menu.get(), id))
            action->setEnabled(enabled);
    return menu;
}

void skLayoutPalette::OnPartCommand(unsigned id)
{
    if (id == kRegister)
        RegisterPattern();
    else if (id == kEdit)
        EditPattern();
    else if (id == kDelete)
        DeletePattern();
}

void skLayoutPalette::RegisterPattern()
{
    BusyGuard guard(*this);
    if (!guard || !GetDocument())
        return;
    skAttrLayout dialog(Services().GetMainWindow());
    skLayoutMaster master;
    QString fileName;
    // A negative result ends here, with neither a refill nor a change of layer.
    if (RegisterIslandPattern(fileName, master, GetCurrentFolderPath(), true, dialog) < 0)
        return;
    FillPictures();
    if (GetDocument()->GetCurrentLayer() == kSinglePartsLayer)
        Services().ChangeLayer(kIslandPatternLayer);
}

void skLayoutPalette::EditPattern()
{
    BusyGuard guard(*this);
    const QString file = guard ? SelectedPatternFile() : QString();
    if (file.isEmpty())
        return;
    Services().SetSelectMode();
    skAttrLayout dialog(Services().GetMainWindow());
    skLayoutMaster master;
    if (master.EditAndSave(file, dialog) != 0)
        return;
    FillPictures();
    // The refill rebuilt the grid, so the edited pattern is looked up by its path and selected
    // again. The index found in m_itemPaths is also the grid's index, and case is ignored in the
    // comparison.
    for (int i = 0; i < m_itemPaths.size(); ++i)
        if (m_itemPaths[i].compare(file, Qt::CaseInsensitive) == 0) {
            m_grid->SetSelection(i);
            m_grid->EnsureVisible(i);
            break;
        }
}

void skLayoutPalette::DeletePattern()
{
    BusyGuard guard(*this);
    const QString file = guard ? SelectedPatternFile() : QString();
    if (file.isEmpty())
        return;
    Services().SetSelectMode();
    const int answer = platform::ui::ShowMessageBox(
        this, platform::ui::LoadString(kPatternDeleteQuestion), platform::ui::LoadString(kPatternDeleteCaption),
        platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION | platform::ui::MB_DEFBUTTON2);
    if (answer != platform::ui::IDYES)
        return;
    DeletePartFile(file, this);
    FillPictures();
}
