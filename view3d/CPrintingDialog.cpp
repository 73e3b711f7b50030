#include "view3d/CPrintingDialog.h"

#include <QApplication>

bool CPrintingDialog::OnInitDialog()
{
    setWindowTitle(QApplication::applicationDisplayName());
    return CDialog::OnInitDialog();
}

void CPrintingDialog::OnCancel()
{
    m_aborted = true;
    hide();
}
