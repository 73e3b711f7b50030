// The property dialog of several pillars (template 188): the single pillar
// dialog's values, each group with a change box; the four bands share one box.
#pragma once

#include "elements/shell/skMultiPenFillDialog.h"
#include "elements/pillar/skPillarChangeDialogs.h"

class skMultiPillarChangeDialog : public skMultiPenFillDialog<skPillarDialogValues>
{
public:
    static constexpr unsigned IDD = 188;
    // The change boxes.
    static constexpr unsigned IDC_CHANGE_LINE_COLOR = 1080;
    static constexpr unsigned IDC_CHANGE_HEIGHT_METHOD = 1081;
    static constexpr unsigned IDC_CHANGE_BOTTOM = 1082;
    static constexpr unsigned IDC_CHANGE_TOP = 1083;
    static constexpr unsigned IDC_CHANGE_COLOR_3D = 1084;
    static constexpr unsigned IDC_CHANGE_HATCH_STYLE = 1085;
    static constexpr unsigned IDC_CHANGE_FACE_COLOR = 1086;
    static constexpr unsigned IDC_CHANGE_BANDS = 1132;

    explicit skMultiPillarChangeDialog(QWidget* parent = nullptr);

    int m_changeColor3D = 0;
    int m_changeHeightMethod = 0;
    int m_changeBottom = 0;
    int m_changeTop = 0;
    int m_changeBands = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
