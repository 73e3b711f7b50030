/*
 * Holds the pen and fill values between a polygon, the dialog controls and the resulting change
 * record. Values come in through SetPenAndHatch, pass to and from the controls in ExchangeValues,
 * and leave through Change. InstallControls must run before the first exchange, because it sets
 * the line style list that the exchange uses.
 */
#include "elements/polygon/skBrushDialogValues.h"

#include "elements/linepainter/LineStyleCombos.h"
#include "elements/polygon/skPolygon.h"
#include "elements/slope/skRectSample.h"
#include "platform/ui/DataExchange.h"
#include "uikit/ComboFillers.h"

#include <QComboBox>

void skBrushDialogValues::SetPenAndHatch(const skPolygon& polygon)
{
    std::uint8_t lineStyle = 0, lineWidth = 0, hatchStyle = 0, hatchWidth = 0;
    platform::gdi::COLORREF lineColor = 0, hatchColor = 0;
    polygon.GetPenAndHatch(lineStyle, lineWidth, lineColor, hatchStyle, hatchWidth, hatchColor);
    m_lineStyle = lineStyle;
    m_lineWidth = lineWidth;
    m_lineColor = lineColor;
    m_hatchStyle = hatchStyle;
    m_hatchWidth = hatchWidth;
    m_hatchColor = hatchColor;
}

skPolygonChange skBrushDialogValues::Change(bool pen, bool lineColor, bool hatchStyle, bool hatchColor) const
{
    // Every value is copied even when its flag is off, so a reader must check the flag first. A
    // hatch style of -1, for example, arrives as 255 after the cast to a byte.
    skPolygonChange change;
    change.pen.setLineStyle = change.pen.setLineWidth = pen;
    change.pen.lineStyle = std::uint8_t(m_lineStyle);
    change.pen.lineWidth = std::uint8_t(m_lineWidth);
    change.pen.setLineColor = lineColor;
    change.pen.lineColor = m_lineColor;
    change.setHatchStyle = hatchStyle;
    change.hatchStyle = std::uint8_t(m_hatchStyle);
    change.hatchWidth = std::uint8_t(m_hatchWidth);
    change.setHatchColor = hatchColor;
    change.hatchColor = m_hatchColor;
    return change;
}

void skBrushDialogValues::InstallControls(CDialog& dialog)
{
    m_pickers.Install(dialog);
    m_lineStyleCombo = InstallLineStyleCombo(dialog, IDC_LINE_STYLE);
    FillHatchStyleCombo(dialog.GetDlgItemAs<QComboBox>(IDC_HATCH_STYLE));
    m_preview = new skRectSample;
    // If the preview cannot be put in place it is deleted here, and the null pointer turns
    // UpdatePreview into a no-op.
    if (!dialog.ReplaceDlgItem(IDC_PREVIEW, m_preview)) {
        delete m_preview;
        m_preview = nullptr;
    }
}

void skBrushDialogValues::ExchangeValues(CDataExchange* pDX)
{
    DDX_LineStyle(pDX, m_lineStyleCombo, m_lineStyle, m_lineWidth);
    DDX_CBIndex(pDX, IDC_HATCH_STYLE, m_hatchStyle);
    m_pickers.Exchange(pDX, m_lineColor, m_hatchColor);
}

void skBrushDialogValues::UpdatePreview()
{
    // A hatch style of -1, meaning no selection, is drawn as 0, without a fill.
    if (m_preview)
        m_preview->SetSample(m_lineStyle, std::max(m_hatchStyle, 0), m_lineWidth, m_lineColor, m_hatchColor);
}
