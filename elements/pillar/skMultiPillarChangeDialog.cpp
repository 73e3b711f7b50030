/*
 * Runs the dialog for several pillars, where each group of values has a change box. Editing a
 * control ticks the box of its group, and the exchange carries values and boxes together, so the
 * opener can apply just the ticked groups.
 */
#include "elements/pillar/skMultiPillarChangeDialog.h"

#include "platform/ui/DataExchange.h"

using platform::ui::Notify;

skMultiPillarChangeDialog::skMultiPillarChangeDialog(QWidget* parent)
    : skMultiPenFillDialog(IDD, parent, {IDC_CHANGE_LINE_COLOR, IDC_CHANGE_HATCH_STYLE, IDC_CHANGE_FACE_COLOR})
{
    // A placeholder until the opener's Fill copies a pillar's hatch style in.
    m_hatchStyle = -1;
}

bool skMultiPillarChangeDialog::OnInitDialog()
{
    InstallControls(*this, [this] { Tick(IDC_CHANGE_COLOR_3D); }, [this] { Tick(IDC_CHANGE_BANDS); });
    TickOnHatchStyleShowingFace();
    TickOn(IDC_HEIGHT_METHOD, Notify::SelChange, IDC_CHANGE_HEIGHT_METHOD);
    TickOn(IDC_BOTTOM, Notify::Change, IDC_CHANGE_BOTTOM);
    TickOn(IDC_TOP, Notify::Change, IDC_CHANGE_TOP);
    // All four band heights tick the one shared box, as the band colours do.
    for (unsigned id : IDC_BAND_HEIGHT)
        TickOn(id, Notify::Change, IDC_CHANGE_BANDS);
    TickOnColorPicks();
    const bool focus = CDialog::OnInitDialog();
    ShowFaceColor();
    return focus;
}

void skMultiPillarChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    ExchangeValues(pDX);
    ExchangePenFillBoxes(pDX);
    DDX_Check(pDX, IDC_CHANGE_COLOR_3D, m_changeColor3D);
    DDX_Check(pDX, IDC_CHANGE_HEIGHT_METHOD, m_changeHeightMethod);
    DDX_Check(pDX, IDC_CHANGE_BOTTOM, m_changeBottom);
    DDX_Check(pDX, IDC_CHANGE_TOP, m_changeTop);
    DDX_Check(pDX, IDC_CHANGE_BANDS, m_changeBands);
}
