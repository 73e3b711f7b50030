// The text font dialog (template 884) behind the font buttons of the floor,
// room and text property dialogs: face, size, colour, angle and the bold,
// italic and underline boxes of one label font. It holds plain values: the
// opener hands all seven over and takes all seven back after OK.
#pragma once

#include "platform/ui/Dialog.h"

#include <QString>

#include <cstdint>

class CColorPicker;

// One label font as the font dialog edits it.
struct LabelFont
{
    QString name;
    double size = 0.0;
    std::uint32_t color = 0; // RGB, red in the low byte
    double angle = 0.0;      // degrees
    int bold = 0;
    int italic = 0;
    int underline = 0;

    bool operator==(const LabelFont&) const = default;
};

// The control numbers of a font group, the same in every dialog that has one.
struct FontControls
{
    static constexpr unsigned IDC_SIZE = 1005;
    static constexpr unsigned IDC_COLOR = 1006;
    static constexpr unsigned IDC_ANGLE = 1007;
    static constexpr unsigned IDC_BOLD = 1008;
    static constexpr unsigned IDC_ITALIC = 1012;
    static constexpr unsigned IDC_UNDERLINE = 1013;
    static constexpr unsigned IDC_FONT = 1017;
};

class skFontSetting : public CDialog, public FontControls
{
public:
    static constexpr unsigned IDD = 884;

    explicit skFontSetting(QWidget* parent = nullptr);

    // Runs the dialog on font; after OK font takes all seven values and the
    // answer is true, after Cancel font is left as it was.
    static bool Edit(LabelFont& font, QWidget* parent);

    LabelFont m_font;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CColorPicker* m_colorPicker = nullptr;
};
