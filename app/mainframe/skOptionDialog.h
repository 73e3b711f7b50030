// The options dialog of the options command (template 281): the edit parameters (part rotation
// unit, arrow-key move unit, handle size), the grid and paper-range colours and the display
// switches. The command fills the members from the settings, runs the dialog and, on OK, stores
// them back.
#pragma once

#include "app/mainframe/skOptionGeneral.h"
#include "platform/ui/Dialog.h"

class skOptionDialog : public CDialog, public skOptionGeneral
{
public:
    static constexpr unsigned IDD = 281;
    enum DialogControl : unsigned { IDC_WIRE_FRAME = 1151, IDC_INTERNET = 1152 };
    // The settings' default twins, which "初期設定に戻す" writes into the controls.
    struct Defaults {
        double clickAngle = 15.0;
        int handleSize = 3;
        double cursorKeyMoveSpan = 100.0;
        int forceTableCopy = 0, dispPartsString = 1, dispPartsStringNoTurn = 0, showPropWindow = 1;
    };

    explicit skOptionDialog(QWidget* parent = nullptr);

    // Restores the defaults into the controls; `alternative` (Shift and Ctrl held) gives the
    // second set of values and colours.
    void OnDefault(bool alternative);

    int m_enableInternet = 1;
    int m_rotateWireFrame = 1;
    // Given by the caller: the settings' default twins, the NoDispPartsStringAllLayer switch and
    // whether the layer table has layer 1 (the drawing frame, where the paper range shows).
    Defaults m_defaults;
    int m_noDispPartsStringAllLayer = 0;
    bool m_hasFrameLayer = true;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
