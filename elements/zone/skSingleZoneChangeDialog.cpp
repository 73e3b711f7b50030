/*
 * Carries zone attributes between a record, plain members and the dialog controls. SetAttr fills
 * the members before the dialog opens, ExchangeValues moves them to and from the controls, and
 * WriteAttr puts them into a record again. The single and multi dialogs share this through
 * skZoneDialogValues; the single dialog adds the live hiding of the face colour.
 */
#include "elements/zone/skSingleZoneChangeDialog.h"

#include "elements/zone/skZoneAttr.h"
#include "elements/linepainter/LineStyleCombos.h"
#include "platform/ui/DataExchange.h"
#include "uikit/ComboFillers.h"

#include <QComboBox>

skSingleZoneChangeDialog::skSingleZoneChangeDialog(QWidget* parent) : skSingleZoneChangeDialog(IDD, parent) {}

skSingleZoneChangeDialog::skSingleZoneChangeDialog(unsigned templateId, QWidget* parent) : CDialog(templateId, parent) {}

void skZoneDialogValues::SetAttr(const skZoneAttr& attr)
{
    m_lineStyle = attr.m_lineStyle.value;
    m_lineWidth = attr.m_lineWidth.value;
    m_lineColor = attr.m_lineColor.value;
    m_hatchStyle = attr.m_hatchStyle.value;
    m_hatchColor = attr.m_hatchColor.value;
    m_level = attr.m_level.value;
    m_name = attr.m_name.value;
    m_capacity = attr.m_capacity.value;
}

// A value left out of changes keeps both its old value and its flag. With only name ticked on a
// fresh record, m_name.flag becomes 1 and the rest stay 0, so skZone::ApplyAttr changes the name
// alone.
void skZoneDialogValues::WriteAttr(skZoneAttr& attr, const Changes& changes) const
{
    if (changes.lineStyle) {
        attr.m_lineStyle.Set(std::uint8_t(m_lineStyle));
        attr.m_lineWidth.Set(std::uint8_t(m_lineWidth));
    }
    if (changes.lineColor)
        attr.m_lineColor.Set(m_lineColor);
    if (changes.hatchStyle)
        attr.m_hatchStyle.Set(std::uint8_t(m_hatchStyle));
    attr.m_hatchWidth.flag = 0;
    if (changes.hatchColor)
        attr.m_hatchColor.Set(m_hatchColor);
    if (changes.level)
        attr.m_level.Set(m_level);
    if (changes.name)
        attr.m_name.Set(m_name);
    if (changes.capacity)
        attr.m_capacity.Set(m_capacity);
}

void skZoneDialogValues::InstallControls(CDialog& dialog)
{
    m_pickers.Install(dialog);
    m_lineStyleCombo = InstallLineStyleCombo(dialog, IDC_LINE_STYLE);
    FillHatchStyleCombo(dialog.GetDlgItemAs<QComboBox>(IDC_HATCH_STYLE));
}

void skZoneDialogValues::ExchangeValues(CDataExchange* pDX)
{
    DDX_LineStyle(pDX, m_lineStyleCombo, m_lineStyle, m_lineWidth);
    DDX_CBIndex(pDX, IDC_HATCH_STYLE, m_hatchStyle);
    // The level is the zero-based position of the chosen button, so the buttons must stand in the
    // order zone, area, space.
    DDX_Radio(pDX, IDC_LEVEL_ZONE, m_level);
    DDX_Text(pDX, IDC_NAME, m_name);
    // Each DDV check directly follows the DDX call of its control, because a failed check returns
    // the focus to the control exchanged last.
    DDV_MaxChars(pDX, m_name, kMaxNameLength);
    DDX_Text(pDX, IDC_CAPACITY, m_capacity);
    DDV_MinMaxInt(pDX, m_capacity, 0, kMaxCapacity);
    m_pickers.Exchange(pDX, m_lineColor, m_hatchColor);
}

bool skSingleZoneChangeDialog::OnInitDialog()
{
    InstallControls(*this);
    // ShowFaceColor reads m_hatchStyle, so the handler copies the combo's index into it first
    // instead of waiting for the next data exchange.
    MapNotify(IDC_HATCH_STYLE, platform::ui::Notify::SelChange, [this] {
        if (auto* combo = GetDlgItemAs<QComboBox>(IDC_HATCH_STYLE))
            m_hatchStyle = combo->currentIndex();
        ShowFaceColor();
    });
    const bool focus = CDialog::OnInitDialog();
    ShowFaceColor();
    return focus;
}

void skSingleZoneChangeDialog::ShowFaceColor()
{
    for (unsigned id : {IDC_FACE_COLOR, IDC_FACE_LABEL})
        if (QWidget* item = GetDlgItem(id))
            item->setVisible(m_hatchStyle != 0);
}

void skSingleZoneChangeDialog::DoDataExchange(CDataExchange* pDX) { ExchangeValues(pDX); }
