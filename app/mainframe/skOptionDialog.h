// The options dialog of the options command (template 281): the edit parameters (part rotation
// unit, arrow-key move unit, handle size), the grid and paper-range colours and the display
// switches. The command fills the members from the settings, runs the dialog and, on OK, stores
// them back.
#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>

class CColorPicker;

class skOptionDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 281;
    enum Control : unsigned {
        IDC_CLICK_ANGLE = 1007,
        IDC_HANDLE_SIZE = 1008,
        IDC_MOVE_SPAN = 1351,
        IDC_GRID_COLOR = 1075,
        IDC_BACK_COLOR = 1076,
        IDC_PRINT_COLOR = 1077,
        IDC_PAPER_COLOR = 1078,
        IDC_GRID_COLOR_PRINT = 1251,
        IDC_MESSAGE_RESET = 1250,
        IDC_TABLE_COPY = 1146,
        IDC_CABINET_CHARS = 1147,
        IDC_PARTIAL_3D = 1148,
        IDC_NO_TURN = 1149,
        IDC_DETAIL_WINDOW = 1150,
        IDC_WIRE_FRAME = 1151,
        IDC_INTERNET = 1152,
        IDC_PAPER_GROUP = 1326,
        IDC_DEFAULT = 3,
    };
    // The factory values that "初期設定に戻す" writes into the controls.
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

    double m_clickAngle = 15.0;
    int m_handleSize = 3;
    int m_messageReset = 0;
    int m_forceTableCopy = 0;
    double m_cursorKeyMoveSpan = 100.0;
    int m_dispPartsString = 1;
    int m_dispPartsStringNoTurn = 0;
    int m_showPropWindow = 1;
    int m_gridColorPrint = 0;
    int m_enableInternet = 1;
    int m_rotateWireFrame = 1;
    int m_paperColorsEnabled = 1;
    // RGB with red in the low byte.
    std::uint32_t m_colorBack = 0, m_colorGrid = 0, m_colorPaper = 0, m_colorPrint = 0;
    // Given by the caller: the settings' default twins, the NoDispPartsStringAllLayer switch and
    // whether the layer table has layer 1 (the drawing frame, where the paper range shows).
    Defaults m_defaults;
    int m_noDispPartsStringAllLayer = 0;
    bool m_hasFrameLayer = true;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CColorPicker* m_grid = nullptr;
    CColorPicker* m_back = nullptr;
    CColorPicker* m_paper = nullptr;
    CColorPicker* m_print = nullptr;
};
