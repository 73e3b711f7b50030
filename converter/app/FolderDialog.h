// The member's folders: the list with their access codes, new, rename and delete, the codes
// copied (plain or as a viewer link), and the folder that becomes current; the choice of how
// to pass uploaded data on; the folder name input and the access code notice.
#pragma once

#include "platform/ui/Dialog.h"

class QTreeWidget;

class CDlgSelectFolder : public CDialog {
    Q_OBJECT
public:
    explicit CDlgSelectFolder(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    // Appends (index -1) or overwrites a row; its index.
    int AddFolderRow(int index, const QString& name, const QString& accessCode);
    void OnNewFolder();
    void OnRenameFolder();
    void OnDeleteFolder();
    void OnCopyAccessCode(bool asViewerLink);
    void OnQRCode();

    QString m_strFolderName;
    QString m_strAccessCode;
    int m_bCurrentChanged = 0;

    QTreeWidget* List() const;

private:
    // The selected row, or -1 after telling the user to select one.
    int SelectedRow() const;
    void SelectRow(int row);
};

class CDlgSelectNotify : public CDialog {
    Q_OBJECT
public:
    explicit CDlgSelectNotify(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    int m_nNotifyMethod = 0;  // 0 the QR code, 1 a mail

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDlgFolderName : public CDialog {
    Q_OBJECT
public:
    enum Mode { NewFolder = 0, Rename = 1 };
    CDlgFolderName(Mode mode, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    Mode m_mode;
    QString m_folderName;
    QString m_accessCode;  // the renamed folder's; after a creation, the new one's

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDlgAccessCode : public CDialog {
    Q_OBJECT
public:
    CDlgAccessCode(const QString& folderName, const QString& accessCode, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    QString m_folderName;
    QString m_accessCode;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The access code on the clipboard, plain or as the viewer's link, and the user told so.
void CopyAccessCode(QWidget* owner, const QString& accessCode, bool asViewerLink);

// How an uploaded item's code is passed on: the choice, then the QR code or the mail text,
// back to the choice (with the last one preselected) while those end with OK.
void RunNotifyLoop(QWidget* owner, const QString& accessCode);
