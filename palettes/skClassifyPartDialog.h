// The classification dialog of the part commands: three cascading folder lists over a palette's
// parts folder tree, opened on the palette's current folder; OK gives the chosen folder.
#pragma once

#include "platform/ui/Dialog.h"

class QComboBox;
class skFolder;

class skClassifyPartDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 475;

    skClassifyPartDialog(skFolder* tree, const int folderIndices[3], QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // The chosen folder's stored path (the tree's root, then each chosen level) ending in "\".
    QString GetSelectedFolderPath() const;
    QComboBox* GetList(int level) const;
    // Rebuilds the lists below `level` after its selection changed.
    void OnLevelChanged(int level);

    int m_folderIndex[3] = {0, 0, 0};

private:
    void FillFrom(int level);

    skFolder* m_tree;
};
