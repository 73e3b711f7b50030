// The line-colour (1070) and face-colour (1072) picker buttons that the
// property dialogs of ceilings, beams and zones put in place of their
// template buttons, and their data exchange.
#pragma once

#include <cstdint>

class CColorPicker;
class CDataExchange;
class CDialog;

class PenFillPickers
{
public:
    static constexpr unsigned IDC_LINE_COLOR = 1070;
    static constexpr unsigned IDC_FACE_COLOR = 1072;

    void Install(CDialog& dialog);
    void Exchange(CDataExchange* pDX, std::uint32_t& lineColor, std::uint32_t& faceColor);

private:
    CColorPicker* m_line = nullptr;
    CColorPicker* m_face = nullptr;
};
