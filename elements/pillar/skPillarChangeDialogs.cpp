/*
 * Moves pillar values between plain members and dialog controls, and keeps the single dialog's
 * controls and preview in step while the user edits. The install and exchange steps are shared
 * with the multi dialog. In the single dialog a control's notification first reads all controls
 * into the members, then updates visibility, enabling or preview from them. Installing comes
 * before the base class's initialisation, and the first update after it.
 */
#include "elements/pillar/skPillarChangeDialogs.h"

#include "elements/slope/skRectSample.h"
#include "platform/ui/DataExchange.h"
#include "uikit/ColorPicker.h"
#include "uikit/ComboFillers.h"

#include <QComboBox>

skSinglePillarChangeDialog::skSinglePillarChangeDialog(QWidget* parent) : skSinglePillarChangeDialog(IDD, parent) {}

skSinglePillarChangeDialog::skSinglePillarChangeDialog(unsigned templateId, QWidget* parent)
    : CDialog(templateId, parent)
{
}

// The two callbacks report a picked 3D or band colour; the multi dialog ticks its boxes with them,
// the single dialog passes empty ones. The combos need their entries before an index can be
// exchanged.
void skPillarDialogValues::InstallControls(CDialog& dialog, const std::function<void()>& colorChosen,
                                           const std::function<void()>& bandColorChosen)
{
    m_pickers.Install(dialog);
    m_colors.Install(dialog, IDC_COLOR_3D, colorChosen);
    for (unsigned id : IDC_BAND_COLOR)
        m_colors.Install(dialog, id, bandColorChosen);
    FillHatchStyleCombo(dialog.GetDlgItemAs<QComboBox>(IDC_HATCH_STYLE));
    FillHeightModeCombo(dialog.GetDlgItemAs<QComboBox>(IDC_HEIGHT_METHOD));
}

void skPillarDialogValues::ExchangeValues(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_HATCH_STYLE, m_hatchStyle);
    DDX_CBIndex(pDX, IDC_HEIGHT_METHOD, m_heightMethod);
    // An index other than 1, including -1 for no choice, is read as automatic.
    if (pDX->m_bSaveAndValidate && m_heightMethod != 1)
        m_heightMethod = 0;
    DDX_Text(pDX, IDC_BOTTOM, m_bottom);
    DDX_Text(pDX, IDC_TOP, m_top);
    for (int band = 0; band < skPillar::BandCount; ++band)
        DDX_Text(pDX, IDC_BAND_HEIGHT[band], m_bands[std::size_t(band)].height);
    m_pickers.Exchange(pDX, m_lineColor, m_hatchColor);
    // The colours are passed without control ids, so their order has to match the one in
    // InstallControls: the 3D colour, then the bands from skirting to cap.
    std::vector<std::int32_t*> colors{&m_color3D};
    for (skPillarBand& band : m_bands)
        colors.push_back(&band.color);
    m_colors.Exchange(pDX, colors);
}

bool skSinglePillarChangeDialog::OnInitDialog()
{
    InstallControls(*this, {}, {});
    m_preview = new skRectSample;
    // If the placeholder cannot be replaced, the sample is deleted here and the null pointer makes
    // UpdatePreview do nothing.
    if (!ReplaceDlgItem(IDC_PREVIEW, m_preview)) {
        delete m_preview;
        m_preview = nullptr;
    }
    // A reaction whose read fails leaves the controls as the user typed them.
    auto refresh = [this] {
        if (!UpdateData(true))
            return;
        UpdateControls();
        UpdatePreview();
    };
    MapNotify(IDC_HEIGHT_METHOD, platform::ui::Notify::SelChange, [this] {
        // The old method has to be kept before UpdateData overwrites it, or the switch could not
        // be told from an unchanged choice. The preview shows no heights and is left alone.
        const int before = m_heightMethod;
        if (!UpdateData(true))
            return;
        if (m_standing.TakeOnSwitchToManual(before, m_heightMethod, m_bottom, m_top))
            UpdateData(false);
        UpdateControls();
    });
    MapNotify(IDC_HATCH_STYLE, platform::ui::Notify::SelChange, refresh);
    MapNotify(IDC_LINE_COLOR, platform::ui::Notify::ColorChosen, refresh);
    MapNotify(IDC_FACE_COLOR, platform::ui::Notify::ColorChosen, [this] {
        if (!UpdateData(true))
            return;
        // A face colour picked without a fill asks for a solid one.
        if (m_hatchStyle == 0) {
            m_hatchStyle = 1;
            UpdateData(false);
        }
        UpdateControls();
        UpdatePreview();
    });
    const bool focus = CDialog::OnInitDialog();
    UpdateControls();
    UpdatePreview();
    return focus;
}

void skSinglePillarChangeDialog::DoDataExchange(CDataExchange* pDX) { ExchangeValues(pDX); }

void skSinglePillarChangeDialog::UpdateControls()
{
    // Controls a template does not have are passed over, as this code serves both the plain and
    // the rectangular template.
    for (unsigned id : {IDC_FACE_COLOR, IDC_FACE_LABEL})
        if (QWidget* item = GetDlgItem(id))
            item->setVisible(m_hatchStyle != 0);
    for (unsigned id : {IDC_BOTTOM, IDC_BOTTOM_LABEL, IDC_BOTTOM_UNIT, IDC_TOP, IDC_TOP_LABEL, IDC_TOP_UNIT})
        if (QWidget* item = GetDlgItem(id))
            item->setEnabled(m_heightMethod == 1);
}

void skSinglePillarChangeDialog::UpdatePreview()
{
    if (m_preview)
        m_preview->SetSample(0, m_hatchStyle, kPreviewLineWidth, m_lineColor, m_hatchColor);
}

