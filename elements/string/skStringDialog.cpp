/*
 * Carries a text's values through the dialogs: SetText copies them from the model, ExchangeText
 * moves them between members and controls, and Change packs them into a record for the caller. The
 * dialogs for one and for several texts share this path; the latter adds a tick per group of
 * values, and only ticked groups are flagged. Controls must be installed before the first
 * exchange, which needs the colour picker.
 */
#include "elements/string/skStringDialog.h"

#include "platform/ui/DataExchange.h"
#include "uikit/ColorPicker.h"
#include "uikit/ComboFillers.h"
#include "uikit/DataExchange.h"

#include <QComboBox>
#include <QLineEdit>

using platform::ui::Notify;

void skTextDialogValues::SetText(const skString& text)
{
    m_text = text.m_text;
    m_fontFace = text.m_fontFace;
    // The style bits become 0 or 1, as the check boxes expect.
    m_italic = (text.m_style & skString::StyleItalic) != 0;
    m_bold = (text.m_style & skString::StyleBold) != 0;
    m_underline = (text.m_style & skString::StyleUnderline) != 0;
    m_angle = text.m_angle;
    // A height of 350 plan units shows as 3.5; Change multiplies by the same scale on the way
    // back.
    m_height = text.m_height / skString::kDrawingScale;
    m_color = text.m_color;
}

skStringChange skTextDialogValues::Change(bool text, bool font, bool height, bool color, bool angle,
                                          bool style) const
{
    // The values are filled in whatever the flags say, so a reader must test the flag first. Both
    // alignment flags keep their 0, which leaves each text's alignment alone.
    skStringChange change;
    change.textFlag = text;
    change.text = m_text;
    change.fontFlag = font;
    change.font = m_fontFace;
    change.heightFlag = height;
    change.height = m_height * skString::kDrawingScale;
    change.colorFlag = color;
    change.color = m_color;
    change.angleFlag = angle;
    change.angle = m_angle;
    change.styleFlag = style;
    change.italic = m_italic;
    change.bold = m_bold;
    change.underline = m_underline;
    return change;
}

void skTextDialogValues::InstallTextControls(CDialog& dialog)
{
    m_colorPicker = InstallColorPicker(dialog, IDC_COLOR);
    FillStringHistoryCombo(dialog.GetDlgItemAs<QComboBox>(IDC_TEXT));
    FillFontCombo(dialog.GetDlgItemAs<QComboBox>(IDC_FONT));
    FillRatioCombo(dialog.GetDlgItemAs<QComboBox>(IDC_SIZE));
    FillAngleCombo(dialog.GetDlgItemAs<QComboBox>(IDC_ANGLE));
    if (auto* text = dialog.GetDlgItemAs<QComboBox>(IDC_TEXT); text && text->lineEdit())
        text->lineEdit()->setMaxLength(kMaxTextLength);
}

void skTextDialogValues::ExchangeText(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_TEXT, m_text);
    // The check follows the exchange of the same field, as it tests the value just read. The
    // minimum of 1 refuses an empty text, also in the dialog for several texts when the text is
    // not ticked.
    DDV_MinMaxTextLength(pDX, kMaxTextLength, m_text, 1);
    DDX_Text(pDX, IDC_FONT, m_fontFace);
    DDX_TextLength(IDC_SIZE, m_height, QString(), pDX);
    DDX_Angle(m_angle, pDX);
    DDX_Check(pDX, IDC_ITALIC, m_italic);
    DDX_Check(pDX, IDC_BOLD, m_bold);
    DDX_Check(pDX, IDC_UNDERLINE, m_underline);
    DDX_ColorPicker(pDX, m_colorPicker, m_color);
}

bool skStringDialog::OnInitDialog()
{
    InstallTextControls(*this);
    const bool focus = CDialog::OnInitDialog();
    // A text that is not in the history shows too.
    if (auto* text = GetDlgItemAs<QComboBox>(IDC_TEXT))
        text->setEditText(m_text);
    return focus;
}

bool skMultiStrChangeDialog::OnInitDialog()
{
    InstallTextControls(*this);
    // These lists can be picked from or typed into, so both notifications tick the box that marks
    // the value as changed.
    for (const auto& [control, box] : {std::pair{IDC_TEXT, IDC_CHANGE_TEXT}, {IDC_SIZE, IDC_CHANGE_SIZE},
                                       {IDC_ANGLE, IDC_CHANGE_ANGLE}}) {
        TickOn(control, Notify::SelChange, box);
        TickOn(control, Notify::Change, box);
    }
    TickOn(IDC_FONT, Notify::SelChange, IDC_CHANGE_FONT);
    // The three style boxes share one tick because the change record replaces the style as a
    // whole: ticking it for bold also sets italic and underline in each text.
    for (unsigned style : {IDC_ITALIC, IDC_BOLD, IDC_UNDERLINE})
        TickOn(style, Notify::Clicked, IDC_CHANGE_STYLE);
    TickOnPick(IDC_COLOR, IDC_CHANGE_COLOR, m_color);
    const bool focus = CDialog::OnInitDialog();
    // The text is put in after the base call, so that one missing from the history list is shown
    // as well.
    if (auto* text = GetDlgItemAs<QComboBox>(IDC_TEXT))
        text->setEditText(m_text);
    return focus;
}

void skMultiStrChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    // The shared values go first; the ticks after them are this dialog's own.
    ExchangeText(pDX);
    DDX_Check(pDX, IDC_CHANGE_TEXT, m_changeText);
    DDX_Check(pDX, IDC_CHANGE_FONT, m_changeFont);
    DDX_Check(pDX, IDC_CHANGE_SIZE, m_changeSize);
    DDX_Check(pDX, IDC_CHANGE_COLOR, m_changeColor);
    DDX_Check(pDX, IDC_CHANGE_ANGLE, m_changeAngle);
    DDX_Check(pDX, IDC_CHANGE_STYLE, m_changeStyle);
}

skStringChange skMultiStrChangeDialog::Change() const
{
    // The qualified name is needed, as this method hides the one with six arguments. An unticked
    // group stays in the record with a flag of 0.
    return skTextDialogValues::Change(m_changeText != 0, m_changeFont != 0, m_changeSize != 0, m_changeColor != 0,
                                      m_changeAngle != 0, m_changeStyle != 0);
}
