// パーツフォルダの整理 (template 476): the tabs and the two folder levels below them of nine parts
// categories, created, deleted, moved and renamed on the disk. The dialog works on its own trees
// of the category folders; the opener re-reads the application's trees and palettes afterwards.
// Folders are named by their place in the tree (the selected index at each level), never found
// again by their captions, and every path is checked to lie inside its category folder.
#pragma once

#include "parts/folders/skFolder.h"
#include "platform/ui/Dialog.h"

#include <memory>
#include <vector>

class QComboBox;

// A parts category: its layer, the layer's name and its folder (a file-system path).
struct PartsCategory
{
    int layer = 0;
    QString name;
    QString folder;
};

// The sub-folders of a node in tree order.
std::vector<skFolder*> FolderChildren(const skFolder* node);

class skFolderChangeDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 476;
    static constexpr unsigned IDC_CATEGORY = 1157;
    static constexpr unsigned kLevelLists[3] = {1154, 1155, 1156};
    static constexpr unsigned kCreate[3] = {1386, 1389, 1392};
    static constexpr unsigned kDelete[3] = {1387, 1390, 1393};
    static constexpr unsigned kMove[3] = {1388, 1391, 1394};
    static constexpr unsigned kRename[3] = {1054, 1055, 1056};
    // The layers of the categories, in the order of the category list.
    static constexpr int kCategoryLayers[9] = {2, 12, 3, 4, 5, 6, 7, 8, 10};

    // The categories in list order (layers 2, 12, 3, 4, 5, 6, 7, 8, 10).
    explicit skFolderChangeDialog(std::vector<PartsCategory> categories, QWidget* parent = nullptr);
    ~skFolderChangeDialog() override;

    const std::vector<PartsCategory>& Categories() const { return m_categories; }
    skFolder* Tree(int category) const { return m_trees[std::size_t(category)].get(); }
    // The category shown (an index into Categories), -1 for none.
    int CurrentCategory() const { return m_current; }
    // The folder selected at level 1 to 3, null when none.
    skFolder* SelectedFolder(int level) const;
    // The folder whose sub-folders make up the level index 0 to 2 (0: the category tree).
    skFolder* GetLevelParent(int levelIndex) const;
    // The file-system path of the folder selected at a level (0: the category folder); empty when
    // the level has no selection.
    QString GetSelectedFolderPath(int level) const;
    bool GetSelectedFolderName(int levelIndex, QString& name) const;
    QComboBox* List(unsigned id) const;

    void OnCreate(int level);
    void OnDelete(int level);
    void OnMove(int level);
    void OnRename(int level);

protected:
    bool OnInitDialog() override;

private:
    void OnSelchangeCategory();
    void OnSelchangeLevel(int level);
    // Fills the levels from `level` down, keeping the remembered indices.
    void FillLevels(int level);
    void UpdateButtons();
    // Reads the category's folders again and selects, from level 1 down, the folders named.
    void Reread(int category, const std::vector<QString>& names);
    // The names of the folders selected at levels 1 to `level`.
    std::vector<QString> SelectedNames(int level) const;
    bool Confirm(const QString& text);

    std::vector<PartsCategory> m_categories;
    std::vector<std::unique_ptr<skFolder>> m_trees;
    std::vector<int> m_listed; // the category of each entry of the category list
    int m_current = -1;
    int m_selection[3] = {0, 0, 0};
};
