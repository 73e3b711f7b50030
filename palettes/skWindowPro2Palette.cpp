/*
 * Lists door and window model files as thumbnails and turns a pick into door input, a replacement,
 * a property edit or an export. Items are known by their entry path: FindPartner makes it from a
 * file on disk, folding a left and a right file into one path with "?", and LeftPath, RightPath
 * and BasePath turn it back into file names. Both fill methods append one path to m_itemPaths per
 * picture, in the order of the pictures, and the two must stay in step. Picking and exporting
 * check that the right-hand file still exists before they act.
 */
#include "palettes/skWindowPro2Palette.h"

#include "palettes/CTitledPicsWnd.h"
#include "palettes/FittingFileEditing.h"
#include "palettes/PaletteServices.h"

#include "document/CCorbelDoc.h"
#include "elements/door/skDoor.h"
#include "elements/door/skDoorMaster.h"
#include "platform/ui/CommandAction.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

// The path with the file title's last character replaced by `letter` (the extension upper-cased).
QString WithHand(const QString& path, QChar letter)
{
    // For "D01L.m3d" and 'R' this gives "D01R.M3D". Upper-casing the extension makes both files of
    // a pair lead to the same "?" path, however each extension is written. The title must not be
    // empty; FindPartner has ruled that out through HandOf.
    const QFileInfo info(path);
    const QString title = info.completeBaseName();
    return info.dir().filePath(title.left(title.size() - 1) + letter + QLatin1Char('.') + info.suffix().toUpper());
}

// The commands of the full menu that do not apply to doors and windows.
constexpr unsigned kNotForDoors[] = {33156, 33236, 33143, 33250, 33251, 33149};

} // namespace

skWindowPro2Palette::skWindowPro2Palette(IPaletteHost& host) : skThumbnailPalette(host)
{
    m_folderTreeKind = 0;
}

skWindowPro2Palette::Hand skWindowPro2Palette::HandOf(const QString& title)
{
    if (title.isEmpty())
        return HandNone;
    switch (title.back().unicode()) {
    case 'L':
    case 'l':
        return HandLeft;
    case 'R':
    case 'r':
        return HandRight;
    case '?':
        return HandPair;
    default:
        return HandNone;
    }
}

int skWindowPro2Palette::FindPartner(const QString& path, QString& pairPath)
{
    // Set before the tests, so that each early return leaves the file's own path as a usable
    // entry.
    pairPath = path;
    const QString title = QFileInfo(path).completeBaseName();
    const Hand hand = HandOf(title);
    if (hand == HandNone)
        return 0;
    const QString partner = WithHand(path, hand == HandLeft ? QLatin1Char('R') : QLatin1Char('L'));
    if (!QFileInfo::exists(partner))
        return 0;
    // Either file gives the same entry: "D01L.m3d" and "D01R.m3d" both become "D01?.M3D", which
    // lets FillPictures recognise the second one.
    pairPath = WithHand(path, QLatin1Char('?'));
    return hand == HandLeft ? 2 : 1;
}

QString skWindowPro2Palette::LeftPath(const QString& entry)
{
    // Relies on "?" standing only for the hand letter, as each one in the path is replaced.
    return QString(entry).replace(QLatin1Char('?'), QLatin1Char('L'));
}

QString skWindowPro2Palette::RightPath(const QString& entry)
{
    return QString(entry).replace(QLatin1Char('?'), QLatin1Char('R'));
}

QString skWindowPro2Palette::BasePath(const QString& entry)
{
    // "D01?.M3D" becomes "D01.M3D", a model name that need not exist as a file; skDoorMaster gets
    // it together with the pair flag.
    return QString(entry).remove(QLatin1Char('?'));
}

QString skWindowPro2Palette::SearchEntryOf(const QString& file) const
{
    QString pairPath;
    FindPartner(file, pairPath);
    return pairPath;
}

QStringList skWindowPro2Palette::ExistingFilesOf(const QString& entryPath) const
{
    QStringList files;
    // The left file comes first, which EditProperties relies on. A plain entry gives the same path
    // twice, and the contains test keeps it to one.
    for (const QString& file : {LeftPath(entryPath), RightPath(entryPath)})
        if (QFileInfo::exists(file) && !files.contains(file))
            files << file;
    return files;
}

void skWindowPro2Palette::FillPictures()
{
    if (!m_grid || !GetDocument())
        return;
    BeginFill();
    const QDir folder(GetCurrentFolderPath());
    const QStringList files = folder.entryList({QStringLiteral("*.m3d")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files) {
        const QString path = folder.filePath(name);
        QString pairPath;
        const bool pair = FindPartner(path, pairPath) != 0;
        // The second file of a pair comes to an entry already listed by the first, so the pair
        // shows once.
        if (pair && m_itemPaths.contains(pairPath))
            continue;
        // A pair loses its "?" from the title. A plain file is cut at its first dot, so "A.B.m3d"
        // shows as "A".
        const QString title = pair ? QFileInfo(pairPath).completeBaseName().chopped(1) : name.section(QLatin1Char('.'), 0, 0);
        m_grid->AddItem(title, unsigned(-1), pair ? LeftPath(pairPath) : path, nullptr);
        m_itemPaths << (pair ? pairPath : path);
    }
    EndFill(!m_itemPaths.isEmpty());
}

void skWindowPro2Palette::ShowSearchResults()
{
    if (!m_grid || !GetDocument())
        return;
    BeginFill();
    for (const QString& stored : m_searchResults) {
        // Results are already in entry form, as SearchEntryOf makes them, so no partner test on
        // disk is needed here.
        const bool pair = IsPairPath(stored);
        QString title = QFileInfo(stored).completeBaseName();
        if (pair)
            title.chop(1);
        m_grid->AddItem(title, unsigned(-1), pair ? LeftPath(stored) : stored, nullptr);
        m_itemPaths << stored;
    }
    EndFill(!m_searchResults.isEmpty());
}

void skWindowPro2Palette::OnPick(bool drag)
{
    BusyGuard guard(*this);
    if (!guard)
        return;
    const QString entry = GetSelectedPath();
    // For a plain entry RightPath is the entry itself, so this one test covers single files and
    // pairs.
    if (entry.isEmpty() || !GetDocument() || !QFileInfo::exists(RightPath(entry)))
        return;
    auto master = std::make_unique<skDoorMaster>(BasePath(entry), IsPairPath(entry), true);
    PaletteServices::Get().StartDoorInput(std::move(master), drag);
    // The property window opens for a click only; a drag goes straight to the door input.
    if (!drag && PaletteServices::Get().ShowsPropertyWindow()) {
        m_propertyWindowShown = true;
        const QPoint at = PropertyWindowPoint();
        // The window describes the file the status bar describes: the left hand of a pair.
        PaletteServices::Get().ShowPropertyWindow(LeftPath(entry), at.x(), at.y());
    }
}

std::unique_ptr<QMenu> skWindowPro2Palette::BuildContextMenu()
{
    std::unique_ptr<QMenu> menu = skThumbnailPalette::BuildContextMenu();
    if (!menu)
        return menu;
    for (unsigned id : kNotForDoors)
        if (QAction* action = platform::ui::findCommand(menu.get(), id))
            action->setEnabled(false);
    // Replacement takes doors and windows, not parts.
    if (QAction* replace = platform::ui::findCommand(menu.get(), 33153)) {
        // Needs a selection in which each live object is a door. The count matters: with nothing
        // selected FindFirst finds no misfit, and the command would be enabled.
        bool onlyDoors = false;
        if (CCorbelDoc* doc = GetDocument(); doc && doc->GetPrimitiveList()) {
            const skPrimitiveList& list = *doc->GetPrimitiveList();
            onlyDoors = list.CountSelected() > 0 && !list.FindFirst([&](skPrimitive* object) {
                return list.IsLive(object) && object->IsSelected() && !dynamic_cast<skDoor*>(object);
            });
        }
        replace->setEnabled(onlyDoors);
    }
    return menu;
}

bool skWindowPro2Palette::EditProperties(const QString& entry, const QStringList& files)
{
    // The left file leads: without it there is nothing to register.
    if (files.isEmpty() || files.first() != LeftPath(entry))
        return false;
    return EditFittingFileProperties(files, this).written > 0;
}

void skWindowPro2Palette::ReplaceSelected(const QString& entry)
{
    CCorbelDoc* doc = GetDocument();
    skPrimitiveList* list = doc ? doc->GetPrimitiveList() : nullptr;
    const bool pair = IsPairPath(entry);
    // A pair is replaced only when both hands are on disk, since the new entry is made for both.
    if (!list || (pair && ExistingFilesOf(entry).size() != 2))
        return;
    // An equal entry already in the document is used instead of a second one.
    skDoorMaster* kept = nullptr;
    // From here on only the returned index and `kept` are used, never the new object, because an
    // equal entry may have taken its place.
    const int index = DoorServices::AddDoorMaster(doc->GetDoorMasters(), new skDoorMaster(BasePath(entry), pair, true),
                                                  &kept);
    list->NextStep();
    std::vector<skDoor*> selected;
    // The doors are gathered first, so that no replacement happens while the member list is being
    // walked.
    for (skPrimitive* object : list->GetAliveMembers())
        if (auto* door = dynamic_cast<skDoor*>(object); door && door->IsSelected())
            selected.push_back(door);
    for (skDoor* old : selected) {
        auto* door = static_cast<skDoor*>(old->Clone());
        // The index and the pointer must name the same catalogue entry, so they are set together
        // on the clone before it takes the old door's place.
        door->SetMasterIndex(index);
        door->m_master = kept;
        doc->ReplacePrimitive(*old, door);
    }
    doc->SetModifiedFlag(true);
    PaletteServices::Get().UpdateAllViews();
    doc->RefreshViews();
}

void skWindowPro2Palette::ExportItem(const QString& entry)
{
    if (!QFileInfo::exists(RightPath(entry)))
        return;
    skDoorMaster(BasePath(entry), IsPairPath(entry), true).SaveXmlFile();
}

void skWindowPro2Palette::LayoutControls()
{
    const QWidget* header = GetDlgItem(1647);
    // Without the header control a width of 249 and no height are assumed, which gives 227 and 300
    // in the call below.
    const QRect r = header ? header->geometry() : QRect(0, 0, 249, 0);
    PlaceFolderControls(11, 50, 25, r.width() - 22, r.height() + 300, 125, 155);
}
