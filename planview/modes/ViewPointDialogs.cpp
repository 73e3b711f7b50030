/*
 * Connects the view-point dialogs' controls with their members; the dialog with a name exchanges
 * that first and leaves the eye height to its base class.
 */
#include "planview/modes/ViewPointDialogs.h"

#include "uikit/DataExchange.h"

void skViewHintDialog::DoDataExchange(CDataExchange* pDX) { DDX_Check(pDX, IDC_NO_MORE, m_noMore); }

bool skViewAroundDialog::OnInitDialog()
{
    const bool focus = CDialog::OnInitDialog();
    InstallEyeHeightButtons(*this, m_height);
    return focus;
}

void skViewAroundDialog::DoDataExchange(CDataExchange* pDX) { ExchangeEyeHeight(pDX, m_height); }

void skViewDirDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_name);
    skViewAroundDialog::DoDataExchange(pDX);
}
