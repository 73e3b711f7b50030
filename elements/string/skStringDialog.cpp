#include "elements/string/skStringDialog.h"

#include "uikit/ColorPicker.h"
#include "uikit/ComboFillers.h"
#include "uikit/DataExchange.h"

#include <QComboBox>
#include <QLineEdit>

skStringDialog::skStringDialog(QWidget* parent) : CDialog(IDD, parent) {}

bool skStringDialog::OnInitDialog()
{
    m_colorPicker = new CColorPicker;
    ReplaceDlgItem(IDC_COLOR, m_colorPicker);
    FillStringHistoryCombo(GetDlgItemAs<QComboBox>(IDC_TEXT));
    FillFontCombo(GetDlgItemAs<QComboBox>(IDC_FONT));
    FillRatioCombo(GetDlgItemAs<QComboBox>(IDC_SIZE));
    FillAngleCombo(GetDlgItemAs<QComboBox>(IDC_ANGLE));
    if (auto* text = GetDlgItemAs<QComboBox>(IDC_TEXT); text && text->lineEdit())
        text->lineEdit()->setMaxLength(kMaxTextLength);
    return CDialog::OnInitDialog();
}

void skStringDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_TEXT, m_text);
    DDV_MinMaxTextLength(pDX, kMaxTextLength, m_text, 1);
    DDX_Text(pDX, IDC_FONT, m_fontFace);
    DDX_TextLength(IDC_SIZE, m_height, QString(), pDX);
    DDX_Angle(m_angle, pDX);
    DDX_Check(pDX, IDC_ITALIC, m_italic);
    DDX_Check(pDX, IDC_BOLD, m_bold);
    DDX_Check(pDX, IDC_UNDERLINE, m_underline);
    if (!m_colorPicker)
        return;
    if (pDX->m_bSaveAndValidate)
        m_color = m_colorPicker->GetColor();
    else
        m_colorPicker->SetColor(m_color);
}
