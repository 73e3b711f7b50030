/*
 * Shows the import's result lines in one control, each ended by CR LF.
 */
#include "document/contents/CDlgImportResult.h"

bool CDlgImportResult::OnInitDialog()
{
    CDialog::OnInitDialog();
    QString text;
    for (const QString& line : m_lines)
        text += line + QStringLiteral("\r\n");
    SetDlgItemText(IDC_RESULT, text);
    return true;
}
