/*
 * Moves leader values between a leader, the dialog controls and a change record. SetLeader fills
 * the values, the data exchange passes them to and from the controls, and Change packs them with
 * one flag per group. The dialog for one leader adds the text to the shared controls; the one for
 * several has no text field but a tick box for each group, and those ticks become the flags.
 */
#include "elements/leader/skSingleLeaderChangeDialog.h"

#include "elements/linepainter/LineStyleCombos.h"
#include "platform/ui/DataExchange.h"
#include "uikit/ColorPicker.h"
#include "uikit/DataExchange.h"


using platform::ui::Notify;

void skLeaderDialogValues::SetLeader(const skLeader& leader)
{
    m_text = leader.m_text;
    m_fontFace = leader.m_fontFace;
    // The dialog works in drawing millimetres: a stored height of 250 shows as 2.5, and
    // ApplyAttrChange multiplies it by 100 again.
    m_size = leader.m_textHeight / skLeader::kDrawingScale;
    m_textColor = leader.m_textColor;
    SetStyleBits(leader.m_textStyle);
    m_lineStyle = leader.m_lineStyle;
    m_lineWidth = leader.m_lineWidth;
    m_lineColor = leader.m_lineColor;
    m_textFloat = leader.m_stringDistance;
    m_startShape = leader.m_leaderEndStyle;
    m_startSize = leader.m_leaderEndSize;
}

// The values are copied whatever the flags say; ApplyAttrChange looks only at the fields whose
// flag is set. The ten flags are told apart by position alone, so swapping two of them in a call
// still compiles.
skLeaderChange skLeaderDialogValues::Change(bool pen, bool lineColor, bool text, bool style, bool textColor,
                                            bool font, bool size, bool lift, bool startShape, bool startSize) const
{
    skLeaderChange change;
    change.penFlag = pen;
    change.lineStyle = m_lineStyle;
    change.lineWidth = m_lineWidth;
    change.lineColorFlag = lineColor;
    change.lineColor = m_lineColor;
    change.textFlag = text;
    change.text = m_text;
    change.styleFlag = style;
    change.style = StyleBits();
    change.textColorFlag = textColor;
    change.textColor = m_textColor;
    change.fontFlag = font;
    change.font = m_fontFace;
    change.heightFlag = size;
    change.height = m_size;
    change.stringDistanceFlag = lift;
    change.stringDistance = m_textFloat;
    change.lineEndStyleFlag = startShape;
    change.lineEndStyle = m_startShape;
    change.lineEndSizeFlag = startSize;
    change.lineEndSize = m_startSize;
    return change;
}

void skLeaderDialogValues::InstallStyleControls(CDialog& dialog)
{
    InstallTextStyle(dialog);
    m_lineColorPicker = InstallColorPicker(dialog, IDC_LINE_COLOR);
    m_lineStyleCombo = InstallLineStyleCombo(dialog, IDC_LINE_STYLE, CLineStyleCB::kNoNoneMode);
    m_startShapeCombo = InstallLineEndCombo(dialog, IDC_START_SHAPE);
}

void skLeaderDialogValues::ExchangeStyle(CDataExchange* pDX)
{
    ExchangeTextStyle(pDX);
    // The exchange works on int variables while the leader keeps bytes, so the values go through
    // locals. When the controls are being filled, the copy back just returns what was there.
    int style = m_lineStyle;
    int width = m_lineWidth;
    DDX_LineStyle(pDX, m_lineStyleCombo, style, width);
    m_lineStyle = std::uint8_t(style);
    m_lineWidth = std::uint8_t(width);
    DDX_ColorPicker(pDX, m_lineColorPicker, m_lineColor);
    DDX_Text(pDX, IDC_TEXT_FLOAT, m_textFloat);
    // Each range check directly follows the exchange of its own field, because a failed check
    // returns the focus to the field exchanged last.
    DDV_MinMaxDouble(pDX, m_textFloat, 0.0, 10.0);
    // An id outside the list shows the first mark.
    int shape = m_startShape;
    DDX_LineEnd(pDX, m_startShapeCombo, shape);
    m_startShape = std::uint8_t(shape);
    DDX_Text(pDX, IDC_START_SIZE, m_startSize);
    DDV_MinMaxDouble(pDX, m_startSize, 0.0, 100.0);
}

bool skSingleLeaderChangeDialog::OnInitDialog()
{
    // The pickers and combos must exist before the base call, which runs the first data exchange
    // and fills them.
    InstallStyleControls(*this);
    return CDialog::OnInitDialog();
}

void skSingleLeaderChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_TEXT, m_text);
    // The limit is checked right after the text is exchanged and before the style fields.
    DDV_MinMaxTextLength(pDX, kMaxTextLength, m_text, 0);
    ExchangeStyle(pDX);
}

bool skMultiLeaderChangeDialog::OnInitDialog()
{
    InstallStyleControls(*this);
    // Ties each control to its tick box, so that editing a value also marks it for change. The
    // colours and the text style have helpers of their own, which are given the colour value as
    // well.
    TickOn(IDC_LINE_STYLE, Notify::SelChange, IDC_CHANGE_LINE_STYLE);
    TickOnPick(IDC_LINE_COLOR, IDC_CHANGE_LINE_COLOR, m_lineColor);
    TickOnTextStyle(IDC_CHANGE_FONT, IDC_CHANGE_SIZE, IDC_CHANGE_TEXT_COLOR, IDC_CHANGE_STYLE, m_textColor);
    TickOn(IDC_TEXT_FLOAT, Notify::Change, IDC_CHANGE_LIFT);
    TickOn(IDC_START_SHAPE, Notify::SelChange, IDC_CHANGE_START_SHAPE);
    TickOn(IDC_START_SIZE, Notify::Change, IDC_CHANGE_START_SIZE);
    return CDialog::OnInitDialog();
}

void skMultiLeaderChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    ExchangeStyle(pDX);
    // The ticks are exchanged after the values they belong to and kept as int, which is why Change
    // compares them with 0.
    DDX_Check(pDX, IDC_CHANGE_LINE_STYLE, m_changeLineStyle);
    DDX_Check(pDX, IDC_CHANGE_LINE_COLOR, m_changeLineColor);
    DDX_Check(pDX, IDC_CHANGE_FONT, m_changeFont);
    DDX_Check(pDX, IDC_CHANGE_SIZE, m_changeSize);
    DDX_Check(pDX, IDC_CHANGE_TEXT_COLOR, m_changeTextColor);
    DDX_Check(pDX, IDC_CHANGE_STYLE, m_changeStyle);
    DDX_Check(pDX, IDC_CHANGE_LIFT, m_changeLift);
    DDX_Check(pDX, IDC_CHANGE_START_SHAPE, m_changeStartShape);
    DDX_Check(pDX, IDC_CHANGE_START_SIZE, m_changeStartSize);
}

skLeaderChange skMultiLeaderChangeDialog::Change() const
{
    // The text flag is fixed at false, so several leaders keep their own texts. If only the size
    // is ticked and set to 3.5, each leader gets a height of 350 and a landing line fitted to it,
    // and keeps the rest. The class name is needed because this Change hides the one with ten
    // flags.
    return skLeaderDialogValues::Change(m_changeLineStyle != 0, m_changeLineColor != 0, false, m_changeStyle != 0,
                                        m_changeTextColor != 0, m_changeFont != 0, m_changeSize != 0,
                                        m_changeLift != 0, m_changeStartShape != 0, m_changeStartSize != 0);
}
