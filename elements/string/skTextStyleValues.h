// The text style group of the leader and dimension property dialogs: the face,
// the size in drawing millimetres (0 to 100; the objects store 100 times it),
// the colour and the italic, bold and underline boxes. Their several-object
// dialogs tick the group's four change boxes from its controls.
#pragma once

#include "uikit/skFontSetting.h"

#include <QString>

#include <cstdint>

class CColorPicker;
class CDataExchange;
class CDialog;
class skMultiChangeDialog;

class skTextStyleValues : public FontControls
{
public:
    static constexpr unsigned IDC_TEXT_COLOR = IDC_COLOR;

    // Italic 1, bold 2, underline 4.
    std::uint8_t StyleBits() const;
    void SetStyleBits(std::uint8_t bits);

    QString m_fontFace;
    double m_size = 0.0; // drawing millimetres
    std::uint32_t m_textColor = 0;
    int m_italic = 0;
    int m_bold = 0;
    int m_underline = 0;

protected:
    // The colour picker put in place, the face and size lists filled.
    void InstallTextStyle(CDialog& dialog);
    void ExchangeTextStyle(CDataExchange* pDX);

private:
    CColorPicker* m_textColorPicker = nullptr;
};
