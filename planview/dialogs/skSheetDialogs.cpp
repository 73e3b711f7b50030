/*
 * Exchanges and range-checks the page, grid and room height settings. The page dialog also keeps
 * its scale box enabled or disabled to match the automatic/numeric radios, and the height dialog
 * turns spin steps into changes of m_height. Both work through the members, so controls are saved
 * before a member is used and, after a spin, written back.
 */
#include "planview/dialogs/skSheetDialogs.h"

#include "platform/ui/ControlNotify.h"
#include "platform/ui/SpinButton.h"
#include "uikit/DataExchange.h"

#include <QComboBox>

#include <algorithm>
#include <array>

namespace {

constexpr double kMaxMargin = 9999.0;
constexpr double kMinGrid = 10.0;
constexpr double kMaxGrid = 100000.0;
constexpr double kMinHeight = 1.0;
constexpr double kMaxHeight = 1000000.0;
// Narrower than the typed range: a typed 20000 is accepted, but the next spin step brings it to
// 10000.
constexpr double kMinSpunHeight = 50.0;
constexpr double kMaxSpunHeight = 10000.0;

// The scales the scale box offers, shown without decimals.
constexpr std::array<double, 26> kOfferedScales{5,    7.5,  10,   15,   20,   30,    50,    70,    100,
                                                150,  200,  300,  400,  600,  800,   1200,  1600,  2000,
                                                3000, 4500, 6000, 9000, 12000, 18000, 25000, 35000};

} // namespace

void FillScaleList(QComboBox* combo)
{
    if (combo)
        for (double scale : kOfferedScales)
            combo->addItem(QString::number(scale, 'f', 0));
}

skPageSetupDialog::skPageSetupDialog(QWidget* parent) : CDialog(IDD, parent)
{
    for (unsigned radio : {IDC_AUTOMATIC, IDC_NUMERIC})
        MapNotify(radio, platform::ui::Notify::Clicked, [this] {
            // EnableScale reads m_automaticScale and not the radios, so the controls have to be
            // saved first.
            UpdateData(true);
            EnableScale();
        });
}

bool skPageSetupDialog::OnInitDialog()
{
    FillScaleList(GetDlgItemAs<QComboBox>(IDC_SCALE));
    const bool focus = CDialog::OnInitDialog();
    // Sets the scale box's first state from the member, before any radio is clicked.
    EnableScale();
    return focus;
}

void skPageSetupDialog::EnableScale()
{
    if (QWidget* combo = GetDlgItem(IDC_SCALE))
        combo->setEnabled(m_automaticScale == 0);
}

void skPageSetupDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_OUTLINES, m_showOutlines);
    DDX_Text(pDX, IDC_LEFT, m_left);
    DDV_MinMaxDouble(pDX, m_left, 0.0, kMaxMargin);
    DDX_Text(pDX, IDC_RIGHT, m_right);
    DDV_MinMaxDouble(pDX, m_right, 0.0, kMaxMargin);
    DDX_Text(pDX, IDC_BOTTOM, m_bottom);
    DDV_MinMaxDouble(pDX, m_bottom, 0.0, kMaxMargin);
    DDX_Text(pDX, IDC_TOP, m_top);
    DDV_MinMaxDouble(pDX, m_top, 0.0, kMaxMargin);
    DDX_TwoRadio(IDC_NUMERIC, pDX, IDC_AUTOMATIC, m_automaticScale);
    DDX_TextLength(IDC_SCALE, m_scale, QString(), pDX);
}

void skGridSetDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_SHOW, m_show);
    DDX_Text(pDX, IDC_SPAN, m_span);
    DDV_MinMaxDouble(pDX, m_span, kMinGrid, kMaxGrid);
}

bool skCeilHeightDialog::OnInitDialog()
{
    if (auto* spin = GetDlgItemAs<platform::ui::SpinButton>(IDC_SPIN)) {
        // The control's usual range runs downwards: its up arrow steps by -1.
        spin->SetRange(100, 0);
        connect(spin, &platform::ui::SpinButton::deltaPos, this, [this](int, int delta) { OnSpin(delta); });
    }
    return CDialog::OnInitDialog();
}

void skCeilHeightDialog::OnSpin(int delta)
{
    // Takes in a height typed since the last exchange, so the step starts from it; a refused entry
    // ends the step here.
    if (!UpdateData(true))
        return;
    if (delta > 0)
        m_height -= kSpinStep;
    else if (delta < 0)
        m_height += kSpinStep;
    // From 2400 a negative delta gives 2450; from 60 a positive one gives 10, which is raised to
    // 50.
    m_height = std::clamp(m_height, kMinSpunHeight, kMaxSpunHeight);
    UpdateData(false);
}

void skCeilHeightDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_HEIGHT, m_height);
    DDV_MinMaxDouble(pDX, m_height, kMinHeight, kMaxHeight);
}
