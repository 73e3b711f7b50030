// The hint before the storage-contents window opens from the part sheets (template 109), which
// the user can switch off: the opener stores ClosePropertyDlg = !m_dontShow, also after Cancel.
#pragma once

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"

class CDlgClosePropertyConfirm : public CDialog
{
public:
    static constexpr unsigned IDD = 109;
    static constexpr unsigned IDC_DONT_SHOW = 1005;
    explicit CDlgClosePropertyConfirm(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    int m_dontShow = 0;

    void OnCancel() override
    {
        UpdateData(true);
        CDialog::OnCancel();
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, IDC_DONT_SHOW, m_dontShow); }
};
