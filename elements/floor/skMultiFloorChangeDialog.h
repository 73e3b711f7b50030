// The property dialog of several floors (template 187): the values of one
// representative floor, each with a change box that opens unticked and ticks
// when its value is changed; GetAttr writes only the ticked values, flagged.
// For a sloped first floor it shows the two heights in place of the thickness.
#pragma once

#include "elements/shell/ColorIndexButtons.h"
#include "elements/shell/PenFillPickers.h"
#include "elements/shell/skMultiPenFillDialog.h"
#include "elements/floor/skFloorDialogValues.h"

class skMultiFloorChangeDialog : public skMultiPenFillDialog<skFloorDialogValues>
{
public:
    static constexpr unsigned IDD = 187;
    static constexpr unsigned IDC_THICKNESS = 1141;
    static constexpr unsigned IDC_HEIGHT2 = 1144;
    static constexpr unsigned IDC_NAMES_GROUP = 1758;
    static constexpr unsigned kSlopedHeightBox = 38344;
    // The change boxes.
    static constexpr unsigned IDC_CHANGE_LINE_COLOR = 1080;
    static constexpr unsigned IDC_CHANGE_HATCH_STYLE = 1081;
    static constexpr unsigned IDC_CHANGE_FACE_COLOR = 1082;
    static constexpr unsigned IDC_CHANGE_COLOR_3D = 1132;
    static constexpr unsigned IDC_CHANGE_NAME1 = 1136;
    static constexpr unsigned IDC_CHANGE_HEIGHT = 1138;
    static constexpr unsigned IDC_CHANGE_THICKNESS = 1140;
    static constexpr unsigned IDC_CHANGE_NAME2 = 1142;
    static constexpr unsigned IDC_CHANGE_HEIGHT2 = 1143;
    static constexpr unsigned IDC_CHANGE_FONT = 1145;
    static constexpr unsigned IDC_CHANGE_NAME_DISPLAY = 1146;
    static constexpr unsigned IDC_CHANGE_SEATS = 1147;

    explicit skMultiFloorChangeDialog(QWidget* parent = nullptr);

    // Every value but the seats, which open at 0.
    void SetAttr(const skFloorAttr& attr);
    // The values whose box is ticked, flagged; the others' flags cleared.
    void GetAttr(skFloorAttr& attr) const;

    // The other change flags, 0 or 1.
    int m_changeColor3D = 0;
    int m_changeName1 = 0;
    int m_changeName2 = 0;
    int m_changeHeight = 0;
    int m_changeHeight2 = 0;
    int m_changeThickness = 0;
    int m_changeNameDisplay = 0;
    int m_changeFont = 0;
    int m_changeSeats = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    PenFillPickers m_pickers;
    ColorIndexButtons m_colors;
};
