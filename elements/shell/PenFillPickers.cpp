/*
 * Places two colour pickers in a dialog and exchanges their colours with the caller's variables;
 * Install must come before Exchange, since the pointers are null until then.
 */
#include "elements/shell/PenFillPickers.h"

#include "uikit/ColorPicker.h"

void PenFillPickers::Install(CDialog& dialog)
{
    m_line = InstallColorPicker(dialog, IDC_LINE_COLOR);
    m_face = InstallColorPicker(dialog, IDC_FACE_COLOR);
}

void PenFillPickers::Exchange(CDataExchange* pDX, std::uint32_t& lineColor, std::uint32_t& faceColor)
{
    DDX_ColorPicker(pDX, m_line, lineColor);
    DDX_ColorPicker(pDX, m_face, faceColor);
}
