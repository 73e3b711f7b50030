/*
 * Prepares the controls that the single and the multi slab dialogs share, and moves their values
 * both ways. The dialogs call InstallControls before their first exchange, so the lists are filled
 * when ExchangeValues selects an entry by index.
 */
#include "elements/shell/SlabDialogValues.h"

#include "uikit/ComboFillers.h"

#include <QComboBox>

#include <utility>

void skSlabDialogValues::InstallControls(CDialog& dialog, std::function<void()> colorChosen)
{
    m_pickers.Install(dialog);
    m_colors.Install(dialog, IDC_COLOR_3D, std::move(colorChosen));
    FillHatchStyleCombo(dialog.GetDlgItemAs<QComboBox>(IDC_HATCH_STYLE));
}

void skSlabDialogValues::ExchangeValues(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_HATCH_STYLE, m_hatchStyle);
    DDX_CBIndex(pDX, IDC_HEIGHT_METHOD, m_heightMethod);
    // On reading, every index but 1 becomes 0, so a combo without a selection (-1) counts as
    // automatic.
    if (pDX->m_bSaveAndValidate && m_heightMethod != 1)
        m_heightMethod = 0;
    DDX_Text(pDX, IDC_BOTTOM, m_bottom);
    DDX_Text(pDX, IDC_THICKNESS, m_thickness);
    DDV_MinMaxDouble(pDX, m_thickness, kMinThickness, kMaxThickness);
    m_pickers.Exchange(pDX, m_lineColor, m_hatchColor);
    m_colors.Exchange(pDX, {&m_color3D});
}

void FillSlabHeightMethods(QComboBox* combo, bool beam)
{
    if (beam)
        FillBeamHeightModeCombo(combo);
    else
        FillCeilingHeightModeCombo(combo);
}
