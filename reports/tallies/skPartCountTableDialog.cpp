#include "reports/tallies/skPartCountTableDialog.h"

#include "platform/ui/DataExchange.h"

skPartCountTableDialog::skPartCountTableDialog(const PartCountTableSettings& settings, int editionType,
                                               QWidget* parent)
    : CDialog(IDD, parent), m_settings(settings), m_editionType(editionType)
{
    for (const unsigned id : {IDC_ZONE0, IDC_ZONE1, IDC_ZONE2})
        MapCommand(id, [this] { OnZoneLevel(); });
    MapCommand(IDC_FLOOR, [this] { OnFloor(); });
    MapCommand(IDC_MULTI_FILE, [this] {
        if (UpdateData(true))
            EndDialog(int(IDC_MULTI_FILE));
    });
}

bool skPartCountTableDialog::OnInitDialog()
{
    m_settings.Normalize();
    if (QWidget* multiFile = GetDlgItem(IDC_MULTI_FILE)) {
        multiFile->setVisible(m_editionType != 2);
        multiFile->setEnabled(m_editionType != 2);
    }
    return CDialog::OnInitDialog();
}

void skPartCountTableDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_FLOOR, m_settings.Floor);
    DDX_Check(pDX, IDC_ZONE0, m_settings.Zone0);
    DDX_Check(pDX, IDC_ZONE1, m_settings.Zone1);
    DDX_Check(pDX, IDC_ZONE2, m_settings.Zone2);
    DDX_Check(pDX, IDC_MAKER, m_settings.Maker);
    DDX_Check(pDX, IDC_PRODUCT_NAME, m_settings.ProductName);
    DDX_Check(pDX, IDC_PRODUCT_NUMBER, m_settings.ProductNumber);
    DDX_Check(pDX, IDC_PRICE, m_settings.Price);
    DDX_Check(pDX, IDC_COUNT, m_settings.Count);
    DDX_Check(pDX, IDC_SUM, m_settings.Sum);
    DDX_Check(pDX, IDC_TOTAL, m_settings.Total);
}

void skPartCountTableDialog::OnZoneLevel()
{
    const bool anyZone = IsDlgButtonChecked(IDC_ZONE0) || IsDlgButtonChecked(IDC_ZONE1) || IsDlgButtonChecked(IDC_ZONE2);
    if (anyZone)
        CheckDlgButton(IDC_FLOOR, 0);
    else if (!IsDlgButtonChecked(IDC_FLOOR))
        CheckDlgButton(IDC_FLOOR, 1);
}

void skPartCountTableDialog::OnFloor()
{
    if (IsDlgButtonChecked(IDC_FLOOR)) {
        for (const unsigned id : {IDC_ZONE0, IDC_ZONE1, IDC_ZONE2})
            CheckDlgButton(id, 0);
    } else if (!IsDlgButtonChecked(IDC_ZONE0) && !IsDlgButtonChecked(IDC_ZONE1) && !IsDlgButtonChecked(IDC_ZONE2)) {
        CheckDlgButton(IDC_ZONE0, 1);
    }
}
