/*
 * A help window whose OK and Cancel both just close it; closing deletes the object, so it has to
 * be created with new and not used afterwards.
 */
#include "palettes/skLayoutHelp.h"

#include "platform/ui/MessageBox.h"

skLayoutHelp::skLayoutHelp(QWidget* parent) : CDialog(IDD, parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

bool skLayoutHelp::OnInitDialog()
{
    resize(480, 480);
    if (QWidget* close = GetDlgItem(platform::ui::IDOK))
        close->setGeometry(365, 410, 100, 25);
    CDialog::OnInitDialog();
    return true;
}

void skLayoutHelp::OnOK()
{
    close();
}

void skLayoutHelp::OnCancel()
{
    close();
}
