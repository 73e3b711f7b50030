/*
 * Exchanges the distance with its edit box and accepts 0 to 10000.
 */
#include "document/CDlgInflateSizeInput.h"

#include "platform/ui/DataExchange.h"

void CDlgInflateSizeInput::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_DISTANCE, m_distance);
    DDV_MinMaxDouble(pDX, m_distance, 0.0, kMaxDistance);
}
