// The property dialog of one room (template 1771) and of several rooms (the
// same template): five groups, each behind its own box — the plan display,
// the room names with their display and label font, the floor, the ceiling
// and the walls, whose sub-groups (colours, thickness, height, the four bands
// of the inner side, the placement) have change boxes of their own. It holds
// plain values: the opener fills them from the room's floor and wall records
// and its ceiling settings and reads them back after OK. The plan display, the
// names and the floor are a floor dialog's values, which a room's floor record
// takes as a floor's does but for the lower 3D colour and the seats.
#pragma once

#include "elements/floor/skFloorDialogValues.h"
#include "elements/shell/ColorIndexButtons.h"
#include "elements/shell/StandingHeights.h"
#include "platform/ui/Dialog.h"
#include "uikit/skFontSetting.h"

#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>

class CColorPicker;
class skCeilingAttr;
class skFloorAttr;
class skLineSample;
class skRectSample;
class skWallAttr;

class skSingleRoomChangeDialog : public CDialog, public skFloorDialogValues
{
public:
    static constexpr unsigned IDD = 1771;
    static constexpr int kBands = 4;
    // Plan display.
    static constexpr unsigned IDC_PLAN_BOX = 1816;
    static constexpr unsigned IDC_LINE_COLOR = 1070;
    static constexpr unsigned IDC_HATCH_STYLE = 1071;
    static constexpr unsigned IDC_FACE_COLOR = 1072;
    static constexpr unsigned IDC_PREVIEW = 1280;
    static constexpr unsigned IDC_FACE_LABEL = 1818;
    // Room names.
    static constexpr unsigned IDC_NAMES_BOX = 1821;
    static constexpr unsigned IDC_NAMES_GROUP = 1761;
    static constexpr unsigned IDC_NAME1 = 1137;
    static constexpr unsigned IDC_NAME2 = 1336;
    static constexpr unsigned IDC_NAME_DISPLAY = 1074;
    static constexpr unsigned IDC_FONT_BUTTON = 1768;
    static constexpr unsigned IDC_NAME1_LABEL = 1769;
    static constexpr unsigned IDC_NAME2_LABEL = 1770;
    // Floor.
    static constexpr unsigned IDC_FLOOR_BOX = 1154;
    static constexpr unsigned IDC_FLOOR_COLOR = 1773;
    static constexpr unsigned IDC_FLOOR_HEIGHT = 1771;
    static constexpr unsigned IDC_FLOOR_THICKNESS = 1772;
    // Ceiling.
    static constexpr unsigned IDC_CEILING_BOX = 1155;
    static constexpr unsigned IDC_CEILING_COLOR = 1135;
    static constexpr unsigned IDC_CEILING_METHOD = 1803;
    static constexpr unsigned IDC_CEILING_BOTTOM = 1151;
    static constexpr unsigned IDC_CEILING_THICKNESS = 1152;
    // Walls.
    static constexpr unsigned IDC_WALLS_BOX = 1153;
    static constexpr unsigned IDC_COLORS_BOX = 1823;
    static constexpr unsigned IDC_INSIDE_COLOR = 1136;
    static constexpr unsigned IDC_OUTSIDE_COLOR = 1139;
    static constexpr unsigned IDC_WALL_FACE_COLOR = 1073;
    static constexpr unsigned IDC_WALL_LINE_COLOR = 1776;
    static constexpr unsigned IDC_WALL_PREVIEW = 1281;
    static constexpr unsigned IDC_THICKNESS_BOX = 1156;
    static constexpr unsigned IDC_WALL_THICKNESS = 1777;
    static constexpr unsigned IDC_HEIGHT_BOX = 1157;
    static constexpr unsigned IDC_WALL_METHOD = 1778;
    static constexpr unsigned IDC_WALL_BOTTOM = 1780;
    static constexpr unsigned IDC_WALL_TOP = 1783;
    static constexpr std::array<unsigned, kBands> IDC_BAND_BOX = {1158, 1159, 1160, 1161};
    static constexpr std::array<unsigned, kBands> IDC_BAND_HEIGHT = {1140, 1142, 1144, 1149};
    static constexpr std::array<unsigned, kBands> IDC_BAND_COLOR = {1134, 1138, 1143, 1145};
    static constexpr unsigned IDC_PLACEMENT_BOX = 1825;
    static constexpr unsigned IDC_PLACEMENT_CENTRE = 1775; // the outline is the walls' centre line
    static constexpr unsigned IDC_PLACEMENT_OUTSIDE = 1774; // the walls stand outside the outline

    explicit skSingleRoomChangeDialog(QWidget* parent = nullptr);

    // The plan display, names and floor values; each group's box ticked when the record flags all of it.
    void SetFloorAttr(const skFloorAttr& attr);
    // Each ticked group's values with their flags set, an unticked group's flags cleared. The line
    // style, line width and hatch width flags are always cleared; the lower 3D colour and the seats are left alone.
    void GetFloorAttr(skFloorAttr& attr) const;
    // With the ceiling box ticked: height method, bottom height, thickness and the 3D colour (both colours).
    void GetCeilingAttr(skCeilingAttr& attr) const;
    // The wall values of the inner side (A) and the outer side's colour, the sub-boxes from the group flags.
    void SetWallAttr(const skWallAttr& attr);
    // The same fields and the sub-boxes as group flags; the outer bands, the length and the reverse flag stay.
    void GetWallAttr(skWallAttr& attr) const;

    // The boxes of the plan display, the room names and the floor.
    int m_planBox = 1;
    int m_namesBox = 1;
    int m_floorBox = 1;
    // Ceiling.
    int m_ceilingBox = 1;
    std::int32_t m_ceilingColor = 0;
    int m_ceilingMethod = 0;
    double m_ceilingBottom = 0.0;
    double m_ceilingThickness = 100.0;
    // Walls.
    int m_wallsBox = 1;
    int m_colorsBox = 0;
    std::int32_t m_insideColor = 0;
    std::int32_t m_outsideColor = 0;
    std::uint32_t m_wallFaceColor = 0;
    std::uint32_t m_wallLineColor = 0;
    int m_thicknessBox = 0;
    double m_wallThickness = 0.0;
    int m_heightBox = 0;
    int m_wallMethod = 0;
    double m_wallBottom = 0.0;
    double m_wallTop = 0.0;
    // What the walls stand at, for the height fields when the method is switched to manual.
    StandingHeights m_wallStanding;
    std::array<int, kBands> m_bandBox{};
    std::array<double, kBands> m_bandHeight{};
    std::array<std::int32_t, kBands> m_bandColor{};
    int m_placementBox = 0;
    int m_placement = 0; // 0 on the centre line, 1 outside

protected:
    // Called first at opening; the dialog of several rooms greys what it cannot change.
    virtual void PrepareControls() {}
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void EnableItems(std::initializer_list<unsigned> ids, bool enable);

    // Set by PrepareControls when the name display and the name labels stay greyed.
    bool m_namesFixed = false;

private:
    void UpdatePlanPreview();
    void UpdateWallPreview();
    void ShowFaceColor();
    // The enabling rules of the boxes and of the two manual height methods.
    void ApplyBoxRules();
    void ApplyPlanBox();
    void ApplyNamesBox();
    void ApplyFloorBox();
    void ApplyCeilingBox();
    void ApplyCeilingHeight();
    void ApplyWallsBox();
    void ApplyColorsBox();
    void ApplyThicknessBox();
    void ApplyHeightBox();
    void ApplyWallHeight();
    void ApplyBandBox(int band);
    void ApplyPlacementBox();
    // A sub-box of the wall group enables its controls only while the walls box is ticked.
    bool WallPart(int box) const { return box != 0 && m_wallsBox != 0; }

    CColorPicker* m_linePicker = nullptr;
    CColorPicker* m_facePicker = nullptr;
    CColorPicker* m_wallFacePicker = nullptr;
    CColorPicker* m_wallLinePicker = nullptr;
    skRectSample* m_planPreview = nullptr;
    skLineSample* m_wallPreview = nullptr;
    ColorIndexButtons m_colors;
};

class skMultiRoomChangeDialog : public skSingleRoomChangeDialog
{
public:
    using skSingleRoomChangeDialog::skSingleRoomChangeDialog;

protected:
    // Several rooms keep their own names: the names and their display are greyed.
    void PrepareControls() override;
};
