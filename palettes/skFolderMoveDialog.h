// 移動先フォルダの指定 (template 477): where a folder of the parts folder dialog goes: a category
// and, below the tabs, the tab or level-2 folder that will hold it. Its own parent is refused.
#pragma once

#include "platform/ui/Dialog.h"

class skFolder;
class skFolderChangeDialog;

class skFolderMoveDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 477;

    // level: 0 a tab is moved, 1 a level-2 folder, 2 a level-3 folder.
    skFolderMoveDialog(skFolderChangeDialog& parent, int level);

    QString GetDestinationPath() const { return m_destination; }
    QString m_category, m_tab, m_folder; // the captions chosen

    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    void OnSelchangeCategory();
    void FillLevels(int from);
    skFolder* Chosen(int level) const; // the folder chosen at level 1 or 2
    int CategoryIndex() const;

    skFolderChangeDialog& m_parent;
    int m_level;
    std::vector<int> m_listed;
    QString m_destination;
};
