/*
 * One exchange routine serves both directions, filling the five boxes from the members and reading
 * them back into the members.
 */
#include "palettes/skAttrChangeFitDialog.h"

#include "platform/ui/DataExchange.h"

skAttrChangeFitDialog::skAttrChangeFitDialog(QWidget* parent) : CDialog(IDD, parent) {}

void skAttrChangeFitDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_MAKER, m_maker);
    DDX_Text(pDX, IDC_NAME, m_name);
    DDX_Text(pDX, IDC_SPEC, m_spec);
    DDX_Text(pDX, IDC_NUMBER, m_number);
    DDX_Text(pDX, IDC_PRICE, m_price);
}
