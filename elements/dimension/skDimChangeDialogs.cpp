/*
 * Carries a dimension's values through plain dialog fields into a change record. SetDimension
 * fills the fields, the exchange methods move them to and from the controls, and Change packs them
 * with a flag for each value or group. The single dialog raises all the flags Change takes; the
 * dialog for several raises those whose change box is ticked and never the text's.
 */
#include "elements/dimension/skDimChangeDialogs.h"

#include "platform/ui/DataExchange.h"
#include "uikit/ColorPicker.h"
#include "uikit/ComboFillers.h"
#include "uikit/DataExchange.h"

#include <QComboBox>
#include <QLineEdit>

using platform::ui::Notify;

void skDimDialogValues::SetDimension(const skDimension& dimension)
{
    m_text = dimension.m_text;
    m_locked = dimension.m_textLocked ? 1 : 0;
    m_fontFace = dimension.m_fontFace;
    // Plan units become drawing millimetres, 250 to 2.5; Change multiplies by the same scale on
    // the way back.
    m_size = dimension.m_textHeight / skDimension::kDrawingScale;
    m_textColor = dimension.m_textColor;
    SetStyleBits(dimension.m_textStyle);
    // The field is a combo index from 0 to 4, so a higher stored style shows as 0, solid.
    m_lineType = dimension.m_lineStyle <= 4 ? dimension.m_lineStyle : 0;
    m_lineColor = dimension.m_lineColor;
    m_pushSize = dimension.m_linePushSize;
    m_distance = dimension.m_distance;
    m_textFloat = dimension.m_stringDistance;
}

// The flags are eleven bools in a row, so two swapped arguments still compile; both callers must
// keep this order.
skDimensionChange skDimDialogValues::Change(bool lineType, bool lineColor, bool text, bool lock, bool style,
                                            bool textColor, bool font, bool size, bool pushSize, bool distance,
                                            bool lift) const
{
    // The line width has no field here, so its flag stays 0 and the width is left alone.
    skDimensionChange change;
    change.lineStyleFlag = lineType;
    change.lineStyle = std::uint8_t(m_lineType);
    change.lineColorFlag = lineColor;
    change.lineColor = m_lineColor;
    change.textFlag = text;
    change.text = m_text;
    change.lockFlag = lock;
    change.lock = m_locked ? 1 : 0;
    change.styleFlag = style;
    change.italic = m_italic;
    change.bold = m_bold;
    change.underline = m_underline;
    change.textColorFlag = textColor;
    change.textColor = m_textColor;
    change.fontFlag = font;
    change.font = m_fontFace;
    change.heightFlag = size;
    change.height = m_size * skDimension::kDrawingScale;
    change.linePushSizeFlag = pushSize;
    change.linePushSize = m_pushSize;
    change.distanceFlag = distance;
    change.distance = m_distance;
    change.stringDistanceFlag = lift;
    change.stringDistance = m_textFloat;
    return change;
}

void skDimDialogValues::InstallStyleControls(CDialog& dialog)
{
    InstallTextStyle(dialog);
    // The picker is kept because ExchangeStyle reads and writes the line colour through it; this
    // must run before the first exchange.
    m_lineColorPicker = InstallColorPicker(dialog, IDC_LINE_COLOR);
    FillLineTypeCombo(dialog.GetDlgItemAs<QComboBox>(IDC_LINE_TYPE));
}

void skDimDialogValues::ExchangeStyle(CDataExchange* pDX)
{
    ExchangeTextStyle(pDX);
    DDX_CBIndex(pDX, IDC_LINE_TYPE, m_lineType);
    // A combo without a selection gives -1, which Change would cast to 255 as a line style; such
    // values fall back to 0.
    if (m_lineType < 0 || m_lineType > 4)
        m_lineType = 0;
    DDX_ColorPicker(pDX, m_lineColorPicker, m_lineColor);
    // These three stay in drawing millimetres, since Recalculate does the scaling: the upper limit
    // 10 is 1000 plan units. Each range check directly follows the exchange of its own control.
    for (auto [id, value] : {std::pair{IDC_PUSH_SIZE, &m_pushSize}, std::pair{IDC_DISTANCE, &m_distance},
                             std::pair{IDC_TEXT_FLOAT, &m_textFloat}}) {
        DDX_Text(pDX, id, *value);
        DDV_MinMaxDouble(pDX, *value, 0.0, 10.0);
    }
}

bool skSingleDimChangeDialog::OnInitDialog()
{
    // Pickers and combo entries are in place before the base initialisation, ready for an exchange
    // during it. The text notification is mapped after it, so that filling the field does not tick
    // the lock.
    InstallStyleControls(*this);
    if (auto* text = GetDlgItemAs<QLineEdit>(IDC_TEXT))
        text->setMaxLength(kMaxTextLength);
    const bool result = CDialog::OnInitDialog();
    // A text the user types is kept on the dimension instead of its measured length.
    MapNotify(IDC_TEXT, Notify::Change, [this] { CheckDlgButton(IDC_LOCK, 1); });
    return result;
}

void skSingleDimChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_TEXT, m_text);
    DDV_MinMaxTextLength(pDX, kMaxTextLength, m_text, 1);
    DDX_Check(pDX, IDC_LOCK, m_locked);
    ExchangeStyle(pDX);
}

skDimensionChange skSingleDimChangeDialog::Change() const
{
    return skDimDialogValues::Change(true, true, true, true, true, true, true, true, true, true, true);
}

bool skMultiDimChangeDialog::OnInitDialog()
{
    InstallStyleControls(*this);
    // Each call ties a control to its change box. A new value needs a pair here, both exchanges in
    // DoDataExchange and its flag in Change.
    TickOnTextStyle(IDC_CHANGE_FONT, IDC_CHANGE_SIZE, IDC_CHANGE_TEXT_COLOR, IDC_CHANGE_STYLE, m_textColor);
    TickOn(IDC_LOCK, Notify::Clicked, IDC_CHANGE_LOCK);
    TickOn(IDC_LINE_TYPE, Notify::SelChange, IDC_CHANGE_LINE_TYPE);
    TickOnPick(IDC_LINE_COLOR, IDC_CHANGE_LINE_COLOR, m_lineColor);
    TickOn(IDC_PUSH_SIZE, Notify::Change, IDC_CHANGE_PUSH_SIZE);
    TickOn(IDC_DISTANCE, Notify::Change, IDC_CHANGE_DISTANCE);
    TickOn(IDC_TEXT_FLOAT, Notify::Change, IDC_CHANGE_LIFT);
    return CDialog::OnInitDialog();
}

void skMultiDimChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_LOCK, m_locked);
    ExchangeStyle(pDX);
    DDX_Check(pDX, IDC_CHANGE_LOCK, m_changeLock);
    DDX_Check(pDX, IDC_CHANGE_LINE_TYPE, m_changeLineType);
    DDX_Check(pDX, IDC_CHANGE_LINE_COLOR, m_changeLineColor);
    DDX_Check(pDX, IDC_CHANGE_FONT, m_changeFont);
    DDX_Check(pDX, IDC_CHANGE_SIZE, m_changeSize);
    DDX_Check(pDX, IDC_CHANGE_TEXT_COLOR, m_changeTextColor);
    DDX_Check(pDX, IDC_CHANGE_STYLE, m_changeStyle);
    DDX_Check(pDX, IDC_CHANGE_PUSH_SIZE, m_changePushSize);
    DDX_Check(pDX, IDC_CHANGE_DISTANCE, m_changeDistance);
    DDX_Check(pDX, IDC_CHANGE_LIFT, m_changeLift);
}

skDimensionChange skMultiDimChangeDialog::Change() const
{
    // The third argument, the text flag, is false because m_text still holds the first dimension's
    // text, which would otherwise replace the text of the others.
    return skDimDialogValues::Change(m_changeLineType != 0, m_changeLineColor != 0, false, m_changeLock != 0,
                                     m_changeStyle != 0, m_changeTextColor != 0, m_changeFont != 0,
                                     m_changeSize != 0, m_changePushSize != 0, m_changeDistance != 0,
                                     m_changeLift != 0);
}
