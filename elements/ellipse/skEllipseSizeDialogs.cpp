/*
 * Exchanges and range-checks the width and height for two dialogs that differ only in the template
 * id they hand to their shared base.
 */
#include "elements/ellipse/skEllipseSizeDialogs.h"

#include "platform/ui/DataExchange.h"

skRectSizeDialog::skRectSizeDialog(unsigned templateId, QWidget* parent) : CDialog(templateId, parent) {}

bool skRectSizeDialog::OnInitDialog()
{
    for (const unsigned id : {IDC_WIDTH, IDC_HEIGHT})
        if (QWidget* edit = GetDlgItem(id))
            edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    return CDialog::OnInitDialog();
}

void skRectSizeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_WIDTH, m_width);
    // In MFC's data exchange a range check must directly follow its own field's DDX call, because
    // a failure returns the focus to the field exchanged last.
    DDV_MinMaxDouble(pDX, m_width, kMinSize, kMaxSize);
    DDX_Text(pDX, IDC_HEIGHT, m_height);
    DDV_MinMaxDouble(pDX, m_height, kMinSize, kMaxSize);
}

skEllipseRectDialog::skEllipseRectDialog(QWidget* parent) : skRectSizeDialog(IDD, parent) {}

skCircleRectDialog::skCircleRectDialog(QWidget* parent) : skRectSizeDialog(IDD, parent) {}
