/*
 * Exchanges both offsets between members and edit fields, in the direction pDX sets.
 */
#include "planview/modes/skMoveNumberDialog.h"

#include "platform/ui/DataExchange.h"

skMoveNumberDialog::skMoveNumberDialog(QWidget* parent) : CDialog(IDD, parent) {}

void skMoveNumberDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_X, m_dx);
    DDX_Text(pDX, IDC_Y, m_dy);
}
