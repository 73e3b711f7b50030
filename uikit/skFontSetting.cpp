/*
 * Edits a copy of a label font in a modal dialog and gives it back after OK. DoDataExchange moves
 * the values both ways between m_font and the controls, and OnInitDialog prepares those controls
 * first.
 */
#include "uikit/skFontSetting.h"

#include "uikit/ColorPicker.h"
#include "uikit/ComboFillers.h"
#include "uikit/DataExchange.h"

#include "platform/ui/MessageBox.h"

#include <QComboBox>

skFontSetting::skFontSetting(QWidget* parent) : CDialog(IDD, parent) {}

bool skFontSetting::Edit(LabelFont& font, QWidget* parent)
{
    skFontSetting dialog(parent);
    dialog.m_font = font;
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    font = dialog.m_font;
    return true;
}

bool skFontSetting::OnInitDialog()
{
    m_colorPicker = new CColorPicker;
    ReplaceDlgItem(IDC_COLOR, m_colorPicker);
    FillFontCombo(GetDlgItemAs<QComboBox>(IDC_FONT));
    FillRatioCombo(GetDlgItemAs<QComboBox>(IDC_SIZE));
    FillAngleCombo(GetDlgItemAs<QComboBox>(IDC_ANGLE));
    // Comes last: as in MFC, the base call shows the values through DoDataExchange, which needs
    // the picker and the filled combos.
    return CDialog::OnInitDialog();
}

void skFontSetting::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_FONT, m_font.name);
    DDX_TextLength(IDC_SIZE, m_font.size, QString(), pDX);
    DDX_Angle(m_font.angle, pDX);
    DDX_Check(pDX, IDC_ITALIC, m_font.italic);
    DDX_Check(pDX, IDC_BOLD, m_font.bold);
    DDX_Check(pDX, IDC_UNDERLINE, m_font.underline);
    // Without a picker the other six values are still exchanged and the colour stays as it was.
    if (!m_colorPicker)
        return;
    if (pDX->m_bSaveAndValidate)
        m_font.color = m_colorPicker->GetColor();
    else
        m_colorPicker->SetColor(m_font.color);
}
