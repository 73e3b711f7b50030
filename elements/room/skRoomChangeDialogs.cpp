/*
 * Drives the room dialog for one room or several. The Set methods load attribute records into
 * members, UpdateData carries the members to and from the controls, and the Get methods write them
 * back into records. The group boxes decide which controls are usable and which groups of values
 * count on the way back. Reactions read the controls first and then redo previews and greying from
 * the members alone. The records have to be set before the dialog opens, because the initial
 * display is derived from the members. The variant for several rooms differs only in keeping some
 * name controls greyed.
 */
#include "elements/room/skRoomChangeDialogs.h"

#include "elements/shell/skCeilingAttr.h"
#include "elements/floor/skFloorAttr.h"
#include "elements/linepainter/skLineSample.h"
#include "elements/slope/skRectSample.h"
#include "elements/wall/skWallAttr.h"
#include "platform/ui/DataExchange.h"
#include "uikit/ColorPicker.h"
#include "uikit/ComboFillers.h"

#include <QComboBox>
#include <QLineEdit>

#include <span>

using platform::ui::Notify;

namespace {

// Labels and units of the groups, greyed with their controls.
constexpr unsigned kPlanLabels[] = {1817, 1818, 1819, 1820};
constexpr unsigned kNamesDisplayLabel = 1822;
constexpr unsigned kFloorLabels[] = {1826, 1759, 1827, 1760, 1828};
constexpr unsigned kCeilingLabels[] = {1829, 1830, 1766, 1804, 1767, 1831};
// These two also stand in kCeilingLabels, so ticking the ceiling box enables them with the group,
// and ApplyCeilingHeight must run afterwards to grey them again in the automatic method.
constexpr unsigned kCeilingBottomLabel = 1766;
constexpr unsigned kCeilingBottomUnit = 1804;
constexpr unsigned kColorsLabels[] = {1785, 1786, 1787, 1788, 1789};
constexpr unsigned kThicknessLabels[] = {1790, 1802};
constexpr unsigned kHeightLabel = 1791;
constexpr unsigned kWallHeightLabels[] = {1779, 1781, 1782, 1784};
// Row b belongs to band b. The loops over the rows run to kBands, so the table needs a row for
// each band.
constexpr unsigned kBandLabels[4][3] = {{1762, 1798, 1792}, {1763, 1799, 1793}, {1764, 1800, 1794}, {1765, 1801, 1795}};
constexpr unsigned kPlacementPictures[] = {1796, 1797};

void Enable(CDialog& dialog, std::span<const unsigned> ids, bool enable)
{
    // An ID without a control in the dialog is skipped, so the tables may name items that a dialog
    // does not have.
    for (unsigned id : ids)
        if (QWidget* item = dialog.GetDlgItem(id))
            item->setEnabled(enable);
}

// The height method as a selection index: anything but manual (1) is automatic.
void ExchangeMethod(CDataExchange* pDX, unsigned id, int& method)
{
    DDX_CBIndex(pDX, id, method);
    // Only reading the controls normalises the method: an empty selection, -1, becomes 0. Filling
    // the controls passes the value on as it is stored.
    if (pDX->m_bSaveAndValidate && method != 1)
        method = 0;
}

void ExchangeThickness(CDataExchange* pDX, unsigned id, double& value)
{
    DDX_Text(pDX, id, value);
    // The check has to follow the exchange of its own field directly, because a failed check sends
    // the user back to the control exchanged last.
    DDV_MinMaxDouble(pDX, value, skSingleRoomChangeDialog::kMinThickness, skSingleRoomChangeDialog::kMaxThickness);
}

} // namespace

skSingleRoomChangeDialog::skSingleRoomChangeDialog(QWidget* parent) : CDialog(IDD, parent)
{
    m_thickness = 100.0;
}

void skSingleRoomChangeDialog::SetFloorAttr(const skFloorAttr& attr)
{
    ReadAttr(attr, false);
    // A box starts ticked only when every value tested for its group is valid. If the names agree
    // but the font does not, the names box starts clear and the group is left alone unless the
    // user ticks it.
    m_planBox = attr.m_hatchStyleValid && attr.m_hatchWidthValid && attr.m_hatchColorValid;
    m_namesBox = attr.m_name1Valid && attr.m_name2Valid && attr.m_nameDisplayValid && attr.m_fontValid;
    m_floorBox = attr.m_heightValid && attr.m_thicknessValid && attr.m_colorUpperValid && attr.m_colorLowerValid;
}

void skSingleRoomChangeDialog::GetFloorAttr(skFloorAttr& attr) const
{
    Changes changes;
    // A box stands for its whole group: with the floor box ticked, height, thickness and colour
    // are all marked as changes, even if only the height was edited.
    changes.lineColor = changes.hatchStyle = changes.hatchColor = m_planBox != 0;
    changes.name1 = changes.name2 = changes.nameDisplay = changes.font = m_namesBox != 0;
    changes.height = changes.thickness = changes.color3D = m_floorBox != 0;
    WriteAttr(attr, changes, false, Scope::Room);
}

void skSingleRoomChangeDialog::GetCeilingAttr(skCeilingAttr& attr) const
{
    // The ceiling record has no group flags here, so a clear box must leave it untouched. When
    // ticked, the one colour shown goes to both faces.
    if (!m_ceilingBox)
        return;
    attr.m_heightMethod = m_ceilingMethod;
    attr.m_height = m_ceilingBottom;
    attr.m_thickness = m_ceilingThickness;
    attr.m_colorUpper = attr.m_colorLower = m_ceilingColor;
}

void skSingleRoomChangeDialog::SetWallAttr(const skWallAttr& attr)
{
    m_colorsBox = attr.IsSet(skWallAttr::GroupColors);
    m_heightBox = attr.IsSet(skWallAttr::GroupHeight);
    m_thicknessBox = attr.IsSet(skWallAttr::GroupThickness);
    m_placementBox = attr.IsSet(skWallAttr::GroupExtra);
    m_insideColor = attr.m_colorLeft;
    m_outsideColor = attr.m_colorRight;
    m_wallMethod = attr.m_heightMethod;
    m_wallBottom = attr.m_bottom;
    m_wallTop = attr.m_top;
    // The dialog shows the total of both sides, and GetWallAttr halves it again: left 10 and right
    // 14 show as 24 and come back as 12 and 12.
    m_wallThickness = attr.m_thickLeft + attr.m_thickRight;
    // The face colour lives in m_lineColor and the line colour in m_edgeColor. GetWallAttr uses
    // the same pairing, and both have to change together. A stored -1 survives the trip through
    // the unsigned type and back.
    m_wallFaceColor = std::uint32_t(attr.m_lineColor);
    m_wallLineColor = std::uint32_t(attr.m_edgeColor);
    m_placement = attr.m_extra;
    for (int b = 0; b < kBands; ++b) {
        m_bandBox[b] = attr.IsSet(skWallAttr::BandGroup(b));
        m_bandHeight[b] = attr.m_bands[b].height;
        m_bandColor[b] = attr.m_bands[b].color;
    }
}

// Unlike the ceiling, the values are written whether or not their box is ticked. The group flags
// tell which of them count, so a reader of the record must ask the flags first.
void skSingleRoomChangeDialog::GetWallAttr(skWallAttr& attr) const
{
    attr.SetFlag(skWallAttr::GroupColors, m_colorsBox ? 1 : 0);
    attr.SetFlag(skWallAttr::GroupHeight, m_heightBox ? 1 : 0);
    attr.SetFlag(skWallAttr::GroupThickness, m_thicknessBox ? 1 : 0);
    attr.SetFlag(skWallAttr::GroupExtra, m_placementBox ? 1 : 0);
    attr.m_colorLeft = m_insideColor;
    attr.m_colorRight = m_outsideColor;
    attr.m_heightMethod = m_wallMethod;
    attr.m_bottom = m_wallBottom;
    attr.m_top = m_wallTop;
    attr.m_thickLeft = attr.m_thickRight = m_wallThickness / 2;
    attr.m_lineColor = std::int32_t(m_wallFaceColor);
    attr.m_edgeColor = std::int32_t(m_wallLineColor);
    attr.m_extra = m_placement;
    for (int b = 0; b < kBands; ++b) {
        attr.SetFlag(skWallAttr::BandGroup(b), m_bandBox[b] ? 1 : 0);
        attr.m_bands[b] = {m_bandHeight[b], m_bandColor[b]};
    }
}

bool skSingleRoomChangeDialog::OnInitDialog()
{
    // This runs before anything else because the variant for several rooms sets m_namesFixed here,
    // which ApplyNamesBox reads when the box rules are applied at the end.
    PrepareControls();
    m_linePicker = InstallColorPicker(*this, IDC_LINE_COLOR);
    m_facePicker = InstallColorPicker(*this, IDC_FACE_COLOR);
    m_wallFacePicker = InstallColorPicker(*this, IDC_WALL_FACE_COLOR);
    m_wallLinePicker = InstallColorPicker(*this, IDC_WALL_LINE_COLOR);
    m_planPreview = new skRectSample;
    if (!ReplaceDlgItem(IDC_PREVIEW, m_planPreview)) {
        // A preview that found no place in the dialog still belongs to this method, so it is
        // deleted. The null pointer makes the update methods skip it.
        delete m_planPreview;
        m_planPreview = nullptr;
    }
    m_wallPreview = new skLineSample;
    if (!ReplaceDlgItem(IDC_WALL_PREVIEW, m_wallPreview)) {
        delete m_wallPreview;
        m_wallPreview = nullptr;
    }
    // The installation order is part of the exchange: floor, ceiling, inside, outside, then the
    // bands. DoDataExchange lists its colour members in the same order, so a new colour button has
    // to be added in both places.
    for (unsigned id : {IDC_FLOOR_COLOR, IDC_CEILING_COLOR, IDC_INSIDE_COLOR, IDC_OUTSIDE_COLOR})
        m_colors.Install(*this, id);
    for (unsigned id : IDC_BAND_COLOR)
        m_colors.Install(*this, id);
    FillHatchStyleCombo(GetDlgItemAs<QComboBox>(IDC_HATCH_STYLE));
    FillFloorNameDisplayCombo(GetDlgItemAs<QComboBox>(IDC_NAME_DISPLAY));
    FillCeilingHeightModeCombo(GetDlgItemAs<QComboBox>(IDC_CEILING_METHOD));
    FillHeightModeCombo(GetDlgItemAs<QComboBox>(IDC_WALL_METHOD));
    for (unsigned id : {IDC_NAME1, IDC_NAME2})
        if (auto* edit = GetDlgItemAs<QLineEdit>(id))
            edit->setMaxLength(kMaxNameLength);

    // A reaction whose read fails leaves the controls as the user typed them.
    MapNotify(IDC_HATCH_STYLE, Notify::SelChange, [this] {
        if (!UpdateData(true))
            return;
        UpdatePlanPreview();
        ShowFaceColor();
    });
    MapNotify(IDC_FACE_COLOR, Notify::ColorChosen, [this] {
        if (!UpdateData(true))
            return;
        // A face colour picked without a fill asks for a solid one.
        if (m_hatchStyle == 0) {
            m_hatchStyle = 1;
            // Writing back refreshes all the controls, not just the style. Nothing typed is lost,
            // because the read above has just succeeded.
            UpdateData(false);
        }
        UpdatePlanPreview();
        ShowFaceColor();
    });
    MapNotify(IDC_LINE_COLOR, Notify::ColorChosen, [this] {
        if (UpdateData(true))
            UpdatePlanPreview();
    });
    for (unsigned id : {IDC_WALL_FACE_COLOR, IDC_WALL_LINE_COLOR})
        MapNotify(id, Notify::ColorChosen, [this] {
            if (UpdateData(true))
                UpdateWallPreview();
        });
    MapNotify(IDC_NAME_DISPLAY, Notify::SelChange, [this] {
        UpdateData(true);
        if (QWidget* button = GetDlgItem(IDC_FONT_BUTTON))
            button->setVisible(m_nameDisplay != 0);
    });
    MapNotify(IDC_FONT_BUTTON, Notify::Clicked, [this] { skFontSetting::Edit(m_font, this); });
    MapNotify(IDC_CEILING_METHOD, Notify::SelChange, [this] {
        UpdateData(true);
        ApplyCeilingHeight();
    });
    MapNotify(IDC_WALL_METHOD, Notify::SelChange, [this] {
        // The old method has to be kept before the read overwrites it, since a switch to manual
        // shows only in the two values together. If the standing heights are taken over, the
        // members are newer than the fields and are written back.
        const int before = m_wallMethod;
        UpdateData(true);
        if (m_wallStanding.TakeOnSwitchToManual(before, m_wallMethod, m_wallBottom, m_wallTop))
            UpdateData(false);
        ApplyWallHeight();
    });
    // The rules look only at members, so the click is read into them before the rule runs. The
    // rule is a member pointer, which lets one handler serve all the boxes without an index.
    auto onBox = [this](unsigned id, void (skSingleRoomChangeDialog::*rule)()) {
        MapNotify(id, Notify::Clicked, [this, rule] {
            UpdateData(true);
            (this->*rule)();
        });
    };
    onBox(IDC_PLAN_BOX, &skSingleRoomChangeDialog::ApplyPlanBox);
    onBox(IDC_NAMES_BOX, &skSingleRoomChangeDialog::ApplyNamesBox);
    onBox(IDC_FLOOR_BOX, &skSingleRoomChangeDialog::ApplyFloorBox);
    onBox(IDC_CEILING_BOX, &skSingleRoomChangeDialog::ApplyCeilingBox);
    onBox(IDC_WALLS_BOX, &skSingleRoomChangeDialog::ApplyWallsBox);
    onBox(IDC_COLORS_BOX, &skSingleRoomChangeDialog::ApplyColorsBox);
    onBox(IDC_THICKNESS_BOX, &skSingleRoomChangeDialog::ApplyThicknessBox);
    onBox(IDC_HEIGHT_BOX, &skSingleRoomChangeDialog::ApplyHeightBox);
    onBox(IDC_PLACEMENT_BOX, &skSingleRoomChangeDialog::ApplyPlacementBox);
    for (int b = 0; b < kBands; ++b)
        MapNotify(IDC_BAND_BOX[b], Notify::Clicked, [this, b] {
            UpdateData(true);
            ApplyBandBox(b);
        });

    // The base call fills the controls from the members. Pickers, colour buttons and combo entries
    // must exist by then, or there would be nothing to show a colour in or to select an index
    // from.
    const bool focus = CDialog::OnInitDialog();
    UpdatePlanPreview();
    UpdateWallPreview();
    ShowFaceColor();
    ApplyBoxRules();
    return focus;
}

void skSingleRoomChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_PLAN_BOX, m_planBox);
    DDX_CBIndex(pDX, IDC_HATCH_STYLE, m_hatchStyle);
    DDX_ColorPicker(pDX, m_facePicker, m_hatchColor);
    DDX_ColorPicker(pDX, m_linePicker, m_lineColor);
    DDX_Check(pDX, IDC_NAMES_BOX, m_namesBox);
    DDX_Text(pDX, IDC_NAME1, m_name1);
    DDV_MaxChars(pDX, m_name1, kMaxNameLength);
    DDX_Text(pDX, IDC_NAME2, m_name2);
    DDV_MaxChars(pDX, m_name2, kMaxNameLength);
    DDX_CBIndex(pDX, IDC_NAME_DISPLAY, m_nameDisplay);
    DDX_Check(pDX, IDC_FLOOR_BOX, m_floorBox);
    DDX_Text(pDX, IDC_FLOOR_HEIGHT, m_height);
    ExchangeThickness(pDX, IDC_FLOOR_THICKNESS, m_thickness);
    DDX_Check(pDX, IDC_CEILING_BOX, m_ceilingBox);
    ExchangeMethod(pDX, IDC_CEILING_METHOD, m_ceilingMethod);
    DDX_Text(pDX, IDC_CEILING_BOTTOM, m_ceilingBottom);
    ExchangeThickness(pDX, IDC_CEILING_THICKNESS, m_ceilingThickness);
    DDX_Check(pDX, IDC_WALLS_BOX, m_wallsBox);
    DDX_Check(pDX, IDC_COLORS_BOX, m_colorsBox);
    DDX_ColorPicker(pDX, m_wallFacePicker, m_wallFaceColor);
    DDX_ColorPicker(pDX, m_wallLinePicker, m_wallLineColor);
    DDX_Check(pDX, IDC_THICKNESS_BOX, m_thicknessBox);
    ExchangeThickness(pDX, IDC_WALL_THICKNESS, m_wallThickness);
    DDX_Check(pDX, IDC_HEIGHT_BOX, m_heightBox);
    ExchangeMethod(pDX, IDC_WALL_METHOD, m_wallMethod);
    DDX_Text(pDX, IDC_WALL_BOTTOM, m_wallBottom);
    DDX_Text(pDX, IDC_WALL_TOP, m_wallTop);
    for (int b = 0; b < kBands; ++b) {
        DDX_Check(pDX, IDC_BAND_BOX[b], m_bandBox[b]);
        DDX_Text(pDX, IDC_BAND_HEIGHT[b], m_bandHeight[b]);
    }
    DDX_Check(pDX, IDC_PLACEMENT_BOX, m_placementBox);
    // The member holds the position of the chosen button within its radio group, counted from 0 at
    // this first button, so the centre placement is 0.
    DDX_Radio(pDX, IDC_PLACEMENT_CENTRE, m_placement);
    // The members are matched to the colour buttons by position, in the order in which
    // OnInitDialog installed them.
    m_colors.Exchange(pDX, {&m_color3D, &m_ceilingColor, &m_insideColor, &m_outsideColor, &m_bandColor[0],
                            &m_bandColor[1], &m_bandColor[2], &m_bandColor[3]});
}

void skSingleRoomChangeDialog::EnableItems(std::initializer_list<unsigned> ids, bool enable)
{
    // The span only borrows the list's array, which lives until the call ends, so the IDs must not
    // be kept beyond it.
    Enable(*this, std::span<const unsigned>(ids.begin(), ids.size()), enable);
}

void skSingleRoomChangeDialog::UpdatePlanPreview()
{
    // Any negative style is passed as -1, so an empty selection reaches the sample as one value; 0
    // and above go through unchanged.
    if (m_planPreview)
        m_planPreview->SetSample(0, m_hatchStyle < 0 ? -1 : m_hatchStyle, 0, m_lineColor, m_hatchColor);
}

void skSingleRoomChangeDialog::UpdateWallPreview()
{
    // The wall as a band: its outline in the line colour over its face colour.
    if (m_wallPreview)
        m_wallPreview->SetBandSample(m_wallLineColor, m_wallFaceColor);
}

void skSingleRoomChangeDialog::ShowFaceColor()
{
    for (unsigned id : {IDC_FACE_COLOR, IDC_FACE_LABEL})
        if (QWidget* item = GetDlgItem(id))
            item->setVisible(m_hatchStyle != 0);
}

// The order matters, since later rules override earlier ones on the same controls. ApplyWallsBox
// switches all wall controls at once, and the rules for the single groups then narrow that down:
// with the walls box ticked and the height box clear, the bottom and top fields are enabled first
// and greyed again by ApplyHeightBox.
void skSingleRoomChangeDialog::ApplyBoxRules()
{
    ApplyWallHeight();
    ApplyCeilingHeight();
    ApplyPlanBox();
    ApplyNamesBox();
    ApplyFloorBox();
    ApplyCeilingBox();
    ApplyWallsBox();
    ApplyColorsBox();
    ApplyThicknessBox();
    ApplyHeightBox();
    for (int b = 0; b < kBands; ++b)
        ApplyBandBox(b);
    ApplyPlacementBox();
}

void skSingleRoomChangeDialog::ApplyPlanBox()
{
    const bool on = m_planBox != 0;
    EnableItems({IDC_HATCH_STYLE, IDC_FACE_COLOR, IDC_LINE_COLOR, IDC_PREVIEW}, on);
    Enable(*this, kPlanLabels, on);
}

void skSingleRoomChangeDialog::ApplyNamesBox()
{
    const bool on = m_namesBox != 0;
    EnableItems({IDC_NAME1, IDC_NAME2, IDC_FONT_BUTTON, kNamesDisplayLabel}, on);
    // These need the ticked box and a single room; once PrepareControls has set m_namesFixed,
    // ticking the box no longer enables them.
    EnableItems({IDC_NAME_DISPLAY, IDC_NAME1_LABEL, IDC_NAME2_LABEL}, on && !m_namesFixed);
}

void skSingleRoomChangeDialog::ApplyFloorBox()
{
    const bool on = m_floorBox != 0;
    EnableItems({IDC_FLOOR_COLOR, IDC_FLOOR_HEIGHT, IDC_FLOOR_THICKNESS}, on);
    Enable(*this, kFloorLabels, on);
}

void skSingleRoomChangeDialog::ApplyCeilingBox()
{
    const bool on = m_ceilingBox != 0;
    EnableItems({IDC_CEILING_COLOR, IDC_CEILING_METHOD, IDC_CEILING_BOTTOM, IDC_CEILING_THICKNESS}, on);
    Enable(*this, kCeilingLabels, on);
    // The bottom height stays greyed in the automatic method.
    if (on)
        ApplyCeilingHeight();
}

void skSingleRoomChangeDialog::ApplyCeilingHeight()
{
    // Only the method is looked at, not the ceiling box, so ApplyCeilingBox calls this just when
    // the box is ticked; otherwise it would enable fields of a greyed group.
    EnableItems({kCeilingBottomLabel, IDC_CEILING_BOTTOM, kCeilingBottomUnit}, m_ceilingMethod == 1);
}

void skSingleRoomChangeDialog::ApplyWallsBox()
{
    const bool on = m_wallsBox != 0;
    // The boxes of the single groups are in the list too, so none of them can be ticked while the
    // walls box is clear.
    EnableItems({IDC_COLORS_BOX, IDC_INSIDE_COLOR, IDC_OUTSIDE_COLOR, IDC_WALL_FACE_COLOR, IDC_WALL_LINE_COLOR,
                 IDC_WALL_PREVIEW, IDC_THICKNESS_BOX, IDC_WALL_THICKNESS, IDC_HEIGHT_BOX, IDC_WALL_METHOD,
                 IDC_WALL_BOTTOM, IDC_WALL_TOP, IDC_PLACEMENT_BOX, IDC_PLACEMENT_CENTRE, IDC_PLACEMENT_OUTSIDE,
                 kHeightLabel},
                on);
    for (int b = 0; b < kBands; ++b) {
        EnableItems({IDC_BAND_BOX[b], IDC_BAND_HEIGHT[b], IDC_BAND_COLOR[b]}, on);
        Enable(*this, kBandLabels[b], on);
    }
    Enable(*this, kColorsLabels, on);
    Enable(*this, kThicknessLabels, on);
    Enable(*this, kWallHeightLabels, on);
    Enable(*this, kPlacementPictures, on);
}

void skSingleRoomChangeDialog::ApplyColorsBox()
{
    const bool on = WallPart(m_colorsBox);
    EnableItems({IDC_INSIDE_COLOR, IDC_OUTSIDE_COLOR, IDC_WALL_FACE_COLOR, IDC_WALL_LINE_COLOR, IDC_WALL_PREVIEW}, on);
    Enable(*this, kColorsLabels, on);
}

void skSingleRoomChangeDialog::ApplyThicknessBox()
{
    const bool on = WallPart(m_thicknessBox);
    EnableItems({IDC_WALL_THICKNESS}, on);
    Enable(*this, kThicknessLabels, on);
}

void skSingleRoomChangeDialog::ApplyHeightBox()
{
    const bool on = WallPart(m_heightBox);
    EnableItems({kHeightLabel, IDC_WALL_METHOD}, on);
    if (on) {
        // A ticked box is not enough for the bottom and top fields: in the automatic method they
        // stay greyed, so the method decides here.
        ApplyWallHeight();
        return;
    }
    EnableItems({IDC_WALL_BOTTOM, IDC_WALL_TOP}, false);
    Enable(*this, kWallHeightLabels, false);
}

void skSingleRoomChangeDialog::ApplyWallHeight()
{
    const bool on = m_wallMethod == 1;
    EnableItems({IDC_WALL_BOTTOM, IDC_WALL_TOP}, on);
    Enable(*this, kWallHeightLabels, on);
}

// The band indexes the ID arrays and kBandLabels unchecked, so it must lie from 0 to kBands - 1.
void skSingleRoomChangeDialog::ApplyBandBox(int band)
{
    const bool on = WallPart(m_bandBox[band]);
    EnableItems({IDC_BAND_HEIGHT[band], IDC_BAND_COLOR[band]}, on);
    Enable(*this, kBandLabels[band], on);
}

void skSingleRoomChangeDialog::ApplyPlacementBox()
{
    const bool on = WallPart(m_placementBox);
    EnableItems({IDC_PLACEMENT_CENTRE, IDC_PLACEMENT_OUTSIDE}, on);
    Enable(*this, kPlacementPictures, on);
}

void skMultiRoomChangeDialog::PrepareControls()
{
    // The flag outlasts the greying below: ApplyNamesBox runs later and would otherwise enable the
    // labels and the display combo again. The group frame is not touched there and keeps the state
    // set here.
    m_namesFixed = true;
    EnableItems({IDC_NAMES_GROUP, IDC_NAME1_LABEL, IDC_NAME2_LABEL, IDC_NAME_DISPLAY}, false);
}
