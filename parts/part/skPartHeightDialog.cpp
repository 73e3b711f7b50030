/*
 * Binds one edit field to m_height through DDX_Text and switches off the field's input method as
 * the dialog opens.
 */
#include "parts/part/skPartHeightDialog.h"

#include "platform/ui/DataExchange.h"

skPartHeightDialog::skPartHeightDialog(QWidget* parent) : CDialog(IDD, parent) {}

bool skPartHeightDialog::OnInitDialog()
{
    if (QWidget* edit = GetDlgItem(IDC_HEIGHT))
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    return CDialog::OnInitDialog();
}

void skPartHeightDialog::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_HEIGHT, m_height); }
