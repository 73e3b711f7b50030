/*
 * Carries a wire's pen, routing and corner rounding into dialog controls and back out as a
 * skWireChange. SetWire fills the values from a wire, ExchangeWire moves them between members and
 * controls, and Change packs them with flags saying which groups apply. The single-wire dialog
 * refreshes its preview as the pen is edited; the several-wire dialog ticks a change box for each
 * edited group, and those boxes become the flags.
 */
#include "elements/wire/skWireChangeDialogs.h"

#include "elements/linepainter/LineStyleCombos.h"
#include "elements/wire/skWire.h"
#include "platform/ui/DataExchange.h"

using platform::ui::Notify;

void skWireDialogValues::SetWire(const skWire& wire)
{
    SetPen(wire);
    // The two radio values are kept as opposites, and a type other than kRouted shows as straight.
    m_cranked = wire.m_wireType == skWire::kRouted ? 1 : 0;
    m_straight = 1 - m_cranked;
    // A free wire shows 0 even when its m_radius is 5.
    m_rounding = m_cranked ? wire.m_radius : 0.0;
}

// The values are filled in whether or not their flag is set, so the receiver has to test the
// flags. The pen flag covers line style and width together.
skWireChange skWireDialogValues::Change(bool pen, bool color, bool routing, bool rounding) const
{
    skWireChange change;
    change.setLineStyle = change.setLineWidth = pen;
    change.lineStyle = std::uint8_t(m_lineStyle);
    change.lineWidth = std::uint8_t(m_lineWidth);
    change.setColor = color;
    change.color = std::int32_t(m_lineColor);
    change.setWireType = routing;
    change.wireType = m_cranked ? skWire::kRouted : skWire::kFree;
    change.setRadius = rounding;
    change.radius = m_rounding;
    return change;
}

void skWireDialogValues::ExchangeWire(CDataExchange* pDX)
{
    ExchangePen(pDX);
    DDX_Check(pDX, IDC_STRAIGHT, m_straight);
    DDX_Check(pDX, IDC_CRANKED, m_cranked);
    DDX_Text(pDX, IDC_ROUNDING, m_rounding);
}

void skWireDialogValues::EnableRounding(CDialog& dialog)
{
    // Asks the control and not m_cranked, which still holds the old choice until the next data
    // exchange.
    const bool cranked = dialog.IsDlgButtonChecked(IDC_CRANKED) != 0;
    for (unsigned id : {IDC_ROUNDING, IDC_ROUNDING_LABEL, IDC_ROUNDING_UNIT})
        if (QWidget* item = dialog.GetDlgItem(id))
            item->setEnabled(cranked);
}

bool skSingleWireChangeDialog::OnInitDialog()
{
    InstallPen(*this, 0);
    // A reaction whose read fails leaves the controls as the user typed them.
    const auto redraw = [this] {
        if (UpdateData(true))
            UpdatePreview();
    };
    MapNotify(IDC_LINE_STYLE, Notify::SelChange, redraw);
    MapNotify(IDC_LINE_COLOR, Notify::ColorChosen, redraw);
    for (unsigned id : {IDC_STRAIGHT, IDC_CRANKED})
        MapNotify(id, Notify::Clicked, [this] { EnableRounding(*this); });
    const bool focus = CDialog::OnInitDialog();
    UpdatePreview();
    // Has to follow the base call, which puts m_cranked into the radio button that is read here.
    EnableRounding(*this);
    return focus;
}

bool skMultiWireChangeDialog::OnInitDialog()
{
    InstallPen(*this, CLineStyleCB::kNoNoneMode);
    TickOn(IDC_LINE_STYLE, Notify::SelChange, IDC_CHANGE_LINE_STYLE);
    TickOnPick(IDC_LINE_COLOR, IDC_CHANGE_LINE_COLOR, m_lineColor);
    // Both radio buttons tick the same box, since they are two halves of one choice, and each
    // click also updates the rounding controls.
    for (unsigned id : {IDC_STRAIGHT, IDC_CRANKED})
        TickOn(id, Notify::Clicked, IDC_CHANGE_ROUTING, [this] { EnableRounding(*this); });
    TickOn(IDC_ROUNDING, Notify::Change, IDC_CHANGE_ROUNDING);
    const bool focus = CDialog::OnInitDialog();
    EnableRounding(*this);
    return focus;
}

void skMultiWireChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    ExchangeWire(pDX);
    DDX_Check(pDX, IDC_CHANGE_LINE_STYLE, m_changeLineStyle);
    DDX_Check(pDX, IDC_CHANGE_LINE_COLOR, m_changeLineColor);
    DDX_Check(pDX, IDC_CHANGE_ROUTING, m_changeRouting);
    DDX_Check(pDX, IDC_CHANGE_ROUNDING, m_changeRounding);
}

skWireChange skMultiWireChangeDialog::Change() const
{
    // The qualified name is needed because this Change hides the base one. The line style box
    // decides for the width as well.
    return skWireDialogValues::Change(m_changeLineStyle != 0, m_changeLineColor != 0, m_changeRouting != 0,
                                      m_changeRounding != 0);
}
