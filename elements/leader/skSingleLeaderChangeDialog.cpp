#include "elements/leader/skSingleLeaderChangeDialog.h"

#include "platform/ui/DataExchange.h"
#include "uikit/ColorPicker.h"
#include "uikit/ComboFillers.h"
#include "uikit/DataExchange.h"

#include <QComboBox>

#include <algorithm>

skSingleLeaderChangeDialog::skSingleLeaderChangeDialog(QWidget* parent) : CDialog(IDD, parent) {}

bool skSingleLeaderChangeDialog::OnInitDialog()
{
    m_textColorPicker = InstallColorPicker(*this, IDC_TEXT_COLOR);
    m_lineColorPicker = InstallColorPicker(*this, IDC_LINE_COLOR);
    FillFontCombo(GetDlgItemAs<QComboBox>(IDC_FONT));
    FillRatioCombo(GetDlgItemAs<QComboBox>(IDC_SIZE));
    FillLineStyleCombo(GetDlgItemAs<QComboBox>(IDC_LINE_STYLE));
    if (auto* shapes = GetDlgItemAs<QComboBox>(IDC_START_SHAPE))
        for (int id = 0; id < kStartShapes; ++id)
            shapes->addItem(QString::number(id + 1), id);
    return CDialog::OnInitDialog();
}

void skSingleLeaderChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_TEXT, m_text);
    DDV_MinMaxTextLength(pDX, kMaxTextLength, m_text, 0);
    DDX_Text(pDX, IDC_FONT, m_fontFace);
    DDX_TextLength(IDC_SIZE, m_size, QString(), pDX);
    DDV_MinMaxDouble(pDX, m_size, 0.0, 100.0);
    DDX_ColorPicker(pDX, m_textColorPicker, m_textColor);
    DDX_Check(pDX, IDC_ITALIC, m_italic);
    DDX_Check(pDX, IDC_BOLD, m_bold);
    DDX_Check(pDX, IDC_UNDERLINE, m_underline);
    int style = m_lineStyle;
    DDX_CBIndex(pDX, IDC_LINE_STYLE, style);
    m_lineStyle = std::uint8_t(std::max(style, 0));
    DDX_ColorPicker(pDX, m_lineColorPicker, m_lineColor);
    DDX_Text(pDX, IDC_TEXT_FLOAT, m_textFloat);
    DDV_MinMaxDouble(pDX, m_textFloat, 0.0, 10.0);
    // An id outside the list shows the first mark.
    int shape = m_startShape < kStartShapes ? m_startShape : 0;
    DDX_CBIndex(pDX, IDC_START_SHAPE, shape);
    m_startShape = std::uint8_t(std::max(shape, 0));
    DDX_Text(pDX, IDC_START_SIZE, m_startSize);
    DDV_MinMaxDouble(pDX, m_startSize, 0.0, 100.0);
}
