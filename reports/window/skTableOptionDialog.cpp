/*
 * Fills the font list before the base class's own initialisation, then exchanges face, height and
 * margin with the controls, both lengths limited to 0.1 to 1000. A template without the font
 * control leaves m_face alone.
 */
#include "reports/window/skTableOptionDialog.h"

#include "platform/ui/DataExchange.h"
#include "uikit/ComboFillers.h"

#include <QComboBox>

skTableOptionDialog::skTableOptionDialog(QWidget* parent) : CDialog(IDD, parent) {}

bool skTableOptionDialog::OnInitDialog()
{
    if (auto* faces = GetDlgItemAs<QComboBox>(IDC_FONT))
        FillFontCombo(faces);
    return CDialog::OnInitDialog();
}

void skTableOptionDialog::DoDataExchange(CDataExchange* pDX)
{
    if (GetDlgItem(IDC_FONT))
        DDX_CBString(pDX, IDC_FONT, m_face);
    DDX_Text(pDX, IDC_HEIGHT, m_height);
    DDV_MinMaxDouble(pDX, m_height, 0.1, 1000);
    DDX_Text(pDX, IDC_MARGIN, m_margin);
    DDV_MinMaxDouble(pDX, m_margin, 0.1, 1000);
}
