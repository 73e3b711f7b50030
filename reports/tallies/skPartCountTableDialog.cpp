/*
 * Edits a copy of the fixtures tally settings through check boxes; the caller's settings stay
 * untouched, and the choices are read back from m_settings.
 */
#include "reports/tallies/skPartCountTableDialog.h"

#include "platform/ui/DataExchange.h"

skPartCountTableDialog::skPartCountTableDialog(const PartCountTableSettings& settings, int editionType,
                                               QWidget* parent)
    : LocationChoiceDialog(IDD, editionType, parent), m_settings(settings)
{
}

bool skPartCountTableDialog::OnInitDialog()
{
    // Comes before the base class set-up, so that whatever it shows comes from normalized
    // settings.
    m_settings.Normalize();
    return LocationChoiceDialog::OnInitDialog();
}

void skPartCountTableDialog::DoDataExchange(CDataExchange* pDX)
{
    // The same calls fill the boxes and read them back, depending on the direction held in pDX.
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
