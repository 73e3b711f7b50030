/*
 * Runs the dialogs that edit the pen and end marks of lines and turns their fields into a
 * skLineChange. Opening one installs the special controls, wires the reactions, calls the base
 * initialisation and then draws the preview; the exchange functions work on the installed
 * controls, so these must exist first. Change reads the member fields and not the controls, so it
 * reports what the last exchange left there.
 */
#include "elements/polyline/skPenChangeDialogs.h"

#include "elements/linepainter/LineStyleCombos.h"
#include "platform/ui/DataExchange.h"

using platform::ui::Notify;

bool skPenLineDialog::OnInitDialog()
{
    InstallPen(*this, 0);
    // A reaction whose read fails leaves the controls as the user typed them.
    const auto redraw = [this] {
        // The preview draws from the member fields, so they have to be read from the controls
        // before it can show the new choice.
        if (UpdateData(true))
            UpdatePreview();
    };
    MapNotify(IDC_LINE_STYLE, Notify::SelChange, redraw);
    MapNotify(IDC_LINE_COLOR, Notify::ColorChosen, redraw);
    const bool focus = CDialog::OnInitDialog();
    UpdatePreview();
    return focus;
}

bool skSinglePenChangeDialog::OnInitDialog()
{
    setWindowTitle(m_title);
    // The end lists must be in place before the base call, because the DoDataExchange override
    // hands them to the exchange together with the pen.
    InstallEnds(*this);
    return skPenLineDialog::OnInitDialog();
}

void skSinglePenChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    ExchangePen(pDX);
    ExchangeEnds(pDX, IDC_END_SIZE);
}

skLineChange skSinglePenChangeDialog::Change() const
{
    skLineChange change;
    change.pen = PenChange(true, true);
    WriteEnds(change, true, true, true, true);
    return change;
}

bool skMultiPenChangeDialog::OnInitDialog()
{
    setWindowTitle(m_title);
    InstallPen(*this, CLineStyleCB::kNoNoneMode);
    InstallEnds(*this);
    const auto redraw = [this] {
        if (UpdateData(true))
            UpdatePreview();
    };
    TickOn(IDC_LINE_STYLE, Notify::SelChange, IDC_CHANGE_LINE_STYLE, redraw);
    // The colour reaction is given m_lineColor itself, so its callback redraws without a full
    // UpdateData. The end marks below need no callback, as the preview shows only style, width and
    // colour.
    TickOnPick(IDC_LINE_COLOR, IDC_CHANGE_LINE_COLOR, m_lineColor, [this] { UpdatePreview(); });
    TickOn(IDC_START_STYLE, Notify::SelChange, IDC_CHANGE_START_STYLE);
    TickOn(IDC_START_SIZE, Notify::Change, IDC_CHANGE_START_SIZE);
    TickOn(IDC_END_STYLE, Notify::SelChange, IDC_CHANGE_END_STYLE);
    TickOn(IDC_END_SIZE, Notify::Change, IDC_CHANGE_END_SIZE);
    const bool focus = CDialog::OnInitDialog();
    UpdatePreview();
    return focus;
}

void skMultiPenChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    ExchangePen(pDX);
    // The edit's id differs by template: 1101 here, whereas 1637, the end size of the one-line
    // dialog, is the change box of the start size in this one.
    ExchangeEnds(pDX, IDC_END_SIZE);
    DDX_Check(pDX, IDC_CHANGE_LINE_STYLE, m_changeLineStyle);
    DDX_Check(pDX, IDC_CHANGE_LINE_COLOR, m_changeLineColor);
    DDX_Check(pDX, IDC_CHANGE_START_STYLE, m_changeStartStyle);
    DDX_Check(pDX, IDC_CHANGE_START_SIZE, m_changeStartSize);
    DDX_Check(pDX, IDC_CHANGE_END_STYLE, m_changeEndStyle);
    DDX_Check(pDX, IDC_CHANGE_END_SIZE, m_changeEndSize);
}

skLineChange skMultiPenChangeDialog::Change() const
{
    skLineChange change;
    // The values are copied whether ticked or not, and only the flags say which ones count. With
    // just the colour box ticked, lineStyle still holds the dialog's value but setLineStyle is
    // false. The style box covers the width too.
    change.pen = PenChange(m_changeLineStyle != 0, m_changeLineColor != 0);
    WriteEnds(change, m_changeStartStyle != 0, m_changeStartSize != 0, m_changeEndStyle != 0, m_changeEndSize != 0);
    return change;
}
