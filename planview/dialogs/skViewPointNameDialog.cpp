/*
 * Exchanges the view point's name and, on saving, refuses one that is already in the list.
 */
#include "planview/dialogs/skViewPointNameDialog.h"

#include "elements/viewpoint/sk3DViewPoint.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr unsigned kNameTaken = 38404; // "同じ視点名がすでに登録されています。"

} // namespace

void skViewPointNameDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_name);
    DDV_MaxChars(pDX, m_name, kMaxName);
    // Tested on saving only; with a null m_existing no name counts as taken.
    if (pDX->m_bSaveAndValidate && m_existing && m_existing->NameExists(m_name)) {
        AfxMessageBox(kNameTaken, platform::ui::MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}
