/*
 * Runs the property dialogs of a single floor, plain or rectangular. Initialisation prepares the
 * controls and connects their notifications; from then on most reactions read the controls into
 * the members and redraw the preview and the visibility from those members. The rectangular dialog
 * reuses this flow and replaces the height exchange and the label list through virtual calls.
 */
#include "elements/floor/skFloorChangeDialogs.h"

#include "elements/floor/FloorWord.h"
#include "elements/slope/skRectSample.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Strings.h"
#include "uikit/ComboFillers.h"
#include "uikit/DataExchange.h"

#include <QComboBox>
#include <QLineEdit>

using platform::ui::Notify;

skSingleFloorChangeDialog::skSingleFloorChangeDialog(QWidget* parent) : skSingleFloorChangeDialog(IDD, parent) {}

skSingleFloorChangeDialog::skSingleFloorChangeDialog(unsigned templateId, QWidget* parent)
    : CDialog(templateId, parent)
{
}

bool skSingleFloorChangeDialog::OnInitDialog()
{
    m_pickers.Install(*this);
    m_colors.Install(*this, IDC_COLOR_3D);
    m_preview = new skRectSample;
    // If the swap fails, the sample is still this dialog's to delete, and the null pointer turns
    // UpdatePreview into a no-op.
    if (!ReplaceDlgItem(IDC_PREVIEW, m_preview)) {
        delete m_preview;
        m_preview = nullptr;
    }
    // The combos get their entries before the base initialisation, since an index cannot be
    // selected in an empty list.
    FillHatchStyleCombo(GetDlgItemAs<QComboBox>(IDC_HATCH_STYLE));
    FillFloorNameDisplayCombo(GetDlgItemAs<QComboBox>(IDC_NAME_DISPLAY));
    for (unsigned id : {IDC_NAME1, IDC_NAME2})
        if (auto* edit = GetDlgItemAs<QLineEdit>(id))
            edit->setMaxLength(kMaxNameLength);

    // A reaction whose read fails leaves the controls as the user typed them.
    auto refresh = [this] {
        if (!UpdateData(true))
            return;
        UpdatePreview();
        UpdateVisibility();
    };
    MapNotify(IDC_HATCH_STYLE, Notify::SelChange, refresh);
    MapNotify(IDC_LINE_COLOR, Notify::ColorChosen, refresh);
    MapNotify(IDC_FACE_COLOR, Notify::ColorChosen, [this] {
        if (!UpdateData(true))
            return;
        // A face colour picked without a fill asks for a solid one.
        if (m_hatchStyle == 0) {
            // Written back at once: the combo still shows entry 0, and the next read would put
            // that 0 back into m_hatchStyle.
            m_hatchStyle = 1;
            UpdateData(false);
        }
        UpdatePreview();
        UpdateVisibility();
    });
    MapNotify(IDC_NAME_DISPLAY, Notify::SelChange, refresh);
    // Needs no refresh, as neither the preview nor the visibility depends on the font.
    MapNotify(IDC_FONT_BUTTON, Notify::Clicked, [this] { skFontSetting::Edit(m_font, this); });

    const bool focus = CDialog::OnInitDialog();
    UpdatePreview();
    UpdateVisibility();
    const QString word = FloorDispString();
    ReplaceFloorWordInTitle(this, word);
    // The list is virtual, so the rectangular dialog's own labels are handled by this same loop.
    for (unsigned id : FloorWordLabels())
        ReplaceFloorWordInControl(GetDlgItem(id), word);
    return focus;
}

void skSingleFloorChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_HATCH_STYLE, m_hatchStyle);
    ExchangeHeight(pDX);
    DDX_Text(pDX, IDC_THICKNESS, m_thickness);
    // The range check directly follows the exchange of its own field, the order MFC's DDV routines
    // expect.
    DDV_MinMaxDouble(pDX, m_thickness, kMinThickness, kMaxThickness);
    ExchangeNamesAndSeats(pDX, true);
    m_pickers.Exchange(pDX, m_lineColor, m_hatchColor);
    m_colors.Exchange(pDX, {&m_color3D});
}

void skSingleFloorChangeDialog::ExchangeHeight(CDataExchange* pDX) { DDX_Text(pDX, IDC_HEIGHT, m_height); }

std::vector<unsigned> skSingleFloorChangeDialog::FloorWordLabels() const
{
    return {IDC_HEIGHT_LABEL, IDC_THICKNESS_LABEL, IDC_NAME_LABELS[0], IDC_NAME_LABELS[1], IDC_NAME_LABELS[2]};
}

void skSingleFloorChangeDialog::ShowItem(unsigned id, bool show)
{
    if (QWidget* item = GetDlgItem(id))
        item->setVisible(show);
}

void skSingleFloorChangeDialog::UpdatePreview()
{
    if (m_preview)
        m_preview->SetSample(0, m_hatchStyle, 0, m_lineColor, m_hatchColor);
}

// Works from the members, so a read must come first. With hatch style 0 and name display 2, the
// face label and colour are hidden and the font button stays.
void skSingleFloorChangeDialog::UpdateVisibility()
{
    ShowItem(IDC_FACE_LABEL, m_hatchStyle != 0);
    ShowItem(IDC_FACE_COLOR, m_hatchStyle != 0);
    ShowItem(IDC_FONT_BUTTON, m_nameDisplay != 0);
}

bool skSingleFloorRectChangeDialog::OnInitDialog()
{
    const bool focus = WithRectSize::OnInitDialog();
    // A sloped floor shows two heights and no thickness, a flat one a single height and its
    // thickness. UpdateVisibility leaves these controls alone, so setting them once is enough.
    ShowItem(IDC_HEIGHT2, m_sloped != 0);
    ShowItem(IDC_HEIGHT2_LABEL, m_sloped != 0);
    ShowItem(IDC_THICKNESS, m_sloped == 0);
    ShowItem(IDC_RECT_THICKNESS_LABEL, m_sloped == 0);
    if (m_sloped) {
        // The floor word stands in the sloped text too.
        SetDlgItemText(IDC_RECT_HEIGHT_LABEL, platform::ui::LoadString(kSlopedHeightLabel));
        // Loading the sloped text has overwritten the label, so the word has to be replaced again.
        ReplaceFloorWordInControl(GetDlgItem(IDC_RECT_HEIGHT_LABEL), FloorDispString());
    }
    return focus;
}

void skSingleFloorRectChangeDialog::ExchangeHeight(CDataExchange* pDX)
{
    // Both heights are exchanged for a flat floor too, although its second field is hidden.
    DDX_TextScaled(IDC_HEIGHT, 1.0, pDX, m_height);
    DDX_TextScaled(IDC_HEIGHT2, 1.0, pDX, m_height2);
}

std::vector<unsigned> skSingleFloorRectChangeDialog::FloorWordLabels() const
{
    // Stands in place of the base list, not in addition to it: the height and thickness labels
    // have other ids here, so the shared name labels are repeated.
    return {IDC_RECT_HEIGHT_LABEL, IDC_RECT_THICKNESS_LABEL, IDC_NAME_LABELS[0], IDC_NAME_LABELS[1],
            IDC_NAME_LABELS[2]};
}
