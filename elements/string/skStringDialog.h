// The text dialogs: the text input's dialog for a new text (template 137) and
// the property dialogs of one text (191) and of several texts (167). They
// share the values of a text: the text (1 to 100 characters, with the text
// history), the face, the height, the colour, the angle and the style boxes.
// They hold no model object: the caller copies the values in and out.
#pragma once

#include "elements/shell/skMultiChangeDialog.h"
#include "elements/string/skString.h"
#include "platform/ui/Dialog.h"
#include "uikit/skFontSetting.h"

#include <QString>

#include <cstdint>

class CColorPicker;

class skTextDialogValues : public FontControls
{
public:
    static constexpr unsigned IDC_TEXT = 1004;
    static constexpr int kMaxTextLength = 100;

    // The text's values; its height in drawing millimetres.
    void SetText(const skString& text);
    // The values as a change under the flags (the alignment never changes); the height back in
    // plan units.
    skStringChange Change(bool text, bool font, bool height, bool color, bool angle, bool style) const;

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
    // The colour picker put in place and the text, face, size and angle lists filled.
    void InstallTextControls(CDialog& dialog);
    void ExchangeText(CDataExchange* pDX);
};

class skStringDialog : public CDialog, public skTextDialogValues
{
public:
    static constexpr unsigned IDD = 137;

    explicit skStringDialog(QWidget* parent = nullptr) : skStringDialog(IDD, parent) {}

protected:
    skStringDialog(unsigned templateId, QWidget* parent) : CDialog(templateId, parent) {}
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override { ExchangeText(pDX); }
};

class skSingleStrChangeDialog : public skStringDialog
{
public:
    static constexpr unsigned IDD = 191;
    explicit skSingleStrChangeDialog(QWidget* parent = nullptr) : skStringDialog(IDD, parent) {}
};

class skMultiStrChangeDialog : public skMultiChangeDialog, public skTextDialogValues
{
public:
    static constexpr unsigned IDD = 167;
    static constexpr unsigned IDC_CHANGE_TEXT = 1081;
    static constexpr unsigned IDC_CHANGE_FONT = 1082;
    static constexpr unsigned IDC_CHANGE_SIZE = 1083;
    static constexpr unsigned IDC_CHANGE_COLOR = 1084;
    static constexpr unsigned IDC_CHANGE_ANGLE = 1085;
    static constexpr unsigned IDC_CHANGE_STYLE = 1086;

    explicit skMultiStrChangeDialog(QWidget* parent = nullptr) : skMultiChangeDialog(IDD, parent) {}

    int m_changeText = 0;
    int m_changeFont = 0;
    int m_changeSize = 0;
    int m_changeColor = 0;
    int m_changeAngle = 0;
    int m_changeStyle = 0;

    skStringChange Change() const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
