// The classification dialog of the part commands: a tab kind (a parts layer's catalogue) and
// three cascading folder lists over its folder tree, opened on the palette's own kind and current
// folder; OK gives the chosen folder, so a part file can move to another kind's folder as well.
#pragma once

#include "platform/ui/Dialog.h"

#include <QString>

#include <memory>
#include <vector>

class IPaletteHost;
class IPaletteServices;
class QComboBox;
class skFolder;

// One entry of the tab-kind list: a parts layer's name, its folder-tree code and its catalogue
// folder on disk.
struct ClassifyTabKind
{
    QString name;
    int code = -1;
    QString folder;
};

// The folder-tree code of a palette layer (2 to 12), -1 for other layers.
int FolderTreeCodeOfLayer(int layer);
// The parts layers of the layer table, in its order, that have a catalogue folder on disk.
std::vector<ClassifyTabKind> CollectClassifyTabKinds(const IPaletteHost& host, const IPaletteServices& services);

class skClassifyPartDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 475;
    static constexpr unsigned kTabKindList = 1069;
    static constexpr unsigned kFirstLevelList = 1154;

    skClassifyPartDialog(std::vector<ClassifyTabKind> kinds, int category, const int folderIndices[3],
                         QWidget* parent = nullptr);
    ~skClassifyPartDialog() override;

    bool OnInitDialog() override;
    // The chosen kind's catalogue folder, then each chosen level's folder name, each followed by
    // "\"; empty when no kind is listed.
    QString GetSelectedFolderPath() const;
    QComboBox* GetList(int level) const;
    QComboBox* GetTabKindList() const;
    // A tab kind chosen: its tree read and the levels filled from its first folders.
    void OnTabKindChanged();
    // Rebuilds the lists below `level` after its selection changed, keeping lower choices whose
    // captions the new folders also have.
    void OnLevelChanged(int level);

    int m_category = 0;
    int m_folderIndex[3] = {0, 0, 0};
    int m_levelCount = 0;
    bool m_tabKindDisabled = false;

private:
    void ReadTree();
    // Fills the lists from `first` down, selecting the stored index of each level (or, when
    // given, the entry whose caption the level showed before, else the first).
    void FillFrom(int first, const QString wanted[3] = nullptr);
    // The folder the levels above `level` choose.
    skFolder* FolderAbove(int level) const;

    std::vector<ClassifyTabKind> m_kinds;
    std::unique_ptr<skFolder> m_tree;
};
