/*
 * Moves the text style group between a dialog's controls and plain fields, and packs the three
 * style boxes into one byte. InstallTextStyle has to run before ExchangeTextStyle, which passes on
 * the colour picker pointer stored there.
 */
#include "elements/string/skTextStyleValues.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "uikit/ColorPicker.h"
#include "uikit/ComboFillers.h"
#include "uikit/DataExchange.h"

#include <QComboBox>

std::uint8_t skTextStyleValues::StyleBits() const
{
    // Any non-zero box value sets its bit; bold with underline gives 2 | 4 = 6.
    return std::uint8_t((m_italic ? 1 : 0) | (m_bold ? 2 : 0) | (m_underline ? 4 : 0));
}

void skTextStyleValues::SetStyleBits(std::uint8_t bits)
{
    m_italic = (bits & 1) != 0;
    m_bold = (bits & 2) != 0;
    m_underline = (bits & 4) != 0;
}

void skTextStyleValues::InstallTextStyle(CDialog& dialog)
{
    m_textColorPicker = InstallColorPicker(dialog, IDC_TEXT_COLOR);
    FillFontCombo(dialog.GetDlgItemAs<QComboBox>(IDC_FONT));
    FillRatioCombo(dialog.GetDlgItemAs<QComboBox>(IDC_SIZE));
}

void skTextStyleValues::ExchangeTextStyle(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_FONT, m_fontFace);
    DDX_TextLength(IDC_SIZE, m_size, QString(), pDX);
    // The limits apply to drawing millimetres, before any scaling by the objects.
    DDV_MinMaxDouble(pDX, m_size, 0.0, 100.0);
    DDX_ColorPicker(pDX, m_textColorPicker, m_textColor);
    DDX_Check(pDX, IDC_ITALIC, m_italic);
    DDX_Check(pDX, IDC_BOLD, m_bold);
    DDX_Check(pDX, IDC_UNDERLINE, m_underline);
}
