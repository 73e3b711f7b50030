// The values and controls that the wall dialogs of one wall and of several
// walls share: the plan face and line colours with the wall preview, the
// height method with the bottom and top heights, the thickness (both sides
// together) and, per side, the wall colour and the four bands (skirting,
// crown moulding, wainscot, wainscot cap), each a height and a colour-table
// entry.
#pragma once

#include "elements/shell/ColorIndexButtons.h"
#include "elements/shell/StandingHeights.h"
#include "elements/wall/skWallAttr.h"

#include <array>
#include <cstdint>
#include <functional>

class CColorPicker;
class CDataExchange;
class CDialog;
class skWall;
class skWallSample;

class skWallDialogValues
{
public:
    static constexpr unsigned IDC_FACE_COLOR = 1070;
    static constexpr unsigned IDC_LINE_COLOR = 1676;
    static constexpr unsigned IDC_PREVIEW = 1280;
    static constexpr unsigned IDC_TOP = 1014;
    static constexpr unsigned IDC_THICKNESS = 1015;
    static constexpr unsigned IDC_BOTTOM = 1016;
    static constexpr unsigned IDC_HEIGHT_METHOD = 1122;
    // Side A, side B.
    static constexpr std::array<unsigned, 2> IDC_WALL_COLOR = {1129, 1131};
    // Bands 0 to 3 on side A, 4 to 7 on side B.
    static constexpr std::array<unsigned, kWallBandCount> IDC_BAND_HEIGHT = {1140, 1142, 1144, 1149,
                                                                             1141, 1146, 1147, 1150};
    static constexpr std::array<unsigned, kWallBandCount> IDC_BAND_COLOR = {1134, 1138, 1143, 1145,
                                                                            1135, 1139, 1148, 1152};
    static constexpr double kMinThickness = 1.0;
    static constexpr double kMaxThickness = 1000000.0;
    static constexpr int kPreviewLineWidth = 3;

    // Both wall colours, the height method and heights, the thickness as left plus right, the plan
    // colours and the eight bands.
    void SetValues(const skWallAttr& attr);
    // The same values back, the thickness halved onto both sides; the record's flags are left alone.
    void GetValues(skWallAttr& attr) const;

    std::uint32_t m_faceColor = 0; // plan, RGB
    std::uint32_t m_lineColor = 0; // plan, RGB
    std::array<std::int32_t, 2> m_wallColor{}; // colour-table entries of side A and side B
    int m_heightMethod = 0; // 0 automatic, 1 manual
    double m_bottom = 0.0;
    double m_top = 0.0;
    // Where the wall stands; a switch to the manual method starts from it.
    StandingHeights m_standing;
    double m_thickness = 0.0;
    skWallBands m_bands{};
    // The wall the preview shows (not owned); none leaves the preview empty.
    const skWall* m_previewWall = nullptr;

protected:
    // The pickers, the preview and the colour buttons put in place of their template items, the
    // height methods listed; sideChosen runs with 0 (side A) or 1 (side B) after an entry was chosen.
    void InstallControls(CDialog& dialog, const std::function<void(int side)>& sideChosen);
    void ExchangeValues(CDataExchange* pDX);
    // The preview in the plan colours: a solid outline of width class 3 over the face colour.
    void UpdatePreview();

    skWallSample* m_preview = nullptr;

private:
    CColorPicker* m_facePicker = nullptr;
    CColorPicker* m_linePicker = nullptr;
    ColorIndexButtons m_colors;
};
