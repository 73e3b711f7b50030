/*
 * Exchanges a template name, and a frame rectangle given by its sides or its margins. In the
 * rectangle dialog m_sizeMode is the shared state: a click changes it through SwitchMode,
 * EnableGroups turns it into enabled controls, and the exchange converts it to and from the radio
 * pair.
 */
#include "planview/dialogs/skFrameDialogs.h"

#include "platform/ui/ControlNotify.h"
#include "uikit/DataExchange.h"

#include <QAbstractButton>

namespace {

constexpr double kMinSide = 10.0, kMaxFrameLength = 2000.0;
// The width and height edits with their labels and units; the margins' edits, labels and units.
constexpr unsigned kSizeControls[] = {1040, 1042, 1369, 1370, 1373, 1374};
constexpr unsigned kMarginControls[] = {1041, 1043, 1044, 1045, 1371, 1372, 1375, 1376, 1377, 1378, 1379, 1380};

// Sides and margins share the upper limit of 2000 and differ only in the minimum: 10 for a side, 0
// for a margin.
void ExchangeLength(CDataExchange* pDX, unsigned id, double& value, double minimum)
{
    DDX_TextScaled(id, 1.0, pDX, value);
    DDV_MinMaxDouble(pDX, value, minimum, kMaxFrameLength);
}

} // namespace

void skFrameSaveDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_name);
    DDV_MaxChars(pDX, m_name, kMaxName);
}

skFrameRectDialog::skFrameRectDialog(QWidget* parent) : CDialog(IDD, parent)
{
    MapNotify(IDC_BY_SIZE, platform::ui::Notify::Clicked, [this] { SwitchMode(1); });
    MapNotify(IDC_BY_MARGINS, platform::ui::Notify::Clicked, [this] { SwitchMode(0); });
}

bool skFrameRectDialog::OnInitDialog()
{
    // The groups are set after the base call, once the exchange has settled m_sizeMode.
    const bool focus = CDialog::OnInitDialog();
    EnableGroups();
    return focus;
}

void skFrameRectDialog::SwitchMode(int sizeMode)
{
    // The two radio buttons stand apart in the template: each click checks one of them.
    CheckRadioButton(IDC_BY_SIZE, IDC_BY_MARGINS, sizeMode ? IDC_BY_SIZE : IDC_BY_MARGINS);
    if (m_sizeMode == sizeMode)
        return;
    m_sizeMode = sizeMode;
    EnableGroups();
}

void skFrameRectDialog::EnableGroups()
{
    for (unsigned id : kSizeControls)
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(m_sizeMode != 0);
    for (unsigned id : kMarginControls)
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(m_sizeMode == 0);
}

void skFrameRectDialog::DoDataExchange(CDataExchange* pDX)
{
    // All six lengths are exchanged and checked in either mode, so the disabled edits must hold
    // valid values as well.
    ExchangeLength(pDX, IDC_HEIGHT, m_height, kMinSide);
    ExchangeLength(pDX, IDC_WIDTH, m_width, kMinSide);
    ExchangeLength(pDX, IDC_BOTTOM, m_bottom, 0.0);
    ExchangeLength(pDX, IDC_LEFT, m_left, 0.0);
    ExchangeLength(pDX, IDC_RIGHT, m_right, 0.0);
    ExchangeLength(pDX, IDC_TOP, m_top, 0.0);
    // The radio pair counts the other way round: its first button, by size, is 0, while m_sizeMode
    // is 1 for it. The value is flipped before the exchange and flipped back after, which leaves
    // it unchanged on loading.
    int margins = m_sizeMode == 0 ? 1 : 0;
    DDX_TwoRadio(IDC_BY_SIZE, pDX, IDC_BY_MARGINS, margins);
    m_sizeMode = margins == 0 ? 1 : 0;
}
