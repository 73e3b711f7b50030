/*
 * Runs the property dialogs of one slab, with a preview that follows the controls before anything
 * is exchanged. Opening installs the controls and the preview, maps the handlers, lets the base
 * class show the values, and only then sets the enabled state and draws the first preview, since
 * that is read from the controls.
 */
#include "elements/shell/skSlabChangeDialogs.h"

#include "elements/slope/skRectSample.h"
#include "uikit/ColorPicker.h"

#include <QComboBox>

#include <algorithm>

skSlabChangeDialog::skSlabChangeDialog(unsigned templateId, QWidget* parent) : CDialog(templateId, parent) {}

bool skSlabChangeDialog::OnInitDialog()
{
    InstallControls(*this, {});
    m_preview = new skRectSample;
    // A preview that found no place in the template is still owned here, so it is deleted; the
    // null pointer then turns UpdatePreview into a no-op.
    if (!ReplaceDlgItem(IDC_PREVIEW, m_preview)) {
        delete m_preview;
        m_preview = nullptr;
    }
    MapNotify(IDC_HATCH_STYLE, platform::ui::Notify::SelChange, [this] { UpdatePreview(); });
    for (unsigned id : {IDC_LINE_COLOR, IDC_FACE_COLOR})
        MapNotify(id, platform::ui::Notify::ColorChosen, [this] { UpdatePreview(); });
    FillHeightMethods(GetDlgItemAs<QComboBox>(IDC_HEIGHT_METHOD));
    MapNotify(IDC_HEIGHT_METHOD, platform::ui::Notify::SelChange, [this] {
        UpdateData(true);
        UpdateHeightControls();
    });
    const bool focus = CDialog::OnInitDialog();
    UpdateHeightControls();
    UpdatePreview();
    return focus;
}

void skSlabChangeDialog::UpdatePreview()
{
    if (!m_preview)
        return;
    const auto* hatch = GetDlgItemAs<QComboBox>(IDC_HATCH_STYLE);
    const auto* line = GetDlgItemAs<CColorPicker>(IDC_LINE_COLOR);
    const auto* face = GetDlgItemAs<CColorPicker>(IDC_FACE_COLOR);
    // Without a selection the combo reports -1, which is drawn as style 0. A control that the
    // template lacks is replaced by the member's value.
    m_preview->SetSample(0, hatch ? std::max(hatch->currentIndex(), 0) : m_hatchStyle, 0,
                         line ? line->GetColor() : m_lineColor, face ? face->GetColor() : m_hatchColor);
}

void skSlabChangeDialog::EnableItems(std::initializer_list<unsigned> ids, bool enable)
{
    for (unsigned id : ids)
        if (QWidget* item = GetDlgItem(id))
            item->setEnabled(enable);
}

void skSlabChangeDialog::UpdateHeightControls()
{
    EnableItems({IDC_BOTTOM, IDC_BOTTOM_LABEL, IDC_BOTTOM_UNIT}, m_heightMethod == 1);
}
