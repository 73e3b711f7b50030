/*
 * Runs the dialogs that change several slabs at once. Opening fills the lists and maps the
 * handlers before the base class shows the values, then sets the enabled state from the height
 * method. Each exchange carries the values first and the change flags after them.
 */
#include "elements/shell/skMultiSlabChangeDialogs.h"

#include <QComboBox>

using platform::ui::Notify;

skMultiSlabChangeDialog::skMultiSlabChangeDialog(unsigned templateId, QWidget* parent)
    : skMultiPenFillDialog(templateId, parent, {IDC_CHANGE_LINE_COLOR, IDC_CHANGE_HATCH_STYLE, IDC_CHANGE_FACE_COLOR})
{
}

bool skMultiSlabChangeDialog::OnInitDialog()
{
    InstallControls(*this, [this] { Tick(IDC_CHANGE_COLOR_3D); });
    FillHeightMethods(GetDlgItemAs<QComboBox>(IDC_HEIGHT_METHOD));
    TickOn(IDC_BOTTOM, Notify::Change, IDC_CHANGE_BOTTOM);
    TickOn(IDC_THICKNESS, Notify::Change, IDC_CHANGE_THICKNESS);
    TickOn(IDC_HATCH_STYLE, Notify::SelChange, IDC_CHANGE_HATCH_STYLE);
    // UpdateHeightControls decides by the member, so the new choice must be read first. The method
    // is exchanged before the thickness is checked, so it is fresh even when that check fails.
    TickOn(IDC_HEIGHT_METHOD, Notify::SelChange, IDC_CHANGE_HEIGHT_METHOD, [this] {
        UpdateData(true);
        UpdateHeightControls();
    });
    TickOnColorPicks();
    const bool focus = CDialog::OnInitDialog();
    UpdateHeightControls();
    return focus;
}

void skMultiSlabChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    ExchangeValues(pDX);
    ExchangePenFillBoxes(pDX);
    DDX_Check(pDX, IDC_CHANGE_COLOR_3D, m_changeColor3D);
    DDX_Check(pDX, IDC_CHANGE_HEIGHT_METHOD, m_changeHeightMethod);
    DDX_Check(pDX, IDC_CHANGE_BOTTOM, m_changeBottom);
    DDX_Check(pDX, IDC_CHANGE_THICKNESS, m_changeThickness);
}

void skMultiSlabChangeDialog::UpdateHeightControls()
{
    // The change box is disabled along with the field, but a tick already set in it stays.
    EnableItems({IDC_CHANGE_BOTTOM, IDC_BOTTOM, IDC_BOTTOM_UNIT}, m_heightMethod == 1);
}
