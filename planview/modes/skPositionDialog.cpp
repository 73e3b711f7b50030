/*
 * Exchanges a coordinate pair with two text fields and checks both values against the same limit.
 */
#include "planview/modes/skPositionDialog.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/Strings.h"

skPositionDialog::skPositionDialog(QWidget* parent) : CDialog(IDD, parent) {}

bool skPositionDialog::OnInitDialog()
{
    setWindowTitle(m_caption.isEmpty() ? platform::ui::LoadString(kDefaultCaption) : m_caption);
    return CDialog::OnInitDialog();
}

void skPositionDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_X, m_x);
    // The range check directly follows the exchange of its own field.
    DDV_MinMaxDouble(pDX, m_x, -kLimit, kLimit);
    DDX_Text(pDX, IDC_Y, m_y);
    DDV_MinMaxDouble(pDX, m_y, -kLimit, kLimit);
}
