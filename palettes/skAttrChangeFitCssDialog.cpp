/*
 * Exchanges the same six texts for two model files in one loop; index i picks control and member
 * alike, so all arrays must keep the same side order.
 */
#include "palettes/skAttrChangeFitCssDialog.h"

#include "platform/ui/DataExchange.h"

skAttrChangeFitCssDialog::skAttrChangeFitCssDialog(QWidget* parent) : CDialog(IDD, parent) {}

void skAttrChangeFitCssDialog::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < 2; ++i) {
        DDX_Text(pDX, IDC_FILE[i], m_file[i]);
        DDX_Text(pDX, IDC_MAKER[i], m_maker[i]);
        DDX_Text(pDX, IDC_NAME[i], m_name[i]);
        DDX_Text(pDX, IDC_NUMBER[i], m_number[i]);
        DDX_Text(pDX, IDC_SPEC[i], m_spec[i]);
        DDX_Text(pDX, IDC_PRICE[i], m_price[i]);
    }
}
