#include "planview/modes/ViewPointDialogs.h"

#include "uikit/DataExchange.h"

void skViewHintDialog::DoDataExchange(CDataExchange* pDX) { DDX_Check(pDX, IDC_NO_MORE, m_noMore); }

bool skViewAroundDialog::OnInitDialog()
{
    const bool focus = CDialog::OnInitDialog();
    EnableTypedHeight(m_height != 1500.0 && m_height != 1150.0);
    for (unsigned id : {IDC_EYE_STANDING, IDC_EYE_SEATED, IDC_EYE_TYPED})
        MapNotify(id, platform::ui::Notify::Clicked, [this, id] { EnableTypedHeight(id == IDC_EYE_TYPED); });
    return focus;
}

void skViewAroundDialog::EnableTypedHeight(bool on)
{
    for (unsigned id : {IDC_EYE_HEIGHT, IDC_MM})
        if (QWidget* item = GetDlgItem(id))
            item->setEnabled(on);
}

void skViewAroundDialog::DoDataExchange(CDataExchange* pDX) { ExchangeEyeHeight(pDX, m_height); }

void skViewDirDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_name);
    skViewAroundDialog::DoDataExchange(pDX);
}
