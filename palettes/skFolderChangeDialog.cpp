/*
 * Creates, deletes, moves and renames parts folders on the disk, up to three levels below a
 * category. The dialog owns one tree per category; m_listed maps entries of the category list to
 * categories, and m_selection remembers an index for each level. An action gets the user's input
 * or consent, calls PartsFolders, then has Reread build the tree anew and select folders by name.
 * Reread frees the old nodes, so no skFolder pointer into that tree may be used after it.
 */
#include "palettes/skFolderChangeDialog.h"

#include "palettes/PartsFolderOperations.h"
#include "palettes/skFolderMoveDialog.h"
#include "palettes/skFolderNameDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr unsigned kAskRename = 36352; // "%sを%sに変更します。よろしいですか？"
constexpr unsigned kAskDelete = 36360; // "フォルダ"%s"を削除します。よろしいですか"
constexpr unsigned kAskMove = 36367;   // "%sを%sから%sに移動します。よろしいですか？..."
constexpr unsigned kMoveFailed = 38369;
constexpr unsigned kCreateFailed = 38370;
constexpr unsigned kDeleteFailed = 38371;
constexpr unsigned kFolderRenameFailed = 38389;

// The string with each "%s" replaced by the next argument.
QString format(unsigned id, std::initializer_list<QString> args)
{
    QString text = platform::ui::LoadString(id);
    qsizetype at = 0;
    for (const QString& arg : args) {
        at = text.indexOf(QStringLiteral("%s"), at);
        // Arguments beyond the last placeholder are dropped; placeholders beyond the last argument
        // stay in the text.
        if (at < 0)
            break;
        text.replace(at, 2, arg);
        // The search goes on behind the inserted text, so a "%s" inside a folder's name is not
        // taken for the next placeholder.
        at += arg.size();
    }
    return text;
}

// Compares the folder name, not the caption, and gives -1 for a null parent, which has no
// children.
int indexOfName(const skFolder* parent, const QString& name)
{
    const std::vector<skFolder*> children = FolderChildren(parent);
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i]->name == name)
            return int(i);
    return -1;
}

// A label of the move question: the category, then the captions, joined by "-".
QString label(QStringList parts)
{
    // An empty part becomes a space so that its place stays visible: "A", "" and "C" give "A- -C".
    for (QString& part : parts)
        if (part.isEmpty())
            part = QStringLiteral(" ");
    return parts.join(QLatin1Char('-'));
}

} // namespace

// A null node gives an empty list. The pointers still belong to the tree and die with it.
std::vector<skFolder*> FolderChildren(const skFolder* node)
{
    std::vector<skFolder*> children;
    for (skFolder* child = node ? node->firstChild : nullptr; child; child = child->next)
        children.push_back(child);
    return children;
}

skFolderChangeDialog::skFolderChangeDialog(std::vector<PartsCategory> categories, QWidget* parent)
    : CDialog(IDD, parent), m_categories(std::move(categories))
{
    // Each category gets a tree, even one without folders, so that one index serves both
    // m_categories and m_trees. The loop reads the member because the parameter has been moved
    // from.
    for (const PartsCategory& category : m_categories) {
        auto tree = std::make_unique<skFolder>();
        BuildPartsFolderTree(tree.get(), category.folder, category.name);
        m_trees.push_back(std::move(tree));
    }
}

skFolderChangeDialog::~skFolderChangeDialog()
{
    // The unique_ptr deletes only the root node, so the folders below it are freed here first.
    for (const auto& tree : m_trees)
        FreeFolderTree(tree.get());
}

QComboBox* skFolderChangeDialog::List(unsigned id) const { return GetDlgItemAs<QComboBox>(id); }

bool skFolderChangeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (QComboBox* list = List(IDC_CATEGORY)) {
        // Categories without folders are left out, so an entry's index is not a category index. If
        // category 0 is empty, entry 0 stands for category 1, and m_listed[0] is 1.
        for (std::size_t i = 0; i < m_categories.size(); ++i)
            if (m_trees[i]->firstChild) {
                list->addItem(m_categories[i].name);
                m_listed.push_back(int(i));
            }
    }
    // The handlers are mapped after the list is filled, so filling it cannot call them.
    MapNotify(IDC_CATEGORY, platform::ui::Notify::SelChange, [this] { OnSelchangeCategory(); });
    for (int level = 1; level <= 3; ++level) {
        const unsigned i = unsigned(level - 1);
        MapNotify(kLevelLists[i], platform::ui::Notify::SelChange, [this, level] { OnSelchangeLevel(level); });
        MapNotify(kCreate[i], platform::ui::Notify::Clicked, [this, level] { OnCreate(level); });
        MapNotify(kDelete[i], platform::ui::Notify::Clicked, [this, level] { OnDelete(level); });
        MapNotify(kMove[i], platform::ui::Notify::Clicked, [this, level] { OnMove(level); });
        MapNotify(kRename[i], platform::ui::Notify::Clicked, [this, level] { OnRename(level); });
    }
    // With nothing listed m_current stays -1, and UpdateButtons disables every control it handles.
    if (m_listed.empty()) {
        UpdateButtons();
        return true;
    }
    List(IDC_CATEGORY)->setCurrentIndex(0);
    // Called directly because the first item added to an empty combo box already becomes current,
    // so setting index 0 again signals no change.
    OnSelchangeCategory();
    return true;
}

void skFolderChangeDialog::OnSelchangeCategory()
{
    const QComboBox* list = List(IDC_CATEGORY);
    const int entry = list ? list->currentIndex() : -1;
    m_current = entry >= 0 && entry < int(m_listed.size()) ? m_listed[std::size_t(entry)] : -1;
    m_selection[0] = m_selection[1] = m_selection[2] = 0;
    FillLevels(1);
    UpdateButtons();
}

// Works in turn with SelectedFolder: level 3 asks for the folder selected at level 2, that one for
// level 1, and level index 0 ends the chain at the category's root. A level without a selection
// gives null for all levels below it.
skFolder* skFolderChangeDialog::GetLevelParent(int levelIndex) const
{
    return levelIndex == 0 ? (m_current >= 0 ? Tree(m_current) : nullptr) : SelectedFolder(levelIndex);
}

skFolder* skFolderChangeDialog::SelectedFolder(int level) const
{
    const skFolder* parent = GetLevelParent(level - 1);
    const QComboBox* list = List(kLevelLists[level - 1]);
    const std::vector<skFolder*> children = FolderChildren(parent);
    const int index = list ? list->currentIndex() : -1;
    // The list shows exactly the children: an index names one folder, whatever its caption.
    if (!list || index < 0 || index >= int(children.size()) || list->count() != int(children.size()))
        return nullptr;
    return children[std::size_t(index)];
}

QString skFolderChangeDialog::GetSelectedFolderPath(int level) const
{
    if (m_current < 0)
        return {};
    if (level == 0)
        return m_categories[std::size_t(m_current)].folder;
    const skFolder* folder = SelectedFolder(level);
    if (!folder)
        return {};
    QStringList names;
    // Climbs from the folder to the root and stops before it, since the root stands for the
    // category folder itself. Folder b under a in category folder /parts gives /parts/a/b.
    for (const skFolder* node = folder; node && node->parent; node = node->parent)
        names.prepend(node->name);
    return QDir(m_categories[std::size_t(m_current)].folder).filePath(names.join(QLatin1Char('/')));
}

bool skFolderChangeDialog::GetSelectedFolderName(int levelIndex, QString& name) const
{
    const skFolder* folder = SelectedFolder(levelIndex + 1);
    if (folder)
        name = folder->name;
    return folder != nullptr;
}

// Needs m_current and m_selection to be set beforehand. The first parent comes from the list
// above; further down the walk follows the remembered indices through the tree.
void skFolderChangeDialog::FillLevels(int level)
{
    skFolder* node = GetLevelParent(level - 1);
    for (int l = level; l <= 3; ++l) {
        QComboBox* list = List(kLevelLists[l - 1]);
        if (!list)
            return;
        // Clearing and adding items moves the current index. Unblocked, those signals could reach
        // OnSelchangeLevel halfway and overwrite m_selection.
        const QSignalBlocker block(list);
        list->clear();
        const std::vector<skFolder*> children = FolderChildren(node);
        for (const skFolder* child : children)
            list->addItem(child->caption);
        const int index = m_selection[l - 1];
        // An index past the end, such as 0 in an empty list, selects nothing; node then becomes
        // null and the lists below are emptied.
        list->setCurrentIndex(index < int(children.size()) ? index : -1);
        node = index >= 0 && index < int(children.size()) ? children[std::size_t(index)] : nullptr;
    }
}

void skFolderChangeDialog::OnSelchangeLevel(int level)
{
    if (const QComboBox* list = List(kLevelLists[level - 1]))
        m_selection[level - 1] = std::max(0, list->currentIndex());
    // The remembered indices below belonged to the children of another folder, so they start again
    // at the first entry.
    for (int l = level + 1; l <= 3; ++l)
        m_selection[l - 1] = 0;
    if (level < 3)
        FillLevels(level + 1);
    UpdateButtons();
}

// Creating needs only a folder in the level above, so that the first folder of an empty level can
// be made; the other actions need one in the level itself. With folders at level 1 but none at
// level 2, level 2 offers only create and level 3 offers nothing.
void skFolderChangeDialog::UpdateButtons()
{
    const auto enable = [this](unsigned id, bool on) {
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(on);
    };
    const QComboBox* categories = List(IDC_CATEGORY);
    const bool any = categories && categories->count() > 0;
    enable(IDC_CATEGORY, any);
    bool above = any;
    for (int i = 0; i < 3; ++i) {
        const QComboBox* list = List(kLevelLists[i]);
        const bool filled = any && list && list->count() > 0;
        enable(kCreate[i], above);
        for (const unsigned id : {kLevelLists[i], kDelete[i], kMove[i], kRename[i]})
            enable(id, filled);
        above = filled;
    }
}

std::vector<QString> skFolderChangeDialog::SelectedNames(int level) const
{
    std::vector<QString> names;
    for (int l = 1; l <= level; ++l)
        if (const skFolder* folder = SelectedFolder(l))
            names.push_back(folder->name);
    return names;
}

void skFolderChangeDialog::Reread(int category, const std::vector<QString>& names)
{
    if (category < 0)
        return;
    skFolder* tree = Tree(category);
    // Frees the folders but keeps the root node, which is filled again at once.
    FreeFolderTree(tree);
    BuildPartsFolderTree(tree, m_categories[std::size_t(category)].folder, m_categories[std::size_t(category)].name);
    // A category that is not shown needs only its tree renewed; the lists and the selection belong
    // to the current one.
    if (category != m_current)
        return;
    m_selection[0] = m_selection[1] = m_selection[2] = 0;
    const skFolder* node = tree;
    for (std::size_t l = 0; l < names.size() && l < 3 && node; ++l) {
        const int index = indexOfName(node, names[l]);
        // The first name not found ends the walk, and the levels from there on keep index 0. For a
        // and b with b gone, a is selected and then its first sub-folder.
        if (index < 0)
            break;
        m_selection[l] = index;
        node = FolderChildren(node)[std::size_t(index)];
    }
    FillLevels(1);
    UpdateButtons();
}

bool skFolderChangeDialog::Confirm(const QString& text)
{
    return AfxMessageBox(text, platform::ui::MB_YESNO) == platform::ui::IDYES;
}

void skFolderChangeDialog::OnCreate(int level)
{
    skFolderNameDialog name(*this, level - 1, true);
    if (name.DoModal() != platform::ui::IDOK)
        return;
    const QString parent = GetSelectedFolderPath(level - 1);
    // The path is empty when no category is current, so this test also keeps m_current from being
    // used as an index while it is -1.
    if (parent.isEmpty() || !PartsFolders::Create(m_categories[std::size_t(m_current)].folder, parent, name.m_folderName,
                                                  name.m_className)) {
        AfxMessageBox(kCreateFailed);
        return;
    }
    std::vector<QString> names = SelectedNames(level - 1);
    // The new folder's name goes after those of its parents, so Reread selects it.
    names.push_back(name.m_folderName);
    Reread(m_current, names);
}

void skFolderChangeDialog::OnDelete(int level)
{
    const skFolder* folder = SelectedFolder(level);
    const QString path = GetSelectedFolderPath(level);
    if (!folder || path.isEmpty() || !Confirm(format(kAskDelete, {folder->caption})))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool deleted = PartsFolders::Delete(m_categories[std::size_t(m_current)].folder, path);
    // The normal cursor is back before a message box can open.
    QApplication::restoreOverrideCursor();
    if (!deleted)
        AfxMessageBox(kDeleteFailed);
    // A failed delete may have removed part of the folder: the lists follow the disk either way.
    Reread(m_current, SelectedNames(level - 1));
}

void skFolderChangeDialog::OnMove(int level)
{
    const skFolder* folder = SelectedFolder(level);
    const QString path = GetSelectedFolderPath(level);
    if (!folder || path.isEmpty())
        return;
    // Copied because the node is freed by the Reread below, while the name is still needed to find
    // the folder in its new place.
    const QString caption = folder->caption, name = folder->name;
    skFolderMoveDialog move(*this, level - 1);
    if (move.DoModal() != platform::ui::IDOK)
        return;
    QStringList from{m_categories[std::size_t(m_current)].name};
    // The result needs no null check: a folder is selected at this level, so there is one at each
    // level above.
    for (int l = 1; l < level; ++l)
        from << SelectedFolder(l)->caption;
    QStringList to{move.m_category};
    if (level >= 2)
        to << move.m_tab;
    if (level >= 3)
        to << move.m_folder;
    const QString destination = move.GetDestinationPath();
    if (!Confirm(format(kAskMove, {caption, label(from), label(to), path, QDir(destination).filePath(name)})))
        return;
    if (!PartsFolders::Move(m_categories[std::size_t(m_current)].folder, destination, path)) {
        AfxMessageBox(kMoveFailed);
        return;
    }
    const int source = m_current;
    int target = -1;
    for (std::size_t i = 0; i < m_categories.size(); ++i)
        if (m_categories[i].name == move.m_category)
            target = int(i);
    Reread(source, SelectedNames(level - 1));
    if (target < 0)
        return;
    if (target != source)
        Reread(target, {});
    // Show the moved folder in its new place.
    QComboBox* categories = List(IDC_CATEGORY);
    const auto listed = std::find(m_listed.begin(), m_listed.end(), target);
    // The category list was filled when the dialog opened. A target missing from it is added at
    // the end of both the list and m_listed, which must stay parallel.
    if (listed == m_listed.end()) {
        categories->addItem(m_categories[std::size_t(target)].name);
        m_listed.push_back(target);
    }
    categories->setCurrentIndex(int(std::find(m_listed.begin(), m_listed.end(), target) - m_listed.begin()));
    // Set here as well because the list sends no change when the index stays the same. If it does
    // send one, the selection falls to the first folders, and the Reread at the end corrects that.
    m_current = target;
    // The moved folder, under the folders of its destination.
    std::vector<QString> names;
    // The path is "." when the folder went directly into the category. For category folder /parts,
    // destination /parts/a/b and moved folder c, the names become a, b, c.
    const QString within = QDir(m_categories[std::size_t(target)].folder).relativeFilePath(destination);
    if (within != QStringLiteral("."))
        for (const QString& part : within.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            names.push_back(part);
    names.push_back(name);
    Reread(target, names);
}

void skFolderChangeDialog::OnRename(int level)
{
    const skFolder* folder = SelectedFolder(level);
    if (!folder)
        return;
    // Copies, because the texts are compared and shown after the name dialog has run.
    const QString oldCaption = folder->caption, oldName = folder->name;
    skFolderNameDialog name(*this, level - 1, false);
    if (name.DoModal() != platform::ui::IDOK)
        return;
    if (name.m_className == oldCaption && name.m_folderName == oldName)
        return;
    if (!Confirm(format(kAskRename, {oldCaption, name.m_className})))
        return;
    if (!PartsFolders::Rename(m_categories[std::size_t(m_current)].folder, GetSelectedFolderPath(level), name.m_folderName,
                              name.m_className))
        AfxMessageBox(kFolderRenameFailed);
    // The lists are read again after a failed rename too, so they show what is on the disk.
    std::vector<QString> names = SelectedNames(level - 1);
    names.push_back(name.m_folderName);
    Reread(m_current, names);
}
