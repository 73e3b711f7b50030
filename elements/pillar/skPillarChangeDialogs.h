// The property dialogs of one pillar (template 190) and of one rectangular
// pillar (1585, also its width and depth): the plan display (fill style, face
// and line colour with a preview), the 3D display (colour-table entry, height
// method, bottom and top height) and the four bands (skirting, crown
// moulding, wainscot, wainscot cap), each a height and a colour-table entry.
// They hold plain values: the opener copies the pillar's values in and, after
// OK, out into a clone.
#pragma once

#include "elements/shell/ColorIndexButtons.h"
#include "elements/shell/PenFillPickers.h"
#include "elements/pillar/skPillar.h"
#include "elements/shell/RectSizeFields.h"
#include "elements/shell/StandingHeights.h"
#include "platform/ui/Dialog.h"

#include <cstdint>
#include <functional>

class skRectSample;

// The values and controls of the pillar dialogs, single and multi.
class skPillarDialogValues
{
public:
    static constexpr unsigned IDC_COLOR_3D = 1006;
    static constexpr unsigned IDC_TOP = 1014;
    static constexpr unsigned IDC_BOTTOM = 1016;
    static constexpr unsigned IDC_LINE_COLOR = PenFillPickers::IDC_LINE_COLOR;
    static constexpr unsigned IDC_HATCH_STYLE = 1071;
    static constexpr unsigned IDC_FACE_COLOR = PenFillPickers::IDC_FACE_COLOR;
    static constexpr unsigned IDC_HEIGHT_METHOD = 1122;
    // Per band (skirting, crown, wainscot, wainscot cap): the height edit and the colour button.
    static constexpr unsigned IDC_BAND_HEIGHT[skPillar::BandCount] = {1140, 1142, 1144, 1149};
    static constexpr unsigned IDC_BAND_COLOR[skPillar::BandCount] = {1134, 1138, 1143, 1145};

    std::uint32_t m_lineColor = 0;
    int m_hatchStyle = 0;
    std::uint32_t m_hatchColor = 0;
    std::int32_t m_color3D = 0;
    int m_heightMethod = 0; // 0 automatic, 1 manual
    double m_bottom = 0.0;
    double m_top = 0.0;
    // Where the pillar stands; a switch to the manual method starts from it.
    StandingHeights m_standing;
    skPillar::Bands m_bands{};

protected:
    // The pickers and the colour buttons (3D colour, then the four bands) installed, then the combos filled.
    void InstallControls(CDialog& dialog, const std::function<void()>& colorChosen,
                         const std::function<void()>& bandColorChosen);
    void ExchangeValues(CDataExchange* pDX);

    PenFillPickers m_pickers;
    ColorIndexButtons m_colors;
};

class skSinglePillarChangeDialog : public CDialog, public skPillarDialogValues
{
public:
    static constexpr unsigned IDD = 190;
    static constexpr unsigned IDC_PREVIEW = 1280;
    static constexpr unsigned IDC_BOTTOM_LABEL = 1282;
    static constexpr unsigned IDC_BOTTOM_UNIT = 1283;
    static constexpr unsigned IDC_TOP_LABEL = 1284;
    static constexpr unsigned IDC_TOP_UNIT = 1285;
    static constexpr unsigned IDC_FACE_LABEL = 1672;
    static constexpr int kPreviewLineWidth = 3;

    explicit skSinglePillarChangeDialog(QWidget* parent = nullptr);

protected:
    skSinglePillarChangeDialog(unsigned templateId, QWidget* parent);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The face colour shows only with a fill; the heights only with the manual method.
    void UpdateControls();
    void UpdatePreview();

    skRectSample* m_preview = nullptr;
};

class skSinglePillarRectChangeDialog : public WithRectSize<skSinglePillarChangeDialog>
{
public:
    static constexpr unsigned IDD = 1585;
    explicit skSinglePillarRectChangeDialog(QWidget* parent = nullptr) : WithRectSize(IDD, parent) {}
};
