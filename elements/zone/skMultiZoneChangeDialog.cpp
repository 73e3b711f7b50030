#include "elements/zone/skMultiZoneChangeDialog.h"

#include "platform/ui/DataExchange.h"

using platform::ui::Notify;

skMultiZoneChangeDialog::skMultiZoneChangeDialog(QWidget* parent) : skMultiChangeDialog(IDD, parent)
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
    InstallControls(*this);
    TickOn(IDC_LINE_STYLE, Notify::SelChange, IDC_CHANGE_LINE_STYLE, [this] { UpdateData(true); });
    TickOn(IDC_HATCH_STYLE, Notify::SelChange, IDC_CHANGE_HATCH_STYLE, [this] {
        UpdateData(true);
        ShowFaceColor();
    });
    for (QWidget* radio : RadioGroup(IDC_LEVEL_ZONE))
        TickOn(radio->property("tessaroControlId").toUInt(), Notify::Clicked, IDC_CHANGE_LEVEL);
    TickOn(IDC_NAME, Notify::Change, IDC_CHANGE_NAME);
    TickOn(IDC_CAPACITY, Notify::Change, IDC_CHANGE_CAPACITY);
    TickOnPick(IDC_LINE_COLOR, IDC_CHANGE_LINE_COLOR, m_lineColor);
    TickOnPick(IDC_FACE_COLOR, IDC_CHANGE_FACE_COLOR, m_hatchColor, [this] { FillForFaceColor(m_hatchStyle); });
    const bool focus = CDialog::OnInitDialog();
    ShowFaceColor();
    return focus;
}

void skMultiZoneChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    ExchangeValues(pDX);
    DDX_Check(pDX, IDC_CHANGE_LINE_STYLE, m_changeLineStyle);
    DDX_Check(pDX, IDC_CHANGE_LINE_COLOR, m_changeLineColor);
    DDX_Check(pDX, IDC_CHANGE_HATCH_STYLE, m_changeHatchStyle);
    DDX_Check(pDX, IDC_CHANGE_FACE_COLOR, m_changeHatchColor);
    DDX_Check(pDX, IDC_CHANGE_LEVEL, m_changeLevel);
    DDX_Check(pDX, IDC_CHANGE_NAME, m_changeName);
    DDX_Check(pDX, IDC_CHANGE_CAPACITY, m_changeCapacity);
}
