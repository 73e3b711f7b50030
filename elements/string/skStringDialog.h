// The dialog (template 137) in which the text input asks for a new text and
// its attributes: the text (1 to 100 characters, with the text history), the
// face, the height, the colour, the angle and the style boxes. It holds no
// model object: the caller copies the values in and out.
#pragma once

#include "platform/ui/Dialog.h"
#include "uikit/skFontSetting.h"

#include <QString>

#include <cstdint>

class CColorPicker;

class skStringDialog : public CDialog, public FontControls
{
public:
    static constexpr unsigned IDD = 137;
    static constexpr unsigned IDC_TEXT = 1004;
    static constexpr int kMaxTextLength = 100;

    explicit skStringDialog(QWidget* parent = nullptr);

    QString m_text;
    QString m_fontFace;
    int m_italic = 0;
    int m_bold = 0;
    int m_underline = 0;
    double m_angle = 0.0;
    double m_height = 0.0;
    std::uint32_t m_color = 0;
    CColorPicker* m_colorPicker = nullptr;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
