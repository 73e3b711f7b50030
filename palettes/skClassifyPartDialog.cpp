/*
 * Turns a tab kind and up to three nested folder choices into a folder path. ReadTree builds the
 * folder tree of the selected kind, FillFrom fills the lists from the top down, and FolderAbove
 * follows m_folderIndex to the folder whose children a level lists. A new kind starts again at the
 * first level, while a new choice in a level refills just the lists below it. m_levelCount holds
 * how many levels have a choice, and GetSelectedFolderPath joins that many names.
 */
#include "palettes/skClassifyPartDialog.h"

#include "palettes/PaletteHost.h"
#include "palettes/PaletteServices.h"
#include "parts/folders/skFolder.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/ui/Strings.h"
#include "uikit/LayerRows.h"

#include <QComboBox>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr unsigned kSearchCaption = 38092;
constexpr unsigned kFavoriteCaption = 38115;

// The search results and the favourites take no moved parts, nor does a folder without caption.
bool IsListed(const skFolder* node)
{
    // Tested by folder name and by caption, so a folder carrying either mark is left out.
    const QString caption = node->GetCaption();
    return node->GetName() != QLatin1String("SEARCH") && node->GetName() != QLatin1String("FAVORITE") &&
           !caption.isEmpty() && caption != platform::ui::LoadString(kSearchCaption) &&
           caption != platform::ui::LoadString(kFavoriteCaption);
}

// The listed children of a folder, in the tree's order.
std::vector<skFolder*> ListedChildren(const skFolder* node)
{
    // m_folderIndex counts in this filtered list, not in the raw siblings: if the first child is
    // SEARCH, index 0 means the child after it. Whatever turns an index into a folder has to use
    // the same filter. A null node gives an empty list.
    std::vector<skFolder*> children;
    for (skFolder* child = node ? node->firstChild : nullptr; child; child = child->next)
        if (IsListed(child))
            children.push_back(child);
    return children;
}

} // namespace

int FolderTreeCodeOfLayer(int layer)
{
    // Layer 2 is passed on as row 0 and layer 12 as row 10; layers 1 and 13 give -1.
    return layer >= 2 && layer <= 12 ? LayerRowToLayerNumber(layer - 2) : -1;
}

std::vector<ClassifyTabKind> CollectClassifyTabKinds(const IPaletteHost& host, const IPaletteServices& services)
{
    std::vector<ClassifyTabKind> kinds;
    for (int index = 0; index < host.GetLayerCount(); ++index) {
        const int layer = host.GetLayerRow(index).layer;
        const QString folder = services.GetLayerFolder(layer);
        // A layer needs a folder-tree code, a configured folder and that folder on disk; failing
        // one of them leaves it out.
        if (FolderTreeCodeOfLayer(layer) < 0 || folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        const QString name = host.GetLayerName(layer);
        // The row's own name stands in when the host has no name for the layer.
        kinds.push_back({name.isEmpty() ? host.GetLayerRow(index).name : name, FolderTreeCodeOfLayer(layer),
                         platform::paths::toStoredPath(QFileInfo(folder).absoluteFilePath())});
    }
    return kinds;
}

skClassifyPartDialog::skClassifyPartDialog(std::vector<ClassifyTabKind> kinds, int category,
                                           const int folderIndices[3], QWidget* parent)
    : CDialog(kTemplate, parent), m_category(category), m_kinds(std::move(kinds))
{
    // A null folderIndices means the first folder at each level.
    for (int i = 0; i < 3; ++i)
        m_folderIndex[i] = folderIndices ? folderIndices[i] : 0;
}

skClassifyPartDialog::~skClassifyPartDialog()
{
    // The root belongs to m_tree, so the tree is freed while the root still exists.
    if (m_tree)
        FreeFolderTree(m_tree.get());
}

QComboBox* skClassifyPartDialog::GetList(int level) const
{
    return GetDlgItemAs<QComboBox>(kFirstLevelList + unsigned(level));
}

QComboBox* skClassifyPartDialog::GetTabKindList() const
{
    return GetDlgItemAs<QComboBox>(kTabKindList);
}

bool skClassifyPartDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (QComboBox* kinds = GetTabKindList()) {
        for (const ClassifyTabKind& kind : m_kinds)
            kinds->addItem(kind.name, kind.code);
        // findData gives -1 for a category that is not listed; the first kind is then selected, or
        // none (-1) when the list is empty.
        kinds->setCurrentIndex(std::max(kinds->findData(m_category), kinds->count() ? 0 : -1));
        // The door and window catalogue keeps its parts to itself.
        m_tabKindDisabled = m_category == 0;
        kinds->setEnabled(!m_tabKindDisabled);
        connect(kinds, qOverload<int>(&QComboBox::activated), this, [this] { OnTabKindChanged(); });
    }
    for (int level = 0; level < 3; ++level)
        if (QComboBox* list = GetList(level))
            connect(list, qOverload<int>(&QComboBox::activated), this, [this, level] { OnLevelChanged(level); });
    // The palette's own kind opens on its current folder.
    const bool ownKind = GetTabKindList() && GetTabKindList()->currentData().toInt() == m_category;
    // The own-kind test has to come before this call, since ReadTree overwrites m_category with
    // the selected kind's code and the two would then agree even for a fallback kind.
    ReadTree();
    // The caller's indices belong to the palette's own tree and mean nothing in another kind's.
    if (!ownKind)
        std::fill(std::begin(m_folderIndex), std::end(m_folderIndex), 0);
    FillFrom(0);
    return true;
}

void skClassifyPartDialog::ReadTree()
{
    if (m_tree)
        FreeFolderTree(m_tree.get());
    m_tree.reset();
    const QComboBox* kinds = GetTabKindList();
    const int index = kinds ? kinds->currentIndex() : -1;
    // With no kind selected the tree stays null; FillFrom then empties and disables the lists, and
    // the selected path is empty.
    if (index < 0 || index >= int(m_kinds.size()))
        return;
    m_category = m_kinds[std::size_t(index)].code;
    m_tree = std::make_unique<skFolder>();
    BuildPartsFolderTree(m_tree.get(), m_kinds[std::size_t(index)].folder, m_kinds[std::size_t(index)].name);
}

void skClassifyPartDialog::OnTabKindChanged()
{
    ReadTree();
    // Reset before filling, because FillFrom would otherwise apply the former kind's indices to
    // the new tree.
    std::fill(std::begin(m_folderIndex), std::end(m_folderIndex), 0);
    FillFrom(0);
}

skFolder* skClassifyPartDialog::FolderAbove(int level) const
{
    skFolder* node = m_tree.get();
    for (int above = 0; above < level && node; ++above) {
        const std::vector<skFolder*> children = ListedChildren(node);
        const int index = m_folderIndex[above];
        // A level at or past m_levelCount has no valid choice yet, so the walk ends in null rather
        // than using a leftover index. Level 0 takes no step and gives the root.
        node = above < m_levelCount && index >= 0 && index < int(children.size()) ? children[std::size_t(index)]
                                                                                  : nullptr;
    }
    return node;
}

void skClassifyPartDialog::FillFrom(int first, const QString wanted[3])
{
    // The levels above first keep their choices; those from first on count again once they are
    // filled, which lets FolderAbove find the parent of the next one.
    m_levelCount = first;
    bool ended = false;
    for (int level = first; level < 3; ++level) {
        QComboBox* list = GetList(level);
        if (!list)
            break;
        const QSignalBlocker block(list);
        list->clear();
        const std::vector<skFolder*> children = ended ? std::vector<skFolder*>() : ListedChildren(FolderAbove(level));
        // Once a level has no folders, the deeper ones are emptied and disabled too, and
        // m_levelCount stays at the last filled level.
        if (children.empty()) {
            list->setEnabled(false);
            ended = true;
            m_folderIndex[level] = 0;
            continue;
        }
        for (const skFolder* child : children)
            list->addItem(child->GetCaption(), child->GetName());
        // After a change above, the folder of the caption the level showed, else the first.
        const int chosen = wanted ? std::max(0, list->findText(wanted[level]))
                                  : std::clamp(m_folderIndex[level], 0, list->count() - 1);
        // The list has at least one entry here, so the result is a valid index: a stored 5 in a
        // list of three becomes 2, and a caption that is not found becomes 0.
        list->setCurrentIndex(chosen);
        // A single folder leaves nothing to choose, so the list is disabled but its folder still
        // counts as a level of the path.
        list->setEnabled(list->count() > 1);
        m_folderIndex[level] = chosen;
        m_levelCount = level + 1;
    }
}

void skClassifyPartDialog::OnLevelChanged(int level)
{
    // The captions are taken before FillFrom clears the lists, as they are what lets a lower
    // choice survive under the new parent.
    QString shown[3];
    for (int i = 0; i < 3; ++i)
        if (const QComboBox* list = GetList(i))
            shown[i] = list->currentText();
    if (const QComboBox* list = GetList(level))
        m_folderIndex[level] = list->currentIndex();
    // The last level has no list below it, so storing its index is enough.
    if (level < 2)
        FillFrom(level + 1, shown);
}

QString skClassifyPartDialog::GetSelectedFolderPath() const
{
    if (!m_tree)
        return {};
    QString path = m_tree->GetName() + QLatin1Char('\\');
    // With two levels filled, A and B, the path is the root's name followed by \A\B\; a third,
    // empty level adds nothing.
    for (int level = 0; level < m_levelCount; ++level)
        if (const QComboBox* list = GetList(level); list && list->currentIndex() >= 0)
            path += list->currentData().toString() + QLatin1Char('\\');
    return path;
}
