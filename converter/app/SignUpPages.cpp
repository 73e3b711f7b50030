/*
 * Runs the two-page sign-up wizard. The first page checks the input locally, then has
 * RegisterUserThread send the request and poll for the new account while a wait window is up. Its
 * outcome comes back in a ServiceResult, and code 0 lets the wizard move on to the closing page.
 * Cancelling or a reported failure keeps the user on the first page with the input intact.
 */
#include "converter/app/SignUpPages.h"

#include "converter/app/AccountDialogs.h"
#include "converter/app/DialogHelpers.h"
#include "converter/app/WaitDialog.h"
#include "converter/service/QuilletApp.h"
#include "converter/service/ServiceClient.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Strings.h"

#include <QPushButton>


namespace {

constexpr unsigned kSignUpTemplate = 143;
constexpr unsigned kSignUpFinishTemplate = 144;
constexpr unsigned kSignUpMail = 1062;
constexpr unsigned kSignUpPassword = 1063;
constexpr unsigned kSignUpConfirm = 1096;
constexpr unsigned kSignUpHelp = 1029;
constexpr unsigned kSignUpTitle = 115;
constexpr unsigned kSignUpSentTitle = 116;
constexpr unsigned kSignUpHeaderBitmap = 145;
constexpr unsigned kNoMail = 125;
constexpr unsigned kNoPassword = 126;
constexpr unsigned kRegistering = 127;
constexpr unsigned kDifferentPasswords = 124;
constexpr unsigned kSignUpCaption = 114;

}  // namespace

CRegistUserPage::CRegistUserPage() : CPropertyPage(kSignUpTemplate)
{
    m_strHeaderTitle = platform::ui::LoadString(kSignUpTitle);
    MapCommand(kSignUpHelp, [] { ShowHelpPage(4); });
}

bool CRegistUserPage::OnInitDialog()
{
    for (const unsigned id : {kSignUpMail, kSignUpPassword, kSignUpConfirm})
        NoInputMethod(GetDlgItem(id));
    return CPropertyPage::OnInitDialog();
}

void CRegistUserPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kSignUpMail, m_strMailAddress);
    DDX_Text(pDX, kSignUpPassword, m_strPassword);
    DDX_Text(pDX, kSignUpConfirm, m_strPasswordConfirm);
}

bool CRegistUserPage::OnSetActive()
{
    GetSheet()->SetWizardButtons(platform::ui::PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

// The checks run from cheap to costly, so no request is sent until the fields are filled, the
// passwords match and both formats pass. Returning -1 keeps the wizard on this page.
int CRegistUserPage::OnWizardNext()
{
    constexpr int kStay = -1;
    if (!UpdateData(true))
        return kStay;
    if (m_strMailAddress.isEmpty()) {
        AfxMessageBox(kNoMail);
        return kStay;
    }
    if (m_strPassword.isEmpty()) {
        AfxMessageBox(kNoPassword);
        return kStay;
    }
    if (m_strPassword != m_strPasswordConfirm) {
        AfxMessageBox(kDifferentPasswords);
        return kStay;
    }
    QString message;
    // The password is checked first; if it fails, the address is not looked at, so one message is
    // shown at a time.
    if (!CheckPassword(m_strPassword, message) || !CheckMailAddress(m_strMailAddress, message)) {
        AfxMessageBox(message);
        return kStay;
    }
    ServiceResult result;
    // The worker gets its own copies of the texts and does not touch the page's fields. The result
    // is shared by reference and is read after DoModal returns.
    const QString mail = m_strMailAddress, password = m_strPassword;
    CDlgWait wait([&result, mail, password](const std::atomic<bool>& stop) {
        RegisterUserThread(mail, password, result, kPolls, kPollPause, &stop);
    }, this);
    wait.m_text = platform::ui::LoadString(kRegistering);
    wait.DoModal();
    // Tested before the code, since a cancelled run may have stopped halfway and its code says
    // nothing definite.
    if (wait.Cancelled())
        return kStay;
    if (result.code != 0) {
        AfxMessageBox(result.message);
        return kStay;
    }
    return CPropertyPage::OnWizardNext();
}

CRegistUserFinishPage::CRegistUserFinishPage() : CPropertyPage(kSignUpFinishTemplate)
{
    m_strHeaderTitle = platform::ui::LoadString(kSignUpSentTitle);
}

bool CRegistUserFinishPage::OnSetActive()
{
    CPropertySheet* sheet = GetSheet();
    sheet->SetWizardButtons(platform::ui::PSWIZB_FINISH);
    // The request has gone out by now, so the button no longer cancels anything and is relabelled
    // "close".
    if (QPushButton* cancel = sheet->GetButton(platform::ui::IDCANCEL))
        cancel->setText(QStringLiteral("閉じる"));
    return CPropertyPage::OnSetActive();
}

void RegisterUserThread(const QString& mail, const QString& password, ServiceResult& result, int tries, int pause,
                        const std::atomic<bool>* stop)
{
    result.code = 0;
    const CQuilletApp& app = theApp();
    ServiceClient(app.registryKey).RegisterUser(mail, password, result);
    // A refusal, or a request that could not be sent at all, ends it at once.
    if (result.code > 0 || result.code == kNotSent)
        return;
    // The pause of 0 just asks whether stop is set before another sign-in. With 3 tries and a
    // pause of 1000 the sign-ins start at about 0, 1 and 2 seconds plus request time, and the loop
    // ends after a third pause.
    for (int i = 0; i < tries && !PauseUnlessStopped(0, stop); ++i) {
        AccountInfo account;
        account.regist = -1;  // stays below 0 without the reply's entry
        // A successful sign-in is not enough: regist must have been filled in with 0 or more. The
        // local account keeps the polling from changing the application's signed-in account.
        if (app.Login(mail, password, account, true) && account.regist >= 0) {
            // The request may have left a negative code other than kNotSent; the confirmed account
            // overrides it, as the page takes any code but 0 for a failure.
            result.code = 0;
            return;
        }
        if (PauseUnlessStopped(pause, stop))
            return;
    }
}

int RunSignUpWizard(QWidget* parent)
{
    CPropertySheet sheet(kSignUpCaption, parent);
    // The sheet is given pointers to these pages, so they must live until DoModal has returned.
    CRegistUserPage page;
    CRegistUserFinishPage finish;
    sheet.AddPage(&page);
    sheet.AddPage(&finish);
    sheet.SetWizardMode();
    sheet.SetHeaderBitmap(kSignUpHeaderBitmap);
    return sheet.DoModal();
}
