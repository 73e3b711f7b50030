/*
 * Shows the user's account and lets them change its password or mail address, and offers a mail
 * text for copying. The account dialog opens a smaller dialog that checks the input locally, then
 * sends the change to the service. Only when the service answers with code 0 are the account in
 * theApp(), the start dialog and the stored login settings brought up to date. A refusal shows the
 * service's message and leaves all of them as they were.
 */
#include "converter/app/AccountDialogs.h"

#include "converter/app/StartDialog.h"
#include "converter/app/DialogHelpers.h"
#include "converter/app/PasswordStoreNotice.h"
#include "converter/service/QuilletApp.h"
#include "converter/service/ServiceClient.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

constexpr unsigned kUserManagerTemplate = 151;
constexpr unsigned kChangePasswordTemplate = 152;
constexpr unsigned kChangeMailTemplate = 154;
constexpr unsigned kMailCopyTemplate = 158;
constexpr unsigned kPlanText = 1104;
constexpr unsigned kItemsLeftLabel = 1080;
constexpr unsigned kDaysLeftLabel = 1081;
constexpr unsigned kAccountMail = 1062;
constexpr unsigned kMailChangeButton = 1107;
constexpr unsigned kPasswordChangeButton = 1029;
constexpr unsigned kNewMailEdit = 1094;
constexpr unsigned kCurrentPasswordEdit = 1064;
constexpr unsigned kNewPasswordEdit = 1063;
constexpr unsigned kConfirmationEdit = 1096;
// The same number as kNewMailEdit; the two belong to different templates, so they do not meet in
// one dialog.
constexpr unsigned kMailTextEdit = 1094;
constexpr unsigned kMailHeader = 1101;
constexpr unsigned kCopyButton = 1070;
constexpr unsigned kMailMissing = 125;
constexpr unsigned kPasswordsDiffer = 124;
constexpr unsigned kPasswordWrong = 128;

// Stores the changed credentials under the user's own choice of keeping the password.
void keepCredentials(const QString& mail, const QString& password)
{
    // The settings are read only to learn the remember choice, which is written back unchanged.
    // The stored mail and password read along with it are dropped in favour of the new ones.
    int remember = 0;
    QString storedMail, storedPassword;
    theApp().ReadLoginSettings(remember, storedMail, storedPassword);
    TellPasswordFileStoreOnce(theApp().WriteLoginSettings(remember, mail, password));
}

}  // namespace

void NoInputMethod(QWidget* edit)
{
    // Accepts null, so callers can pass the result of GetDlgItem directly.
    if (!edit)
        return;
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
}

// The start dialog is both the parent and the target of later updates. It may be null, which is
// why the handlers test m_start before using it.
CDlgUserManager::CDlgUserManager(CDlgAerieStart* start) : CDialog(kUserManagerTemplate, start), m_start(start)
{
    MapCommand(kPasswordChangeButton, [this] { OnChangePassword(); });
    MapCommand(kMailChangeButton, [this] { OnChangeMailAddress(); });
}

void CDlgUserManager::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kPlanText, m_plan);
    DDX_Text(pDX, kItemsLeftLabel, m_itemsLeft);
    DDX_Text(pDX, kDaysLeftLabel, m_daysLeft);
    DDX_Text(pDX, kAccountMail, m_mailAddress);
}

bool CDlgUserManager::OnInitDialog()
{
    // The members must be filled first, because the base call sends them to the controls.
    Refresh();
    return CDialog::OnInitDialog();
}

void CDlgUserManager::Refresh()
{
    const CQuilletApp& app = theApp();
    m_mailAddress = app.account.mail;
    // With 30 days and a limit of 100 this reads "30 日 / MAX 100 件".
    m_plan = QStringLiteral("%1 日 / MAX %2 件").arg(app.account.useDays).arg(app.account.limitCount);
    m_itemsLeft = QStringLiteral("%1 件").arg(app.GetItemsLeft());
    m_daysLeft = QStringLiteral("%1 日").arg(app.GetDaysLeft());
}

void CDlgUserManager::OnChangePassword()
{
    CDlgChangePassword change(this);
    if (change.DoModal() != platform::ui::IDOK)
        return;
    CQuilletApp& app = theApp();
    ServiceResult result;
    // The service is asked before any local copy changes, so a refused change leaves the old
    // password valid everywhere in the program.
    ServiceClient(app.registryKey).ChangePassword(app.account.mail, change.m_newPassword, result);
    if (result.code != 0) {
        AfxMessageBox(result.message);
        return;
    }
    AfxMessageBox(result.message, platform::ui::MB_ICONINFORMATION);
    // CDlgChangePassword compares the current password with this value, so without the update a
    // second change in the same session would reject the right password.
    app.account.password = change.m_newPassword;
    if (m_start) {
        // The start dialog's password field is emptied, not filled with the new password, and
        // UpdateData(false) brings that to the screen.
        m_start->m_password.clear();
        m_start->UpdateData(false);
    }
    keepCredentials(app.account.mail, change.m_newPassword);
}

void CDlgUserManager::OnChangeMailAddress()
{
    CDlgChangeMailAddress change(this);
    if (change.DoModal() != platform::ui::IDOK)
        return;
    CQuilletApp& app = theApp();
    ServiceResult result;
    // The call identifies the account by its old address, so account.mail may be replaced only
    // after it has succeeded.
    ServiceClient(app.registryKey).ChangeMailAddress(app.account.mail, change.m_newMailAddress, result);
    if (result.code != 0) {
        AfxMessageBox(result.message);
        return;
    }
    // The dialog shows the new address before the message box opens, so the user sees it behind
    // the confirmation.
    m_mailAddress = change.m_newMailAddress;
    UpdateData(false);
    AfxMessageBox(result.message, platform::ui::MB_ICONINFORMATION);
    app.account.mail = change.m_newMailAddress;
    if (m_start) {
        m_start->m_mailAddress = change.m_newMailAddress;
        m_start->UpdateData(false);
    }
    // The password has not changed, but both values are stored together, so the current one is
    // passed along.
    keepCredentials(change.m_newMailAddress, app.account.password);
}

CDlgChangeMailAddress::CDlgChangeMailAddress(QWidget* parent) : CDialog(kChangeMailTemplate, parent) {}

bool CDlgChangeMailAddress::OnInitDialog()
{
    NoInputMethod(GetDlgItem(kNewMailEdit));
    return CDialog::OnInitDialog();
}

void CDlgChangeMailAddress::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kNewMailEdit, m_newMailAddress);
}

void CDlgChangeMailAddress::OnOK()
{
    if (!UpdateData(true))
        return;
    // An empty address has its own message and never reaches CheckMailAddress.
    if (m_newMailAddress.isEmpty()) {
        AfxMessageBox(kMailMissing);
        return;
    }
    QString message;
    // The check supplies the text that explains a refusal. The dialog stays open, so the user can
    // correct the address.
    if (!CheckMailAddress(m_newMailAddress, message)) {
        AfxMessageBox(message);
        return;
    }
    EndDialog(platform::ui::IDOK);
}

CDlgChangePassword::CDlgChangePassword(QWidget* parent) : CDialog(kChangePasswordTemplate, parent) {}

bool CDlgChangePassword::OnInitDialog()
{
    for (const unsigned id : {kCurrentPasswordEdit, kNewPasswordEdit, kConfirmationEdit})
        NoInputMethod(GetDlgItem(id));
    return CDialog::OnInitDialog();
}

void CDlgChangePassword::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCurrentPasswordEdit, m_currentPassword);
    DDX_Text(pDX, kNewPasswordEdit, m_newPassword);
    DDX_Text(pDX, kConfirmationEdit, m_confirmation);
}

void CDlgChangePassword::OnOK()
{
    if (!UpdateData(true))
        return;
    // The current password is compared with the one held for this session, without a call to the
    // service. This comes first, so a wrong one is reported before anything about the new
    // password.
    if (m_currentPassword != theApp().account.password) {
        AfxMessageBox(kPasswordWrong);
        return;
    }
    if (m_newPassword != m_confirmation) {
        AfxMessageBox(kPasswordsDiffer);
        return;
    }
    QString message;
    // Two empty entries count as equal above, so judging an empty new password is left to this
    // check.
    if (!CheckPassword(m_newPassword, message)) {
        AfxMessageBox(message);
        return;
    }
    EndDialog(platform::ui::IDOK);
}

CDlgMailCopy::CDlgMailCopy(const QString& mailText, QWidget* parent)
    : CDialog(kMailCopyTemplate, parent), m_mailText(mailText)
{
    MapCommand(kCopyButton, [this] { OnCopy(); });
}

bool CDlgMailCopy::OnInitDialog()
{
    // The base call comes first, so the caption and the header are adjusted on a dialog whose
    // controls already hold their values.
    CDialog::OnInitDialog();
    theApp().SetDialogCaption(this);
    PaintOnWhite(*this, kMailHeader);
    return true;
}

void CDlgMailCopy::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kMailTextEdit, m_mailText);
}

void CDlgMailCopy::OnCopy()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    // Reads the edit back first, so changes the user made to the text are copied as well. The
    // result is not tested, and m_mailText is copied either way.
    UpdateData(true);
    clipboard->setText(m_mailText);
    AfxMessageBox(QStringLiteral("本文をコピーしました。メールに貼り付けて送信してください。"),
                  platform::ui::MB_ICONINFORMATION);
}
