/*
 * Fills, reads and resets the controls that this dialog adds to the shared general settings, and
 * leaves the rest to skOptionGeneral. Opening puts the pickers in place, lets the base class
 * initialise the dialog and then adjusts what is visible. The reset button writes into the
 * controls, so the wire-frame and internet members change only at the next saving exchange.
 */
#include "app/mainframe/skOptionDialog.h"

#include "platform/text/NumberFormat.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Strings.h"

namespace {

constexpr unsigned kHiddenCabinetLabel = 40136;

} // namespace

skOptionDialog::skOptionDialog(QWidget* parent) : CDialog(IDD, parent)
{
    MapCommand(IDC_DEFAULT, [this] { OnDefault(AlternativeKeysHeld()); });
}

bool skOptionDialog::OnInitDialog()
{
    // The pickers have to exist before the base class runs, or the first exchange finds null
    // pointers and shows no colours.
    CreatePickers(*this);
    const bool result = CDialog::OnInitDialog();
    ShowPaperRange(*this, m_hasFrameLayer);
    if (m_noDispPartsStringAllLayer)
        SetDlgItemText(IDC_CABINET_CHARS, platform::ui::LoadString(kHiddenCabinetLabel));
    return result;
}

void skOptionDialog::DoDataExchange(CDataExchange* pDX)
{
    ExchangeGeneral(pDX);
    DDX_Check(pDX, IDC_WIRE_FRAME, m_rotateWireFrame);
    DDX_Check(pDX, IDC_INTERNET, m_enableInternet);
}

void skOptionDialog::OnDefault(bool alternative)
{
    // Both angles and spans are written without decimals here, so 15.0 appears as 15.
    const RestoredValues stored{platform::text::format(u"%.0f", m_defaults.clickAngle),
                                QString::number(m_defaults.handleSize),
                                platform::text::format(u"%.0f", m_defaults.cursorKeyMoveSpan),
                                m_defaults.forceTableCopy,
                                m_defaults.dispPartsString,
                                m_defaults.dispPartsStringNoTurn,
                                m_defaults.showPropWindow};
    RestoreGeneral(*this, alternative ? AlternativeValues() : stored, alternative);
    // The plain reset puts back the value the member holds since the last exchange, as Defaults
    // has no entry for this switch.
    CheckDlgButton(IDC_WIRE_FRAME, alternative ? 1 : m_rotateWireFrame);
    CheckDlgButton(IDC_INTERNET, 1);
}
