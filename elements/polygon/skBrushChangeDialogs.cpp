/*
 * Keeps the pen and fill dialogs of a single shape in step with their preview. Control
 * notifications read the fields back into the shared brush values, and the preview and the face
 * colour's visibility are then refreshed from those values.
 */
#include "elements/polygon/skBrushChangeDialogs.h"

#include "platform/ui/DataExchange.h"

using platform::ui::Notify;

bool skBrushChangeDialog::OnInitDialog()
{
    // The controls are installed before the base initialises the dialog, and the preview is drawn
    // after it.
    InstallControls(*this);
    // A reaction whose read fails leaves the controls as the user typed them.
    const auto redraw = [this] {
        if (!UpdateData(true))
            return;
        UpdatePreview();
        ShowFaceColor();
    };
    MapNotify(IDC_LINE_STYLE, Notify::SelChange, redraw);
    MapNotify(IDC_HATCH_STYLE, Notify::SelChange, redraw);
    MapNotify(IDC_LINE_COLOR, Notify::ColorChosen, redraw);
    MapNotify(IDC_FACE_COLOR, Notify::ColorChosen, [this] {
        if (!UpdateData(true))
            return;
        // A face colour picked without a fill asks for a solid one.
        if (m_hatchStyle == 0) {
            // The new style is written back to the controls, or the list would still show no fill.
            m_hatchStyle = 1;
            UpdateData(false);
        }
        UpdatePreview();
        ShowFaceColor();
    });
    const bool focus = CDialog::OnInitDialog();
    UpdatePreview();
    ShowFaceColor();
    return focus;
}

void skBrushChangeDialog::ShowFaceColor()
{
    // Picker and label are shown or hidden together; an absent item is skipped.
    for (unsigned id : {IDC_FACE_COLOR, IDC_FACE_LABEL})
        if (QWidget* item = GetDlgItem(id))
            item->setVisible(m_hatchStyle != 0);
}

void ExchangeEllipseSize(CDataExchange* pDX, double& width, double& height)
{
    using D = skSingleEllipseChangeDialog;
    // Each range check directly follows the exchange of its own field, so a failure refers to that
    // field. Sizes from 0.01 to 1000000 pass.
    DDX_Text(pDX, D::IDC_WIDTH, width);
    DDV_MinMaxDouble(pDX, width, D::kMinSize, D::kMaxSize);
    DDX_Text(pDX, D::IDC_HEIGHT, height);
    DDV_MinMaxDouble(pDX, height, D::kMinSize, D::kMaxSize);
}

void skSingleEllipseChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    skBrushChangeDialog::DoDataExchange(pDX);
    ExchangeEllipseSize(pDX, m_width, m_height);
}
