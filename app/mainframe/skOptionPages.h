// The two pages of the options sheet, which the options command shows in place of the options
// dialog while the parts database is switched on: 一般 (the options dialog's settings without the
// wire-frame and internet switches) and DB (how the parts database is reached).
#pragma once

#include "app/mainframe/skOptionGeneral.h"
#include "platform/ui/PropertyPage.h"

class skOptionGeneralPage : public CPropertyPage, public skOptionGeneral
{
public:
    static constexpr unsigned IDD = 777;

    skOptionGeneralPage();

    // Restores the fixed defaults into the controls; `alternative` (Shift and Ctrl held) gives
    // the second set.
    void OnDefault(bool alternative);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class skOptionDBPage : public CPropertyPage
{
public:
    static constexpr unsigned IDD = 778;
    enum Control : unsigned {
        IDC_NONE = 1624,
        IDC_ODBC = 1625,
        IDC_DAO = 1626,
        IDC_CONNECT = 1009,
        IDC_RECORD_QUERY = 1010,
        IDC_RECORD_QUERY_ID = 1012,
        IDC_TABLE = 1013,
        IDC_WHERE = 1014,
        IDC_BROWSE = 1666,
        IDC_DB_FILE = 1669,
        IDC_DEFAULT = 3,
    };
    // Connection kinds as the settings keep them.
    enum Kind : int { KindNone = 0, KindOdbc = 1, KindDao = 2 };

    skOptionDBPage();

    // The kind of the radio members; SetKind sets them.
    int GetKind() const;
    void SetKind(int kind);

    // Enables the fields the checked connection kind uses.
    void UpdateEnable();
    // The factory settings: DAO, the standard queries and, when the machine holds the
    // application key, the database file of the installation.
    void OnDefault();
    void OnBrowse();

    QString m_recordQuery, m_recordQueryId, m_connect, m_dbFile, m_table, m_where;
    int m_none = 1, m_odbc = 0, m_dao = 0;
    // Given by the caller: where the database file lies when the installation names no folder.
    QString m_programFolder;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
