#include "app/mainframe/skOptionDialog.h"

#include "platform/text/NumberFormat.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Strings.h"
#include "uikit/ColorPicker.h"

#include <QGuiApplication>

namespace {

constexpr unsigned kPaperRangeControls[] = {1326, 1327, 1328, 1329, 1078, 1077, 1076};
constexpr unsigned kHiddenCabinetLabel = 40136;

constexpr std::uint32_t Rgb(int r, int g, int b)
{
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16;
}

} // namespace

skOptionDialog::skOptionDialog(QWidget* parent) : CDialog(IDD, parent)
{
    MapCommand(IDC_DEFAULT, [this] {
        const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
        OnDefault((keys & Qt::ShiftModifier) && (keys & Qt::ControlModifier));
    });
}

bool skOptionDialog::OnInitDialog()
{
    auto picker = [this](unsigned id) {
        auto* button = new CColorPicker;
        ReplaceDlgItem(id, button);
        return button;
    };
    m_grid = picker(IDC_GRID_COLOR);
    m_back = picker(IDC_BACK_COLOR);
    m_paper = picker(IDC_PAPER_COLOR);
    m_print = picker(IDC_PRINT_COLOR);
    const bool result = CDialog::OnInitDialog();
    for (unsigned id : kPaperRangeControls)
        if (QWidget* control = GetDlgItem(id)) {
            control->setEnabled(m_paperColorsEnabled != 0);
            control->setVisible(m_hasFrameLayer);
        }
    if (QWidget* partial = GetDlgItem(IDC_PARTIAL_3D))
        partial->hide();
    if (m_noDispPartsStringAllLayer)
        SetDlgItemText(IDC_CABINET_CHARS, platform::ui::LoadString(kHiddenCabinetLabel));
    return result;
}

void skOptionDialog::DoDataExchange(CDataExchange* pDX)
{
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
    DDX_Check(pDX, IDC_WIRE_FRAME, m_rotateWireFrame);
    DDX_Check(pDX, IDC_INTERNET, m_enableInternet);
    const std::pair<CColorPicker*, std::uint32_t*> colours[] = {
        {m_grid, &m_colorGrid}, {m_back, &m_colorBack}, {m_paper, &m_colorPaper}, {m_print, &m_colorPrint}};
    for (const auto& [picker, colour] : colours) {
        if (!picker)
            continue;
        if (pDX->m_bSaveAndValidate)
            *colour = picker->GetColor();
        else
            picker->SetColor(*colour);
    }
}

void skOptionDialog::OnDefault(bool alternative)
{
    if (alternative) {
        SetDlgItemText(IDC_CLICK_ANGLE, QStringLiteral("45.0"));
        SetDlgItemText(IDC_HANDLE_SIZE, QStringLiteral("3"));
        SetDlgItemText(IDC_MOVE_SPAN, QStringLiteral("100"));
    } else {
        SetDlgItemText(IDC_CLICK_ANGLE, platform::text::format(u"%.0f", m_defaults.clickAngle));
        SetDlgItemInt(IDC_HANDLE_SIZE, m_defaults.handleSize);
        SetDlgItemText(IDC_MOVE_SPAN, platform::text::format(u"%.0f", m_defaults.cursorKeyMoveSpan));
    }
    CheckDlgButton(IDC_TABLE_COPY, alternative ? 0 : m_defaults.forceTableCopy);
    CheckDlgButton(IDC_MESSAGE_RESET, 0);
    CheckDlgButton(IDC_CABINET_CHARS, alternative ? 1 : m_defaults.dispPartsString);
    CheckDlgButton(IDC_NO_TURN, alternative ? 0 : m_defaults.dispPartsStringNoTurn);
    CheckDlgButton(IDC_DETAIL_WINDOW, alternative ? 1 : m_defaults.showPropWindow);
    CheckDlgButton(IDC_WIRE_FRAME, alternative ? 1 : m_rotateWireFrame);
    CheckDlgButton(IDC_INTERNET, 1);
    CheckDlgButton(IDC_GRID_COLOR_PRINT, 0);
    m_colorGrid = alternative ? Rgb(255, 128, 131) : Rgb(208, 208, 208);
    m_colorBack = alternative ? Rgb(255, 217, 218) : Rgb(185, 185, 221);
    m_colorPaper = alternative ? Rgb(128, 64, 64) : Rgb(68, 68, 136);
    m_colorPrint = alternative ? Rgb(128, 64, 64) : Rgb(98, 31, 182);
    if (m_grid) {
        m_grid->SetColor(m_colorGrid);
        m_back->SetColor(m_colorBack);
        m_paper->SetColor(m_colorPaper);
        m_print->SetColor(m_colorPrint);
    }
}
