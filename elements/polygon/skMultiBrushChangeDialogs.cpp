/*
 * Adds change boxes to the pen and fill dialog, so that several objects take over only the ticked
 * values. Notifications from a control tick its box, the data exchange reads the boxes into int
 * flags, and Change turns those into the flags of the change record.
 */
#include "elements/polygon/skMultiBrushChangeDialogs.h"

#include "elements/polygon/skBrushChangeDialogs.h"
#include "platform/ui/DataExchange.h"

using platform::ui::Notify;

skMultiBrushChangeDialog::skMultiBrushChangeDialog(unsigned templateId, QWidget* parent)
    : skMultiPenFillDialog(templateId, parent, {IDC_CHANGE_LINE_COLOR, IDC_CHANGE_HATCH_STYLE, IDC_CHANGE_FACE_COLOR})
{
    // -1 is the list index for no selection; 0 would already stand for a style.
    m_hatchStyle = -1;
}

skPolygonChange skMultiBrushChangeDialog::Change() const
{
    // The qualified name is needed because the Change without arguments hides the base's version
    // with four flags.
    return skBrushDialogValues::Change(m_changeLineStyle != 0, m_changeLineColor != 0, m_changeHatchStyle != 0,
                                       m_changeHatchColor != 0);
}

bool skMultiBrushChangeDialog::OnInitDialog()
{
    InstallControls(*this);
    TickOn(IDC_LINE_STYLE, Notify::SelChange, IDC_CHANGE_LINE_STYLE, [this] {
        if (UpdateData(true))
            UpdatePreview();
    });
    TickOnHatchStyleShowingFace();
    TickOnColorPicks();
    const bool focus = CDialog::OnInitDialog();
    UpdatePreview();
    ShowFaceColor();
    return focus;
}

void skMultiBrushChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    ExchangeValues(pDX);
    ExchangePenFillBoxes(pDX);
    DDX_Check(pDX, IDC_CHANGE_LINE_STYLE, m_changeLineStyle);
}

bool skMultiEllipseChangeDialog::OnInitDialog()
{
    TickOn(skSingleEllipseChangeDialog::IDC_WIDTH, Notify::Change, IDC_CHANGE_WIDTH);
    TickOn(skSingleEllipseChangeDialog::IDC_HEIGHT, Notify::Change, IDC_CHANGE_HEIGHT);
    return skMultiBrushChangeDialog::OnInitDialog();
}

void skMultiEllipseChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    skMultiBrushChangeDialog::DoDataExchange(pDX);
    // The range check does not look at the boxes. Both sizes start at 0.0, below the minimum of
    // 0.01, so the caller has to fill them before the dialog runs.
    ExchangeEllipseSize(pDX, m_width, m_height);
    DDX_Check(pDX, IDC_CHANGE_WIDTH, m_changeWidth);
    DDX_Check(pDX, IDC_CHANGE_HEIGHT, m_changeHeight);
}
