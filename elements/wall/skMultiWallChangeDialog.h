// The property dialog of several walls (template 184): the wall values of the
// one-wall dialog, each group with a change box (each side's wall colour and
// bands share one box). Filled from the primary selected wall; the change
// record it returns carries the ticked groups only.
#pragma once

#include "elements/shell/skMultiChangeDialog.h"
#include "elements/wall/skWallDialogValues.h"

class skMultiWallChangeDialog : public skMultiChangeDialog, public skWallDialogValues
{
public:
    static constexpr unsigned IDD = 184;
    // The change boxes: each side's 3D display, the plan colours, the thickness and the heights.
    static constexpr std::array<unsigned, 2> IDC_CHANGE_SIDE = {1128, 1130};
    static constexpr unsigned IDC_CHANGE_FACE_COLOR = 1080;
    static constexpr unsigned IDC_CHANGE_LINE_COLOR = 1677;
    static constexpr unsigned IDC_CHANGE_THICKNESS = 1084;
    static constexpr unsigned IDC_CHANGE_HEIGHT_METHOD = 1081;
    static constexpr unsigned IDC_CHANGE_BOTTOM = 1082;
    static constexpr unsigned IDC_CHANGE_TOP = 1083;

    explicit skMultiWallChangeDialog(QWidget* parent = nullptr);

    void SetAttr(const skWallAttr& attr) { SetValues(attr); }
    // The values with the ticked groups flagged; the length and the sides' order never change.
    void GetAttr(skWallAttrEx& attr) const;

    std::array<int, 2> m_changeSide{};
    int m_changeFaceColor = 0;
    int m_changeLineColor = 0;
    int m_changeThickness = 0;
    int m_changeHeightMethod = 0;
    int m_changeBottom = 0;
    int m_changeTop = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
