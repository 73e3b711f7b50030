/*
 * Asks for the sibling and a plan name, or for the name alone. OK copies the controls into the
 * public members and closes only if the name is accepted, so a refusal leaves the dialog open. The
 * caller reads the members after DoModal returns IDOK.
 */
#include "appselect/SelectDialogs.h"

#include "appselect/FloorPlanName.h"
#include "appselect/QuaysideApp.h"
#include "appselect/QuaysideStrings.h"
#include "platform/ui/MessageBox.h"

namespace quayside {

skSelectDialog::skSelectDialog(int nameLimit, QWidget *parent) : CDialog(IDD_SELECT, parent), m_nameLimit(nameLimit)
{
    // Set before the dialog is shown, so that its template comes from this library and not from
    // the caller's resources.
    SetResourceModule(&QuaysideResources());
    MapNotify(IDC_RADIO_MOSAIX, platform::ui::Notify::Clicked, [this] { GetDlgItem(IDC_NAME)->setEnabled(false); });
    MapNotify(IDC_RADIO_FLYLEAF, platform::ui::Notify::Clicked, [this] { GetDlgItem(IDC_NAME)->setEnabled(true); });
}

bool skSelectDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckRadioButton(IDC_RADIO_MOSAIX, IDC_RADIO_FLYLEAF, m_choice == 0 ? IDC_RADIO_MOSAIX : IDC_RADIO_FLYLEAF);
    GetDlgItem(IDC_NAME)->setEnabled(m_choice == 1);
    SetDlgItemText(IDC_NAME_LIMIT, QuaysideString(IDS_NAME_LIMIT));
    return true;
}

void skSelectDialog::OnOK()
{
    m_choice = IsDlgButtonChecked(IDC_RADIO_MOSAIX) ? 0 : 1;
    m_name = GetDlgItemText(IDC_NAME);
    // The name is checked only for Flyleaf. The check can create a folder, so it must not run when
    // Mosaix is chosen.
    if (m_choice == 1 && !CheckFloorPlanName(m_name, m_nameLimit))
        return;
    EndDialog(platform::ui::IDOK);
}

skMadoriNameDialog::skMadoriNameDialog(int nameLimit, QWidget *parent)
    : CDialog(IDD_MADORI_NAME, parent), m_nameLimit(nameLimit)
{
    SetResourceModule(&QuaysideResources());
}

void skMadoriNameDialog::OnOK()
{
    m_name = GetDlgItemText(IDC_NAME);
    if (CheckFloorPlanName(m_name, m_nameLimit))
        EndDialog(platform::ui::IDOK);
}

} // namespace quayside
