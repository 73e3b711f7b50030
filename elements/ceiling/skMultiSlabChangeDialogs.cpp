/*
 * Wires up the controls for editing several ceilings or beams at once and moves their values to
 * and from plain members. The shared base does nearly all the work; the derived dialogs supply the
 * height-method entries, and the beam dialog adds its match-ceiling check. A change of height
 * method or of that check first reads the controls into the members, then calls the virtual
 * UpdateHeightControls, which decides from the members alone what is enabled.
 */
#include "elements/ceiling/skMultiSlabChangeDialogs.h"

#include "platform/ui/DataExchange.h"
#include "uikit/ComboFillers.h"

#include <QComboBox>

using platform::ui::Notify;

skMultiSlabChangeDialog::skMultiSlabChangeDialog(unsigned templateId, QWidget* parent)
    : skMultiChangeDialog(templateId, parent)
{
}

bool skMultiSlabChangeDialog::OnInitDialog()
{
    m_pickers.Install(*this);
    m_colors.Install(*this, IDC_COLOR_3D, [this] { Tick(IDC_CHANGE_COLOR_3D); });
    FillHatchStyleCombo(GetDlgItemAs<QComboBox>(IDC_HATCH_STYLE));
    FillHeightMethods(GetDlgItemAs<QComboBox>(IDC_HEIGHT_METHOD));
    TickOn(IDC_BOTTOM, Notify::Change, IDC_CHANGE_BOTTOM);
    TickOn(IDC_THICKNESS, Notify::Change, IDC_CHANGE_THICKNESS);
    TickOn(IDC_HATCH_STYLE, Notify::SelChange, IDC_CHANGE_HATCH_STYLE);
    // Besides ticking its box, a new selection must be read into m_heightMethod first, because
    // UpdateHeightControls looks at the member and not at the combo box.
    TickOn(IDC_HEIGHT_METHOD, Notify::SelChange, IDC_CHANGE_HEIGHT_METHOD, [this] {
        UpdateData(true);
        UpdateHeightControls();
    });
    TickOnPick(IDC_LINE_COLOR, IDC_CHANGE_LINE_COLOR, m_lineColor);
    TickOnPick(IDC_FACE_COLOR, IDC_CHANGE_FACE_COLOR, m_hatchColor, [this] { FillForFaceColor(m_hatchStyle); });
    const bool focus = CDialog::OnInitDialog();
    // Runs after the base initialisation and dispatches virtually, so a beam dialog also sets the
    // state of its check and colour button here.
    UpdateHeightControls();
    return focus;
}

void skMultiSlabChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_HATCH_STYLE, m_hatchStyle);
    DDX_CBIndex(pDX, IDC_HEIGHT_METHOD, m_heightMethod);
    // A combo box without a selection yields -1; on saving, everything except 1 becomes 0, so the
    // rest of the code meets only automatic or manual.
    if (pDX->m_bSaveAndValidate && m_heightMethod != 1)
        m_heightMethod = 0;
    DDX_Text(pDX, IDC_BOTTOM, m_bottom);
    DDX_Text(pDX, IDC_THICKNESS, m_thickness);
    DDV_MinMaxDouble(pDX, m_thickness, kMinThickness, kMaxThickness);
    m_pickers.Exchange(pDX, m_lineColor, m_hatchColor);
    m_colors.Exchange(pDX, {&m_color3D});
    DDX_Check(pDX, IDC_CHANGE_LINE_COLOR, m_changeLineColor);
    DDX_Check(pDX, IDC_CHANGE_HATCH_STYLE, m_changeHatchStyle);
    DDX_Check(pDX, IDC_CHANGE_FACE_COLOR, m_changeHatchColor);
    DDX_Check(pDX, IDC_CHANGE_COLOR_3D, m_changeColor3D);
    DDX_Check(pDX, IDC_CHANGE_HEIGHT_METHOD, m_changeHeightMethod);
    DDX_Check(pDX, IDC_CHANGE_BOTTOM, m_changeBottom);
    DDX_Check(pDX, IDC_CHANGE_THICKNESS, m_changeThickness);
}

void skMultiSlabChangeDialog::UpdateHeightControls()
{
    EnableItems({IDC_CHANGE_BOTTOM, IDC_BOTTOM, IDC_BOTTOM_UNIT}, m_heightMethod == 1);
}

skMultiCeilingChangeDialog::skMultiCeilingChangeDialog(QWidget* parent) : skMultiSlabChangeDialog(IDD, parent) {}

void skMultiCeilingChangeDialog::FillHeightMethods(QComboBox* combo) { FillCeilingHeightModeCombo(combo); }

skMultiBeamChangeDialog::skMultiBeamChangeDialog(QWidget* parent) : skMultiSlabChangeDialog(IDD, parent) {}

void skMultiBeamChangeDialog::FillHeightMethods(QComboBox* combo) { FillBeamHeightModeCombo(combo); }

bool skMultiBeamChangeDialog::OnInitDialog()
{
    MapNotify(IDC_MATCH_CEILING, Notify::Clicked, [this] {
        UpdateData(true);
        UpdateHeightControls();
    });
    return skMultiSlabChangeDialog::OnInitDialog();
}

void skMultiBeamChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    skMultiSlabChangeDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_MATCH_CEILING, m_followsCeiling);
}

void skMultiBeamChangeDialog::UpdateHeightControls()
{
    // The base call settles the bottom-height controls; the lines below add the beam's own rules.
    // Method 0 with the check set disables the colour button, while method 0 with it clear, or
    // method 1, enables it.
    skMultiSlabChangeDialog::UpdateHeightControls();
    EnableItems({IDC_MATCH_CEILING}, m_heightMethod == 0);
    EnableItems({IDC_COLOR_3D}, !(m_heightMethod == 0 && m_followsCeiling != 0));
}
