/*
 * Runs the property dialogs for a single ceiling or beam, with values held in plain members
 * between opening and OK. The base class fills the combo boxes, exchanges and range-checks the
 * values and enables the bottom height for the manual method. Derived classes choose the
 * height-method entries, and the beam adds a check that can disable its 3D colour. Handlers
 * refresh the members before updating the controls, since the enabling rules read only members.
 */
#include "elements/ceiling/skSlabChangeDialogs.h"

#include "platform/ui/DataExchange.h"
#include "uikit/ComboFillers.h"

#include <QComboBox>

skSlabChangeDialog::skSlabChangeDialog(unsigned templateId, QWidget* parent) : CDialog(templateId, parent) {}

bool skSlabChangeDialog::OnInitDialog()
{
    m_pickers.Install(*this);
    m_colors.Install(*this, IDC_COLOR_3D);
    FillHatchStyleCombo(GetDlgItemAs<QComboBox>(IDC_HATCH_STYLE));
    FillHeightMethods(GetDlgItemAs<QComboBox>(IDC_HEIGHT_METHOD));
    MapNotify(IDC_HEIGHT_METHOD, platform::ui::Notify::SelChange, [this] {
        UpdateData(true);
        UpdateHeightControls();
    });
    const bool focus = CDialog::OnInitDialog();
    UpdateHeightControls();
    return focus;
}

void skSlabChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_HATCH_STYLE, m_hatchStyle);
    DDX_CBIndex(pDX, IDC_HEIGHT_METHOD, m_heightMethod);
    // Applies only when reading the controls: an empty selection (-1) is stored as 0, automatic.
    if (pDX->m_bSaveAndValidate && m_heightMethod != 1)
        m_heightMethod = 0;
    DDX_Text(pDX, IDC_BOTTOM, m_bottom);
    DDX_Text(pDX, IDC_THICKNESS, m_thickness);
    // Both limits are accepted: 1 passes, 0.5 does not.
    DDV_MinMaxDouble(pDX, m_thickness, kMinThickness, kMaxThickness);
    m_pickers.Exchange(pDX, m_lineColor, m_hatchColor);
    m_colors.Exchange(pDX, {&m_color3D});
}

// Ids for which the dialog has no control are skipped.
void skSlabChangeDialog::EnableItems(std::initializer_list<unsigned> ids, bool enable)
{
    for (unsigned id : ids)
        if (QWidget* item = GetDlgItem(id))
            item->setEnabled(enable);
}

void skSlabChangeDialog::UpdateHeightControls()
{
    EnableItems({IDC_BOTTOM, IDC_BOTTOM_LABEL, IDC_BOTTOM_UNIT}, m_heightMethod == 1);
}

// Delegates to the protected constructor, which takes the template id so that the rectangular
// variant can reuse this class with its own template.
skSingleCeilingChangeDialog::skSingleCeilingChangeDialog(QWidget* parent) : skSingleCeilingChangeDialog(IDD, parent) {}

skSingleCeilingChangeDialog::skSingleCeilingChangeDialog(unsigned templateId, QWidget* parent)
    : skSlabChangeDialog(templateId, parent)
{
}

void skSingleCeilingChangeDialog::FillHeightMethods(QComboBox* combo) { FillCeilingHeightModeCombo(combo); }

skSingleBeamChangeDialog::skSingleBeamChangeDialog(QWidget* parent) : skSingleBeamChangeDialog(IDD, parent) {}

skSingleBeamChangeDialog::skSingleBeamChangeDialog(unsigned templateId, QWidget* parent)
    : skSlabChangeDialog(templateId, parent)
{
}

void skSingleBeamChangeDialog::FillHeightMethods(QComboBox* combo) { FillBeamHeightModeCombo(combo); }

bool skSingleBeamChangeDialog::OnInitDialog()
{
    MapNotify(IDC_MATCH_CEILING, platform::ui::Notify::Clicked, [this] {
        UpdateData(true);
        UpdateHeightControls();
    });
    return skSlabChangeDialog::OnInitDialog();
}

void skSingleBeamChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    skSlabChangeDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_MATCH_CEILING, m_followsCeiling);
}

void skSingleBeamChangeDialog::UpdateHeightControls()
{
    skSlabChangeDialog::UpdateHeightControls();
    EnableItems({IDC_MATCH_CEILING}, m_heightMethod == 0);
    // The colour button is off only when both conditions hold: method 0 with the check at 1
    // disables it, and switching to method 1 enables it again even though the check keeps its
    // value.
    EnableItems({IDC_COLOR_3D}, !(m_heightMethod == 0 && m_followsCeiling != 0));
}
