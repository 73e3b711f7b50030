/*
 * Turns the checked one of four radio buttons into m_mode by its place in the array, so
 * IDC_BOTH_SAME gives 2; with none checked m_mode keeps its value.
 */
#include "palettes/skKaikoMergeDialog.h"

skKaikoMergeDialog::skKaikoMergeDialog(QWidget* parent) : CDialog(IDD, parent) {}

bool skKaikoMergeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_FRONT, 1);
    return true;
}

void skKaikoMergeDialog::OnOK()
{
    const unsigned buttons[] = {IDC_FRONT, IDC_BACK, IDC_BOTH_SAME, IDC_BOTH_OWN};
    for (std::int32_t mode = 0; mode < 4; ++mode)
        if (IsDlgButtonChecked(buttons[mode])) {
            m_mode = mode;
            break;
        }
    CDialog::OnOK();
}
