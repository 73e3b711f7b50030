/*
 * Asks for the category and up to two folder levels that will hold a moved folder. It walks the
 * trees of the parent dialog instead of keeping its own, with m_listed mapping category entries to
 * the parent's category indices. A choice in one list makes FillLevels refill the lists below,
 * using Chosen to find whose children to show. OnOK turns the choice into a path and a set of
 * captions.
 */
#include "palettes/skFolderMoveDialog.h"

#include "palettes/skFolderChangeDialog.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QDir>

namespace {

constexpr unsigned kSameFolder = 38413; // "移動元と同じフォルダが指定されています。"
// Both dialogs use the same control ids, so one id reaches the matching list in either of them.
constexpr unsigned kCategory = skFolderChangeDialog::IDC_CATEGORY;
constexpr const unsigned* kLevels = skFolderChangeDialog::kLevelLists;

} // namespace

skFolderMoveDialog::skFolderMoveDialog(skFolderChangeDialog& parent, int level)
    : CDialog(IDD, &parent), m_parent(parent), m_level(level)
{
}

int skFolderMoveDialog::CategoryIndex() const
{
    const auto* list = GetDlgItemAs<QComboBox>(kCategory);
    const int entry = list ? list->currentIndex() : -1;
    return entry >= 0 && entry < int(m_listed.size()) ? m_listed[std::size_t(entry)] : -1;
}

bool skFolderMoveDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* categories = GetDlgItemAs<QComboBox>(kCategory);
    for (std::size_t i = 0; categories && i < m_parent.Categories().size(); ++i)
        if (m_parent.Tree(int(i))->firstChild) {
            categories->addItem(m_parent.Categories()[i].name);
            m_listed.push_back(int(i));
        }
    // Only the levels above the moved folder are shown: none for a tab, one for a level-2 folder,
    // two for a level-3 folder.
    for (int l = 0; l < 3; ++l)
        if (QWidget* list = GetDlgItem(kLevels[l]))
            list->setVisible(l < m_level);
    if (m_listed.empty()) {
        for (int l = 0; l < 3; ++l)
            if (QWidget* list = GetDlgItem(kLevels[l]))
                list->setEnabled(false);
        return true;
    }
    // Opens on the folder's present place: its category found by name, its parents by place.
    const int current = m_parent.CurrentCategory();
    const auto found = std::find(m_listed.begin(), m_listed.end(), current);
    categories->setCurrentIndex(found == m_listed.end() ? 0 : int(found - m_listed.begin()));
    FillLevels(0);
    // Goes from the top down, because each list can be filled only once the one above has its
    // choice. The parent's index fits here since both lists show the same children in the same
    // order.
    if (found != m_listed.end())
        for (int l = 0; l < m_level; ++l)
            if (auto* list = GetDlgItemAs<QComboBox>(kLevels[l]); list && m_parent.List(kLevels[l])) {
                list->setCurrentIndex(m_parent.List(kLevels[l])->currentIndex());
                FillLevels(l + 1);
            }
    MapNotify(kCategory, platform::ui::Notify::SelChange, [this] { FillLevels(0); });
    for (int l = 0; l < 2; ++l)
        MapNotify(kLevels[l], platform::ui::Notify::SelChange, [this, l] { FillLevels(l + 1); });
    return true;
}

// Level 0 gives the category's root. A missing choice on the way down gives null.
skFolder* skFolderMoveDialog::Chosen(int level) const
{
    const int category = CategoryIndex();
    skFolder* node = category >= 0 ? m_parent.Tree(category) : nullptr;
    for (int l = 0; l < level && node; ++l) {
        const auto* list = GetDlgItemAs<QComboBox>(kLevels[l]);
        const std::vector<skFolder*> children = FolderChildren(node);
        const int index = list ? list->currentIndex() : -1;
        node = index >= 0 && index < int(children.size()) ? children[std::size_t(index)] : nullptr;
    }
    return node;
}

// Fills the level lists from `from` (0: the tabs) down to the one above the moved folder's level.
void skFolderMoveDialog::FillLevels(int from)
{
    for (int l = from; l < m_level; ++l) {
        auto* list = GetDlgItemAs<QComboBox>(kLevels[l]);
        if (!list)
            return;
        // The caption is kept so that the choice survives the refill if the new list has it too;
        // otherwise the first entry is taken, or none in an empty list.
        const QString shown = list->currentText();
        const QSignalBlocker block(list);
        list->clear();
        for (const skFolder* child : FolderChildren(Chosen(l)))
            list->addItem(child->caption);
        const int again = list->findText(shown);
        list->setCurrentIndex(again >= 0 ? again : (list->count() ? 0 : -1));
        // A list with a single entry leaves nothing to choose.
        list->setEnabled(list->count() > 1);
    }
}

void skFolderMoveDialog::OnOK()
{
    const int category = CategoryIndex();
    if (category < 0)
        return;
    m_category = m_parent.Categories()[std::size_t(category)].name;
    QStringList names;
    for (int l = 0; l < m_level; ++l) {
        const skFolder* folder = Chosen(l + 1);
        // A level with nothing to choose ends the path, so the destination is the deepest folder
        // chosen so far.
        if (!folder)
            break;
        names << folder->name;
        (l == 0 ? m_tab : m_folder) = folder->caption;
    }
    m_destination = QDir(m_parent.Categories()[std::size_t(category)].folder).filePath(names.join(QLatin1Char('/')));
    if (names.isEmpty())
        m_destination = m_parent.Categories()[std::size_t(category)].folder;
    // The moved folder sits at level m_level + 1, so m_level names its present parent. Both paths
    // are cleaned first, so a doubled or trailing slash does not hide that they are equal.
    if (QDir::cleanPath(m_destination) == QDir::cleanPath(m_parent.GetSelectedFolderPath(m_level))) {
        AfxMessageBox(kSameFolder);
        return;
    }
    EndDialog(platform::ui::IDOK);
}
