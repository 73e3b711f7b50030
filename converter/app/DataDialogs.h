// The data already on the service: the free area's list with its delete and its notify links,
// the member's open and closed areas with search, delete, change and (closed area) the
// folder and its access code, and the change of one item.
#pragma once

#include "platform/ui/Dialog.h"

class CHtmlCtrl;

class dlgDeleteData : public CDialog {
    Q_OBJECT
public:
    explicit dlgDeleteData(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;  // deletes the checked items; the dialog stays
    void OnNotifyCommand();  // a "notify:" link of the page

    QString m_templateFolder;  // the list templates' installation folder
    CHtmlCtrl* View() const { return m_view; }

private:
    CHtmlCtrl* m_view = nullptr;
};

// The member's open area (1) or closed area (2).
class CDlgDataEdit : public CDialog {
    Q_OBJECT
public:
    CDlgDataEdit(int area, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;  // searches

    void OnSearch();
    void OnDelete();
    void OnChange();
    void OnSelectFolder();
    void RefreshFolderAndQuota();

    int m_area;
    QString m_freeFlag;
    QString m_keyword;
    QString m_folderName;
    QString m_accessCode;
    QString m_itemsLeft;
    QString m_daysLeft;
    QString m_templateFolder;
    CHtmlCtrl* View() const { return m_view; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void rebuild();
    CHtmlCtrl* m_view = nullptr;
};

class CDlgItemEdit : public CDialog {
    Q_OBJECT
public:
    CDlgItemEdit(const QString& itemId, const QString& accessCode, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    QString m_itemId;
    QString m_accessCode;
    QString m_registrant;
    QString m_dataName;
    QString m_memo;
    QString m_webPageUrl;
    QString m_pictureAddress;
    CHtmlCtrl* View() const { return m_view; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CHtmlCtrl* m_view = nullptr;
};

// "12_15_": every id followed by "_".
QString JoinItemIds(const QStringList& ids);
