/*
 * Checks a typed name against the owner dialog's sets, which it reads but does not change. IDOK is
 * returned only for a name that passed; a refusal or a declined overwrite puts the focus back in
 * the edit. Erasing the replaced set is left to the caller.
 */
#include "reports/fieldsets/skFieldSetNameDialog.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "reports/fieldsets/skFieldSetDialog.h"

namespace {

enum : unsigned {
    IDS_NAME_REFUSED = 38387,
    IDS_OVERWRITE = 38433,
};

} // namespace

skFieldSetNameDialog::skFieldSetNameDialog(const skFieldSetDialog& owner, Mode mode, const QString& name,
                                           QWidget* parent)
    : CDialog(IDD, parent), m_name(name), m_owner(owner), m_mode(mode), m_formerName(name)
{
}

void skFieldSetNameDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_name);
    DDV_MaxChars(pDX, m_name, kMaxName);
}

void skFieldSetNameDialog::OnOK()
{
    // Fills m_name from the edit, so it must come before the checks.
    if (!UpdateData(true))
        return;
    auto keepOpen = [this] { GotoDlgCtrl(GetDlgItem(IDC_NAME)); };
    const bool taken = m_owner.HasSet(m_name);
    // Renaming a set to its present name passes, though the name is taken.
    if (fieldsets::IsProtectedName(m_owner.Kind(), m_name) || (m_mode == Rename && taken && m_name != m_formerName)) {
        AfxMessageBox(IDS_NAME_REFUSED, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        keepOpen();
        return;
    }
    if (m_mode == Register && taken
        && AfxMessageBox(IDS_OVERWRITE, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION) != platform::ui::IDYES) {
        keepOpen();
        return;
    }
    EndDialog(platform::ui::IDOK);
}
