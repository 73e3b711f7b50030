/*
 * Edits several zones at once, with change boxes deciding which values are written. OnInitDialog
 * ties the controls to their boxes so that touching a value ticks it, DoDataExchange moves values
 * and ticks together, and GetAttr turns the ticks into the Changes that WriteAttr follows.
 */
#include "elements/zone/skMultiZoneChangeDialog.h"

#include "platform/ui/DataExchange.h"

using platform::ui::Notify;

skMultiZoneChangeDialog::skMultiZoneChangeDialog(QWidget* parent)
    : skMultiPenFillDialog(IDD, parent, {IDC_CHANGE_LINE_COLOR, IDC_CHANGE_HATCH_STYLE, IDC_CHANGE_FACE_COLOR})
{
    m_hatchStyle = -1;
}

void skMultiZoneChangeDialog::GetAttr(skZoneAttr& attr) const
{
    Changes changes;
    changes.lineStyle = m_changeLineStyle != 0;
    changes.lineColor = m_changeLineColor != 0;
    changes.hatchStyle = m_changeHatchStyle != 0;
    changes.hatchColor = m_changeHatchColor != 0;
    changes.level = m_changeLevel != 0;
    changes.name = m_changeName != 0;
    changes.capacity = m_changeCapacity != 0;
    WriteAttr(attr, changes);
}

bool skMultiZoneChangeDialog::OnInitDialog()
{
    // The combos need their entries before a stored index can select one, so this comes ahead of
    // the base OnInitDialog.
    InstallControls(*this);
    TickOn(IDC_LINE_STYLE, Notify::SelChange, IDC_CHANGE_LINE_STYLE, [this] { UpdateData(true); });
    TickOnHatchStyleShowingFace();
    // Each radio button needs its own handler: one on IDC_LEVEL_ZONE alone would miss clicks on
    // the other levels.
    for (QWidget* radio : RadioGroup(IDC_LEVEL_ZONE))
        TickOn(radio->property("tessaroControlId").toUInt(), Notify::Clicked, IDC_CHANGE_LEVEL);
    TickOn(IDC_NAME, Notify::Change, IDC_CHANGE_NAME);
    TickOn(IDC_CAPACITY, Notify::Change, IDC_CHANGE_CAPACITY);
    TickOnColorPicks();
    const bool focus = CDialog::OnInitDialog();
    ShowFaceColor();
    return focus;
}

void skMultiZoneChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    ExchangeValues(pDX);
    DDX_Check(pDX, IDC_CHANGE_LINE_STYLE, m_changeLineStyle);
    ExchangePenFillBoxes(pDX);
    DDX_Check(pDX, IDC_CHANGE_LEVEL, m_changeLevel);
    DDX_Check(pDX, IDC_CHANGE_NAME, m_changeName);
    DDX_Check(pDX, IDC_CHANGE_CAPACITY, m_changeCapacity);
}
