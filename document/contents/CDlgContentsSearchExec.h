// The contents search dialog: the field to search (all fields, or one storage-contents field) and
// the keyword text. The caller searches with CContentsSetManager::SearchInField after OK.
#pragma once

#include "platform/ui/Dialog.h"

class CDlgContentsSearchExec : public CDialog
{
public:
    static constexpr unsigned IDD = 906;
    static constexpr unsigned IDC_FIELD = 1850;
    static constexpr unsigned IDC_KEYWORD = 1851;

    explicit CDlgContentsSearchExec(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    // After OK: the chosen field's name (empty: every field) and the keyword text.
    QString m_fieldName;
    QString m_keyword;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
