/*
 * Holds the wall values that the dialogs share and moves them between the attribute record, the
 * members and the controls. SetValues and GetValues deal with the record, ExchangeValues with the
 * controls, and the members stand between the two. InstallControls has to run before the first
 * exchange, which needs the pickers and colour buttons it creates.
 */
#include "elements/wall/skWallDialogValues.h"

#include "elements/wall/skWallSample.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "uikit/ColorPicker.h"
#include "uikit/ComboFillers.h"

#include <QComboBox>

#include <vector>

void skWallDialogValues::SetValues(const skWallAttr& attr)
{
    // The names shift by one between record and dialog: the record's line colour is the face
    // colour here, and its edge colour is the line colour. GetValues reverses the same pairing.
    m_faceColor = std::uint32_t(attr.m_lineColor);
    m_lineColor = std::uint32_t(attr.m_edgeColor);
    m_wallColor = {attr.m_colorLeft, attr.m_colorRight};
    m_heightMethod = attr.m_heightMethod;
    m_bottom = attr.m_bottom;
    m_top = attr.m_top;
    m_thickness = attr.m_thickLeft + attr.m_thickRight;
    m_bands = attr.m_bands;
}

void skWallDialogValues::GetValues(skWallAttr& attr) const
{
    attr.m_lineColor = std::int32_t(m_faceColor);
    attr.m_edgeColor = std::int32_t(m_lineColor);
    attr.m_colorLeft = m_wallColor[0];
    attr.m_colorRight = m_wallColor[1];
    attr.m_heightMethod = m_heightMethod;
    attr.m_bottom = m_bottom;
    attr.m_top = m_top;
    // Only the sum survives: sides of 30 and 70 are shown as 100 and come back as 50 and 50.
    attr.m_thickLeft = attr.m_thickRight = m_thickness / 2;
    attr.m_bands = m_bands;
}

void skWallDialogValues::InstallControls(CDialog& dialog, const std::function<void(int side)>& sideChosen)
{
    m_facePicker = InstallColorPicker(dialog, IDC_FACE_COLOR);
    m_linePicker = InstallColorPicker(dialog, IDC_LINE_COLOR);
    m_preview = new skWallSample;
    if (dialog.ReplaceDlgItem(IDC_PREVIEW, m_preview)) {
        // The wall is handed over only here, so m_previewWall must be set before the controls are
        // installed.
        m_preview->AttachWall(m_previewWall);
    } else {
        delete m_preview;
        m_preview = nullptr;
    }
    auto chosen = [&sideChosen](int side) -> std::function<void()> {
        if (!sideChosen)
            return {};
        // The callback holds its own copy of sideChosen, because it runs after the caller's
        // argument may be gone.
        return [sideChosen, side] { sideChosen(side); };
    };
    for (int side = 0; side < 2; ++side)
        m_colors.Install(dialog, IDC_WALL_COLOR[std::size_t(side)], chosen(side));
    for (int band = 0; band < kWallBandCount; ++band)
        m_colors.Install(dialog, IDC_BAND_COLOR[std::size_t(band)], chosen(band < 4 ? 0 : 1));
    FillHeightModeCombo(dialog.GetDlgItemAs<QComboBox>(IDC_HEIGHT_METHOD));
}

void skWallDialogValues::ExchangeValues(CDataExchange* pDX)
{
    DDX_ColorPicker(pDX, m_facePicker, m_faceColor);
    DDX_ColorPicker(pDX, m_linePicker, m_lineColor);
    DDX_Text(pDX, IDC_BOTTOM, m_bottom);
    DDX_CBIndex(pDX, IDC_HEIGHT_METHOD, m_heightMethod);
    // When reading, any index but 1 becomes automatic, including the -1 of a combo box with no
    // selection.
    if (pDX->m_bSaveAndValidate && m_heightMethod != 1)
        m_heightMethod = 0;
    DDX_Text(pDX, IDC_THICKNESS, m_thickness);
    DDV_MinMaxDouble(pDX, m_thickness, kMinThickness, kMaxThickness);
    DDX_Text(pDX, IDC_TOP, m_top);
    for (int band = 0; band < kWallBandCount; ++band)
        DDX_Text(pDX, IDC_BAND_HEIGHT[std::size_t(band)], m_bands[std::size_t(band)].height);
    // The buttons are matched by position, so this list must follow the order of InstallControls:
    // two wall colours, then bands 0 to 7. Band 5 is therefore entry 7.
    std::vector<std::int32_t*> colors{&m_wallColor[0], &m_wallColor[1]};
    for (skWallBand& band : m_bands)
        colors.push_back(&band.color);
    m_colors.Exchange(pDX, colors);
}

void skWallDialogValues::UpdatePreview()
{
    if (!m_preview)
        return;
    m_preview->m_lineStyle = 0;
    m_preview->m_lineWidth = kPreviewLineWidth;
    m_preview->m_fillColor = m_faceColor;
    m_preview->m_penColor = m_lineColor;
    m_preview->update();
}
