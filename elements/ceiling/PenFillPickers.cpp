/*
 * Replaces two dialog items with colour pickers and carries their colours to and from the caller's
 * values. Install has to come before Exchange, which does nothing while either picker is null.
 */
#include "elements/ceiling/PenFillPickers.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "uikit/ColorPicker.h"

void PenFillPickers::Install(CDialog& dialog)
{
    m_line = new CColorPicker;
    dialog.ReplaceDlgItem(IDC_LINE_COLOR, m_line);
    m_face = new CColorPicker;
    dialog.ReplaceDlgItem(IDC_FACE_COLOR, m_face);
}

void PenFillPickers::Exchange(CDataExchange* pDX, std::uint32_t& lineColor, std::uint32_t& faceColor)
{
    if (!m_line || !m_face)
        return;
    if (pDX->m_bSaveAndValidate) {
        lineColor = m_line->GetColor();
        faceColor = m_face->GetColor();
    } else {
        m_line->SetColor(lineColor);
        m_face->SetColor(faceColor);
    }
}
