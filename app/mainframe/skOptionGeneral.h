// What the options dialog and the general page of the options sheet share: the edit parameters,
// the grid and paper-range colours, the display switches and their restoring. Each of the two
// derives from its window class and from this, and hands itself in where the controls are meant.
#pragma once

#include <QString>

#include <cstdint>

class CColorPicker;
class CDataExchange;
class CDialog;

class skOptionGeneral
{
public:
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
        IDC_PAPER_GROUP = 1326,
        IDC_DEFAULT = 3,
    };

    double m_clickAngle = 15.0;
    int m_handleSize = 3;
    int m_messageReset = 0;
    int m_forceTableCopy = 0;
    double m_cursorKeyMoveSpan = 100.0;
    int m_dispPartsString = 1;
    int m_dispPartsStringNoTurn = 0;
    int m_showPropWindow = 1;
    int m_gridColorPrint = 0;
    int m_paperColorsEnabled = 1;
    // RGB with red in the low byte.
    std::uint32_t m_colorBack = 0, m_colorGrid = 0, m_colorPaper = 0, m_colorPrint = 0;

protected:
    // What "初期設定に戻す" writes into the edits and switches.
    struct RestoredValues {
        QString clickAngle, handleSize, moveSpan;
        int forceTableCopy, dispPartsString, dispPartsStringNoTurn, showPropWindow;
    };
    // The set that Shift and Ctrl held at the click give.
    static RestoredValues AlternativeValues();
    // Whether Shift and Ctrl are both held now.
    static bool AlternativeKeysHeld();

    // Puts the colour pickers in place of their buttons (before the controls are filled).
    void CreatePickers(CDialog& dialog);
    // Enables the paper-range colours by m_paperColorsEnabled, shows them when `visible`, and
    // hides the partial-view switch.
    void ShowPaperRange(CDialog& dialog, bool visible) const;
    void ExchangeGeneral(CDataExchange* pDX);
    void RestoreGeneral(CDialog& dialog, const RestoredValues& values, bool alternative);

private:
    CColorPicker* m_grid = nullptr;
    CColorPicker* m_back = nullptr;
    CColorPicker* m_paper = nullptr;
    CColorPicker* m_print = nullptr;
};
