/*
 * Adds an angle field to the base size dialog, turning off input methods for its edit box and
 * exchanging its value before the base fields.
 */
#include "elements/slope/skRectangleDialog.h"

#include "platform/ui/DataExchange.h"

skRectangleDialog::skRectangleDialog(QWidget* parent) : skRectSizeDialog(IDD, parent) {}

bool skRectangleDialog::OnInitDialog()
{
    if (QWidget* edit = GetDlgItem(IDC_ANGLE))
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    return skRectSizeDialog::OnInitDialog();
}

void skRectangleDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_ANGLE, m_angle);
    skRectSizeDialog::DoDataExchange(pDX);
}
