// The choice of a parts tally's columns: a registered field set, or fields put together from
// the kind's list, with the total switch. Registered sets can be added, renamed and deleted; OK
// keeps the choice as the last-used set and writes every set of the kind to FLDSET.INI.
#pragma once

#include "platform/ui/Dialog.h"
#include "reports/fieldsets/FieldSets.h"

class QListWidget;

class skFieldSetDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 457;
    static constexpr unsigned IDC_TOTAL = 1147;
    static constexpr unsigned IDC_FIELDS = 1159;
    static constexpr unsigned IDC_SETS = 1337;
    static constexpr unsigned IDC_CHOSEN = 1338;
    static constexpr unsigned IDC_ADD = 1339;
    static constexpr unsigned IDC_REMOVE = 1340;
    static constexpr unsigned IDC_UP = 1341;
    static constexpr unsigned IDC_DOWN = 1342;
    static constexpr unsigned IDC_REGISTER = 1343;
    static constexpr unsigned IDC_DELETE = 1344;
    static constexpr unsigned IDC_RENAME = 1350;

    // `filePath`: FLDSET.INI.
    skFieldSetDialog(int kind, QString filePath, QWidget* parent = nullptr);

    int Kind() const { return m_kind; }
    bool HasSet(const QString& name) const { return m_sets.count(name) != 0; }
    const FieldSetMap& Sets() const { return m_sets; }

    // The result after OK.
    std::vector<int> m_fields;
    bool m_total = true;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    QListWidget* List(unsigned id) const;
    void FillAvailable();
    void OnSetSelect();
    void OnAddField();
    void OnRemoveField();
    void Move(int step);
    void OnRegisterSet();
    void OnRenameSet();
    void OnDeleteSet();
    void UpdateButtons();
    QString SelectedSetName() const;
    bool SelectedSetIsProtected() const;
    std::vector<int> ChosenFields() const;

    int m_kind;
    QString m_filePath;
    FieldSetMap m_sets;
};
