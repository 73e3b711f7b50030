/*
 * Fills the dialog's fields from members that the caller must set before it opens.
 */
#include "planview/modes/skMeasureDialog.h"

skMeasureDialog::skMeasureDialog(QWidget* parent) : CDialog(IDD, parent) {}

bool skMeasureDialog::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    setWindowTitle(m_caption);
    SetDlgItemText(IDC_LABEL, m_label);
    SetDlgItemText(IDC_VALUE, m_value);
    return result;
}
