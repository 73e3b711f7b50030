/*
 * Offers the two editions as radio buttons and keeps the choice for GetEdition to return after the
 * dialog closes.
 */
#include "updater/EditionDialog.h"

#include "platform/ui/MessageBox.h"
#include "updater/UpdaterResources.h"
#include "updater/UpdaterStrings.h"

namespace updater {

CEditionDialog::CEditionDialog(QWidget *parent) : CDialog(IDD_EDITION, parent)
{
    SetResourceModule(&UpdaterResources());
}

bool CEditionDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckRadioButton(IDC_EDITION_PRO2, IDC_EDITION_PRO3, IDC_EDITION_PRO3);
    return true;
}

void CEditionDialog::OnOK()
{
    // Read before EndDialog, while the buttons still exist; Pro3 stands for anything but Pro2.
    m_edition = IsDlgButtonChecked(IDC_EDITION_PRO2) ? Edition::Pro2 : Edition::Pro3;
    EndDialog(platform::ui::IDOK);
}

} // namespace updater
