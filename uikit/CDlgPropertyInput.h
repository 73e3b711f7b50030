// フィールドの追加、変更 (template 113): the name and data type of a storage-contents field; for a
// change the name is shown read-only with its type preselected.
#pragma once

#include "platform/ui/Dialog.h"

class CDlgPropertyInput : public CDialog
{
public:
    static constexpr unsigned IDD = 113;
    static constexpr unsigned IDC_NAME = 1496, IDC_TYPE = 1012;
    enum DataType { Text = 0, Integer = 1, Decimal = 2, Url = 3 };

    explicit CDlgPropertyInput(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    QString m_name;
    int m_type = -1;
    bool m_nameEditable = true;

    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
};
