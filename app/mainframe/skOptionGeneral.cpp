/*
 * Carries the shared option values between members and controls, for whichever window is passed
 * in. The window first has CreatePickers replace the colour buttons, then its exchanges run
 * through ExchangeGeneral in both directions, and RestoreGeneral overwrites the controls on a
 * reset. The four picker pointers are the state these steps share: they are null until
 * CreatePickers has run.
 */
#include "app/mainframe/skOptionGeneral.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "uikit/ColorPicker.h"

#include <QGuiApplication>

namespace {

// The group IDC_PAPER_GROUP, the three ids after it and the paper, print and back colour controls.
// The grid colour is not listed, so it stays visible and usable whatever the paper range does.
constexpr unsigned kOptionPaperRangeControls[] = {1326, 1327, 1328, 1329, 1078, 1077, 1076};

constexpr std::uint32_t OptionRgb(int r, int g, int b)
{
    // Red goes into the low byte: (255, 128, 131) gives 0x8380FF. Each part must lie in 0 to 255,
    // or it spills into its neighbour.
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16;
}

} // namespace

skOptionGeneral::RestoredValues skOptionGeneral::AlternativeValues()
{
    // The values are positional and follow the field order of RestoredValues: angle, handle size,
    // move span, then the four switches.
    return {QStringLiteral("45.0"), QStringLiteral("3"), QStringLiteral("100"), 0, 1, 0, 1};
}

bool skOptionGeneral::AlternativeKeysHeld()
{
    // Asks the window system for the keys held at this moment, not for the state kept from the
    // last input event.
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    return (keys & Qt::ShiftModifier) && (keys & Qt::ControlModifier);
}

void skOptionGeneral::CreatePickers(CDialog& dialog)
{
    auto picker = [&dialog](unsigned id) {
        auto* button = new CColorPicker;
        dialog.ReplaceDlgItem(id, button);
        return button;
    };
    m_grid = picker(IDC_GRID_COLOR);
    m_back = picker(IDC_BACK_COLOR);
    m_paper = picker(IDC_PAPER_COLOR);
    m_print = picker(IDC_PRINT_COLOR);
}

void skOptionGeneral::ShowPaperRange(CDialog& dialog, bool visible) const
{
    // Enabling and visibility are independent: colours that are switched off still show, greyed,
    // when the range is visible. Ids the template lacks are skipped.
    for (unsigned id : kOptionPaperRangeControls)
        if (QWidget* control = dialog.GetDlgItem(id)) {
            control->setEnabled(m_paperColorsEnabled != 0);
            control->setVisible(visible);
        }
    if (QWidget* partial = dialog.GetDlgItem(IDC_PARTIAL_3D))
        partial->hide();
}

void skOptionGeneral::ExchangeGeneral(CDataExchange* pDX)
{
    // Each range check directly follows the transfer of its own value, so on saving it tests what
    // was just read from the control. Keep the pairs together when adding a field.
    DDX_Text(pDX, IDC_CLICK_ANGLE, m_clickAngle);
    DDV_MinMaxDouble(pDX, m_clickAngle, 0.1, 90.0);
    DDX_Text(pDX, IDC_MOVE_SPAN, m_cursorKeyMoveSpan);
    DDV_MinMaxDouble(pDX, m_cursorKeyMoveSpan, 1.0, 10000.0);
    DDX_Text(pDX, IDC_HANDLE_SIZE, m_handleSize);
    DDV_MinMaxInt(pDX, m_handleSize, 1, 5);
    DDX_Check(pDX, IDC_GRID_COLOR_PRINT, m_gridColorPrint);
    DDX_Check(pDX, IDC_MESSAGE_RESET, m_messageReset);
    DDX_Check(pDX, IDC_TABLE_COPY, m_forceTableCopy);
    DDX_Check(pDX, IDC_CABINET_CHARS, m_dispPartsString);
    DDX_Check(pDX, IDC_NO_TURN, m_dispPartsStringNoTurn);
    DDX_Check(pDX, IDC_DETAIL_WINDOW, m_showPropWindow);
    const std::pair<CColorPicker*, std::uint32_t*> colours[] = {
        {m_grid, &m_colorGrid}, {m_back, &m_colorBack}, {m_paper, &m_colorPaper}, {m_print, &m_colorPrint}};
    for (const auto& [picker, colour] : colours) {
        // Without pickers the colour members keep their values in both directions.
        if (!picker)
            continue;
        if (pDX->m_bSaveAndValidate)
            *colour = picker->GetColor();
        else
            picker->SetColor(*colour);
    }
}

// Numbers and switches go only into the controls and reach the members at the next saving
// exchange. The colours are stored in the members at once, and the pickers are then set from them.
void skOptionGeneral::RestoreGeneral(CDialog& dialog, const RestoredValues& values, bool alternative)
{
    dialog.SetDlgItemText(IDC_CLICK_ANGLE, values.clickAngle);
    dialog.SetDlgItemText(IDC_HANDLE_SIZE, values.handleSize);
    dialog.SetDlgItemText(IDC_MOVE_SPAN, values.moveSpan);
    dialog.CheckDlgButton(IDC_TABLE_COPY, values.forceTableCopy);
    dialog.CheckDlgButton(IDC_MESSAGE_RESET, 0);
    dialog.CheckDlgButton(IDC_CABINET_CHARS, values.dispPartsString);
    dialog.CheckDlgButton(IDC_NO_TURN, values.dispPartsStringNoTurn);
    dialog.CheckDlgButton(IDC_DETAIL_WINDOW, values.showPropWindow);
    dialog.CheckDlgButton(IDC_GRID_COLOR_PRINT, 0);
    m_colorGrid = alternative ? OptionRgb(255, 128, 131) : OptionRgb(208, 208, 208);
    m_colorBack = alternative ? OptionRgb(255, 217, 218) : OptionRgb(185, 185, 221);
    m_colorPaper = alternative ? OptionRgb(128, 64, 64) : OptionRgb(68, 68, 136);
    m_colorPrint = alternative ? OptionRgb(128, 64, 64) : OptionRgb(98, 31, 182);
    // One test is enough for all four, because CreatePickers sets them together.
    if (m_grid) {
        m_grid->SetColor(m_colorGrid);
        m_back->SetColor(m_colorBack);
        m_paper->SetColor(m_colorPaper);
        m_print->SetColor(m_colorPrint);
    }
}
