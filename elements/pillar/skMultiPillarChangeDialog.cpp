#include "elements/pillar/skMultiPillarChangeDialog.h"

#include "platform/ui/DataExchange.h"

using platform::ui::Notify;

skMultiPillarChangeDialog::skMultiPillarChangeDialog(QWidget* parent) : skMultiChangeDialog(IDD, parent)
{
    m_hatchStyle = -1;
}

bool skMultiPillarChangeDialog::OnInitDialog()
{
    InstallControls(*this, [this] { Tick(IDC_CHANGE_COLOR_3D); }, [this] { Tick(IDC_CHANGE_BANDS); });
    TickOn(IDC_HATCH_STYLE, Notify::SelChange, IDC_CHANGE_HATCH_STYLE, [this] {
        UpdateData(true);
        ShowFaceColor();
    });
    TickOn(IDC_HEIGHT_METHOD, Notify::SelChange, IDC_CHANGE_HEIGHT_METHOD);
    TickOn(IDC_BOTTOM, Notify::Change, IDC_CHANGE_BOTTOM);
    TickOn(IDC_TOP, Notify::Change, IDC_CHANGE_TOP);
    for (unsigned id : IDC_BAND_HEIGHT)
        TickOn(id, Notify::Change, IDC_CHANGE_BANDS);
    TickOnPick(IDC_LINE_COLOR, IDC_CHANGE_LINE_COLOR, m_lineColor);
    TickOnPick(IDC_FACE_COLOR, IDC_CHANGE_FACE_COLOR, m_hatchColor, [this] { FillForFaceColor(m_hatchStyle); });
    const bool focus = CDialog::OnInitDialog();
    ShowFaceColor();
    return focus;
}

void skMultiPillarChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    ExchangeValues(pDX);
    DDX_Check(pDX, IDC_CHANGE_LINE_COLOR, m_changeLineColor);
    DDX_Check(pDX, IDC_CHANGE_HATCH_STYLE, m_changeHatchStyle);
    DDX_Check(pDX, IDC_CHANGE_FACE_COLOR, m_changeHatchColor);
    DDX_Check(pDX, IDC_CHANGE_COLOR_3D, m_changeColor3D);
    DDX_Check(pDX, IDC_CHANGE_HEIGHT_METHOD, m_changeHeightMethod);
    DDX_Check(pDX, IDC_CHANGE_BOTTOM, m_changeBottom);
    DDX_Check(pDX, IDC_CHANGE_TOP, m_changeTop);
    DDX_Check(pDX, IDC_CHANGE_BANDS, m_changeBands);
}
