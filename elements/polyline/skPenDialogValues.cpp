/*
 * Carries pen and end-mark values from a polyline into dialog fields, between fields and controls,
 * and out again as a change. SetPen and SetEnds fill the fields, the Install functions create the
 * controls, and the Exchange functions then move values between the two. PenChange and WriteEnds
 * finally pack the fields with flags for the values to apply. The control pointers stay null until
 * installation, so an exchange must come after it.
 */
#include "elements/polyline/skPenDialogValues.h"

#include "elements/linepainter/LineStyleCombos.h"
#include "elements/linepainter/skLineSample.h"
#include "elements/polyline/skPolyline.h"
#include "platform/ui/DataExchange.h"
#include "uikit/ColorPicker.h"

void skPenDialogValues::SetPen(const skPolyline& line)
{
    m_lineStyle = line.m_lineStyle;
    m_lineWidth = line.m_lineWidth;
    m_lineColor = line.m_lineColor;
}

skPenChange skPenDialogValues::PenChange(bool style, bool color) const
{
    skPenChange pen;
    // The style list yields style and width together, so one flag governs both and neither can be
    // applied without the other.
    pen.setLineStyle = pen.setLineWidth = style;
    // The fields are int for the exchange, while the change holds bytes; values from 0 to 255 come
    // through unaltered.
    pen.lineStyle = std::uint8_t(m_lineStyle);
    pen.lineWidth = std::uint8_t(m_lineWidth);
    pen.setLineColor = color;
    pen.lineColor = m_lineColor;
    return pen;
}

void skPenDialogValues::InstallPen(CDialog& dialog, int styleMode)
{
    m_styleCombo = InstallLineStyleCombo(dialog, IDC_LINE_STYLE, styleMode);
    m_colorPicker = InstallColorPicker(dialog, IDC_LINE_COLOR);
    m_preview = new skLineSample;
    // If the placeholder cannot be replaced, the sample is deleted and the pointer cleared. The
    // dialog then works without a preview, which is why UpdatePreview tests for null.
    if (!dialog.ReplaceDlgItem(IDC_PREVIEW, m_preview)) {
        delete m_preview;
        m_preview = nullptr;
    }
}

void skPenDialogValues::ExchangePen(CDataExchange* pDX)
{
    DDX_LineStyle(pDX, m_styleCombo, m_lineStyle, m_lineWidth);
    DDX_ColorPicker(pDX, m_colorPicker, m_lineColor);
}

void skPenDialogValues::UpdatePreview()
{
    if (m_preview)
        m_preview->SetLineSample(m_lineStyle, m_lineWidth, m_lineColor);
}

void skPenEndValues::SetEnds(const skPolyline& line)
{
    m_startStyle = line.m_lineStartStyle;
    m_startSize = line.m_lineStartSize;
    m_endStyle = line.m_lineEndStyle;
    m_endSize = line.m_lineEndSize;
}

void skPenEndValues::WriteEnds(skLineChange& change, bool startStyle, bool startSize, bool endStyle,
                               bool endSize) const
{
    // Touches just the end values, so a pen already stored in the change survives. Each value is
    // written even when its flag is false.
    change.setStartStyle = startStyle;
    change.startStyle = std::uint8_t(m_startStyle);
    change.setStartSize = startSize;
    change.startSize = m_startSize;
    change.setEndStyle = endStyle;
    change.endStyle = std::uint8_t(m_endStyle);
    change.setEndSize = endSize;
    change.endSize = m_endSize;
}

void skPenEndValues::InstallEnds(CDialog& dialog)
{
    m_startCombo = InstallLineEndCombo(dialog, IDC_START_STYLE);
    m_endCombo = InstallLineEndCombo(dialog, IDC_END_STYLE);
}

void skPenEndValues::ExchangeEnds(CDataExchange* pDX, unsigned endSizeEdit)
{
    DDX_LineEnd(pDX, m_startCombo, m_startStyle);
    DDX_Text(pDX, IDC_START_SIZE, m_startSize);
    // The range check directly follows the exchange of its own edit because, as in MFC, a failed
    // check sends the user back to the control exchanged last. Both 0 and 100 are accepted; at 40
    // plan units each, 100 makes 4000.
    DDV_MinMaxFloat(pDX, m_startSize, 0.0f, kMaxSize);
    DDX_LineEnd(pDX, m_endCombo, m_endStyle);
    DDX_Text(pDX, endSizeEdit, m_endSize);
    DDV_MinMaxFloat(pDX, m_endSize, 0.0f, kMaxSize);
}
