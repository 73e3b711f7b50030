#include "elements/shell/skSlabChangeDialogs.h"

#include <QComboBox>

skSlabChangeDialog::skSlabChangeDialog(unsigned templateId, QWidget* parent) : CDialog(templateId, parent) {}

bool skSlabChangeDialog::OnInitDialog()
{
    InstallControls(*this, {});
    FillHeightMethods(GetDlgItemAs<QComboBox>(IDC_HEIGHT_METHOD));
    MapNotify(IDC_HEIGHT_METHOD, platform::ui::Notify::SelChange, [this] {
        UpdateData(true);
        UpdateHeightControls();
    });
    const bool focus = CDialog::OnInitDialog();
    UpdateHeightControls();
    return focus;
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
