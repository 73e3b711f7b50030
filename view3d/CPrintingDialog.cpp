#include "view3d/CPrintingDialog.h"

#include "platform/ui/MessageBox.h"

bool CPrintingDialog::OnInitDialog()
{
    // The program's name as its message boxes show it (the process name is not the user's word).
    setWindowTitle(platform::ui::messageBoxCaption());
    return CDialog::OnInitDialog();
}

void CPrintingDialog::OnCancel()
{
    m_aborted = true;
    hide();
}
