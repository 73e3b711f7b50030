/*
 * Keeps one kind of location chosen while the user clicks: the handlers clear the opposite kind,
 * and switching off the last box turns one of the other kind on. Several zone levels may be on
 * together.
 */
#include "reports/multifile/LocationChoiceDialog.h"

LocationChoiceDialog::LocationChoiceDialog(unsigned templateId, int editionType, QWidget* parent)
    : CDialog(templateId, parent), m_editionType(editionType)
{
    for (const unsigned id : {IDC_ZONE0, IDC_ZONE1, IDC_ZONE2})
        MapCommand(id, [this] { OnZoneLevel(); });
    MapCommand(IDC_FLOOR, [this] { OnFloor(); });
    MapCommand(IDC_MULTI_FILE, [this] {
        // The controls are read back first, and if that fails the dialog stays open.
        if (UpdateData(true))
            EndDialog(int(IDC_MULTI_FILE));
    });
}

bool LocationChoiceDialog::OnInitDialog()
{
    if (QWidget* multiFile = GetDlgItem(IDC_MULTI_FILE)) {
        multiFile->setVisible(m_editionType != 2);
        multiFile->setEnabled(m_editionType != 2);
    }
    return CDialog::OnInitDialog();
}

bool LocationChoiceDialog::AnyZoneLevel() const
{
    return IsDlgButtonChecked(IDC_ZONE0) || IsDlgButtonChecked(IDC_ZONE1) || IsDlgButtonChecked(IDC_ZONE2);
}

void LocationChoiceDialog::OnZoneLevel()
{
    // Clearing one of two checked levels leaves the floor off; clearing the last one turns it on.
    if (AnyZoneLevel())
        CheckDlgButton(IDC_FLOOR, 0);
    else if (!IsDlgButtonChecked(IDC_FLOOR))
        CheckDlgButton(IDC_FLOOR, 1);
}

void LocationChoiceDialog::OnFloor()
{
    if (IsDlgButtonChecked(IDC_FLOOR)) {
        for (const unsigned id : {IDC_ZONE0, IDC_ZONE1, IDC_ZONE2})
            CheckDlgButton(id, 0);
    } else if (!AnyZoneLevel()) {
        // Switching the floor off with no level on falls back to the first level.
        CheckDlgButton(IDC_ZONE0, 1);
    }
}
