/*
 * Moves one part's texts, areas and allowed storage between the public members and the controls,
 * in either direction. The constructor reads the storage unit setting first, because the label is
 * derived from it.
 */
#include "palettes/skAttrChangeDialog.h"

#include "palettes/skAttrChangeDialog3.h"
#include "platform/ui/DataExchange.h"

skAttrChangeDialog::skAttrChangeDialog(QWidget* parent) : CDialog(IDD, parent), m_storageUnit(ReadStorageUnitSetting())
{
    m_storageUnitLabel = StorageUnitLabel(m_storageUnit);
}

bool skAttrChangeDialog::OnInitDialog()
{
    if (QWidget* total = GetDlgItem(IDC_TOTAL)) {
        total->hide();
        total->setEnabled(false);
    }
    return CDialog::OnInitDialog();
}

void skAttrChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_name);
    // Each length check directly follows the transfer of its own box, as the DDX/DDV convention
    // requires, so a refusal concerns that box.
    DDV_MaxChars(pDX, m_name, kMaxText);
    DDX_Text(pDX, IDC_NUMBER, m_number);
    DDV_MaxChars(pDX, m_number, kMaxText);
    DDX_Text(pDX, IDC_SPEC, m_spec);
    DDV_MaxChars(pDX, m_spec, kMaxText);
    DDX_Text(pDX, IDC_MAKER, m_maker);
    DDV_MaxChars(pDX, m_maker, kMaxText);
    DDX_Text(pDX, IDC_STORAGE_UNIT, m_storageUnitLabel);
    DDX_Text(pDX, IDC_PRICE, m_price);
    DDV_MaxChars(pDX, m_price, kMaxText);
    DDX_Text(pDX, IDC_SOLID_AREA, m_solidArea);
    DDX_Text(pDX, IDC_WORK_AREA, m_workArea);
    DDX_Text(pDX, IDC_MOVABLE_AREA, m_movableArea);
    DDX_Text(pDX, IDC_STORAGE, m_allowedStorage);
}
