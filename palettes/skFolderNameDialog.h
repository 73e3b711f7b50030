// フォルダ名入力 (template 1610): the caption (class name) and folder name of a folder to create or
// rename; refuses empty texts, characters a folder name cannot hold, "." and "..", and the name or
// caption of a sibling.
#pragma once

#include "platform/ui/Dialog.h"

class skFolderChangeDialog;

class skFolderNameDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 1610;
    static constexpr unsigned IDC_CLASS = 1069;
    static constexpr unsigned IDC_FOLDER = 1123;

    skFolderNameDialog(skFolderChangeDialog& parent, int levelIndex, bool create);

    QString m_folderName, m_className;
    QString m_formerFolderName, m_formerClassName;
    int m_levelIndex;
    int m_create;

    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Refuse(unsigned text, unsigned control, QString* emptied);
    skFolderChangeDialog& m_parent;
};
