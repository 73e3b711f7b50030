/*
 * Lets the user choose an area, sign in where the area needs it, and go on to uploading, managing
 * data or changing the account. Button handlers work on the member fields, so the controls are
 * read into them with UpdateData before a handler runs. A sign-in fills the application's account,
 * which the later dialogs and the upload rely on. The password reminder runs on a worker behind a
 * wait window and polls the service like the sign-up does.
 */
#include "converter/app/StartDialog.h"

#include "converter/app/AccountDialogs.h"
#include "converter/app/UploadDialog.h"
#include "converter/app/QuilletResources.h"
#include "converter/app/DataDialogs.h"
#include "converter/app/DialogHelpers.h"
#include "converter/app/PasswordStoreNotice.h"
#include "converter/app/SignUpPages.h"
#include "converter/app/WaitDialog.h"
#include "converter/service/QuilletApp.h"
#include "converter/service/ServiceClient.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QLineEdit>
#include <QPushButton>


namespace {

constexpr unsigned kStartTemplate = 136;
constexpr unsigned kFreeAreaRadio = 1042;
constexpr unsigned kClosedAreaRadio = 1043;
constexpr unsigned kOpenAreaRadio = 1044;
constexpr unsigned kMailEdit = 1062;
constexpr unsigned kPasswordEdit = 1063;
constexpr unsigned kSignUpButton = 1064;
constexpr unsigned kRememberCheck = 1097;
constexpr unsigned kAccountButton = 1100;
constexpr unsigned kStartManageButton = 1101;
constexpr unsigned kReminderLink = 1106;
constexpr unsigned kStartHelpButton = 1029;
constexpr unsigned kMissingCredentials = 140;
constexpr unsigned kMissingMail = 125;
constexpr unsigned kReminderQuestion = 136;
constexpr unsigned kReminderWait = 135;
// The controls of the member areas, off in application type 3.
constexpr unsigned kMemberControls[] = {1044, 1069, 1043, 1061, 1062, 1064, 1100, 1065, 1063, 1097, 1106, 1108};
// The sign-in controls, off while the free area is chosen.
constexpr unsigned kLoginControls[] = {1061, 1065, 1062, 1063, 1097, 1106, 1108, 1064, 1100};

}  // namespace

CDlgAerieStart::CDlgAerieStart(QWidget* parent) : CDialog(kStartTemplate, parent)
{
    const CQuilletApp& app = theApp();
    // The stored values go into the fields before any control exists; the exchange during
    // OnInitDialog then shows them.
    app.ReadLoginSettings(m_rememberPassword, m_mailAddress, m_password);
    // Type 3 has the free area alone, so a stored choice of a member area is ignored.
    m_area = app.applicationType == 3 ? 0 : app.ReadUseArea();
    for (const unsigned radio : {kFreeAreaRadio, kClosedAreaRadio, kOpenAreaRadio})
        MapCommand(radio, [this] { OnAreaChanged(); });
    MapCommand(kStartHelpButton, [] { ShowHelpPage(1); });
    // Without this read the handler would use the address and password from the last exchange, not
    // what is typed now.
    MapCommand(kAccountButton, [this] {
        UpdateData(true);
        OnChangeRegistration();
    });
    MapCommand(kSignUpButton, [this] { RunSignUpWizard(this); });
    MapCommand(kStartManageButton, [this] {
        UpdateData(true);
        OnManageData();
    });
    MapCommand(kReminderLink, [this] {
        UpdateData(true);
        OnForgotPassword();
    });
}

QString CDlgAerieStart::StartCaption(const QString& version)
{
    QString caption = QStringLiteral("エアリーサーバーへの登録・管理  (エアリーマネージャー Ver. ");
    if (!version.isEmpty())
        caption += version + QLatin1Char(')');
    return caption;
}

// The radio index is the position in the group, not the order of the numbers: 1044 gives area 1
// and 1043 gives area 2.
void CDlgAerieStart::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kMailEdit, m_mailAddress);
    DDX_Text(pDX, kPasswordEdit, m_password);
    // The group runs 1042, 1044, 1043 in the template: areas 0, 1, 2.
    DDX_Radio(pDX, kFreeAreaRadio, m_area);
    DDX_Check(pDX, kRememberCheck, m_rememberPassword);
}

bool CDlgAerieStart::OnInitDialog()
{
    CDialog::OnInitDialog();
    // No input method in the mail and password fields.
    for (const unsigned id : {kMailEdit, kPasswordEdit})
        NoInputMethod(GetDlgItem(id));
    if (auto* link = GetDlgItemAs<QPushButton>(kReminderLink)) {
        link->setFlat(true);
        link->setStyleSheet(QStringLiteral("QPushButton:enabled { color: blue; } QPushButton { text-decoration: underline; text-align: left; }"));
    }
    for (const unsigned id : {1059u, 1060u, 1066u})
        PaintOnWhite(*this, id);
    const bool limited = theApp().applicationType == 3;
    // The radio must show area 0 before OnAreaChanged runs, because that reads the area back from
    // the controls.
    if (limited) {
        m_area = 0;
        UpdateData(false);
    }
    for (const unsigned id : kMemberControls)
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(!limited);
    // Must follow the loop above, which enables the sign-in fields for every type but 3. With area
    // 0 stored, the mail field 1062 is switched on there and off again here.
    OnAreaChanged();
    SetDlgItemText(kFreeAreaRadio, QStringLiteral("無料で使う（登録データ数：%1個／登録期間：2週間）")
                                       .arg(theApp().ReadFreeAreaAllowance()));
    setWindowTitle(StartCaption(QuilletVersion()));
    return true;
}

// Runs at start and on each click of an area radio. It takes the new area from the controls first,
// then sets the sign-in controls to match.
void CDlgAerieStart::OnAreaChanged()
{
    UpdateData(true);
    if (theApp().applicationType == 3) {
        if (QWidget* closed = GetDlgItem(kClosedAreaRadio))
            closed->setEnabled(false);
        if (QWidget* link = GetDlgItem(kReminderLink))
            link->hide();
    }
    // With no radio selected the index is -1; the controls then stay as they are.
    if (m_area < 0 || m_area > 2)
        return;
    for (const unsigned id : kLoginControls)
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(m_area != 0);
}

// Signs in for a member area and stores the login settings, but not until the service has accepted
// them, so a mistyped password does not replace the stored one.
bool CDlgAerieStart::LoginForArea()
{
    if (m_mailAddress.isEmpty() || m_password.isEmpty()) {
        AfxMessageBox(kMissingCredentials);
        return false;
    }
    CQuilletApp& app = theApp();
    // Fills the application's own account, from which OnOK later takes the user number, folder and
    // access code.
    if (!app.Login(m_mailAddress, m_password, app.account))
        return false;
    TellPasswordFileStoreOnce(app.WriteLoginSettings(m_rememberPassword, m_mailAddress, m_password));
    return true;
}

// Saves the area, signs in if needed, settles the target folder and opens the upload dialog. It
// does not call the base OnOK, so the start dialog is still there when the upload dialog closes.
void CDlgAerieStart::OnOK()
{
    if (!UpdateData(true))
        return;
    CQuilletApp& app = theApp();
    // Stored before the sign-in, so the choice is remembered even when the sign-in fails.
    app.WriteUseArea(m_area);
    if ((m_area == 1 || m_area == 2) && !LoginForArea())
        return;
    QString accessCode = app.ReadAccessCode();
    QString folderName;
    // The stored access code is looked up again for the current user; a failed lookup clears the
    // name, which leads to the fallback below.
    if (!accessCode.isEmpty() &&
        !ServiceClient(app.registryKey).GetFolderInfo(app.account.userNo, accessCode, folderName))
        folderName.clear();
    // Code and name are replaced as a pair, so the stored code is never combined with the
    // account's own folder name.
    if (accessCode.isEmpty() || folderName.isEmpty()) {
        accessCode = app.account.accessCode;
        folderName = app.account.folderName;
    }
    RunUploadDialog(this, m_area, m_strM3DPath, folderName, accessCode);
}

void CDlgAerieStart::OnManageData()
{
    CQuilletApp& app = theApp();
    app.WriteUseArea(m_area);
    // The free area has no account, so its list opens without a sign-in; areas 1 and 2 must sign
    // in first.
    if (m_area == 0) {
        dlgDeleteData list(this);
        list.m_templateFolder = ListTemplateFolder();
        list.DoModal();
        return;
    }
    if (!LoginForArea())
        return;
    CDlgDataEdit edit(m_area, this);
    edit.DoModal();
}

// Signs in afresh so that the manager opens on a current account. Unlike LoginForArea it leaves
// the stored login settings alone.
void CDlgAerieStart::OnChangeRegistration()
{
    if (m_area == 0)
        return;
    if (m_mailAddress.isEmpty() || m_password.isEmpty()) {
        AfxMessageBox(kMissingCredentials);
        return;
    }
    CQuilletApp& app = theApp();
    if (!app.Login(m_mailAddress, m_password, app.account))
        return;
    CDlgUserManager manager(this);
    manager.DoModal();
}

// Needs the address alone. The request is sent after the user has confirmed the question; any
// other answer leaves everything as it was.
void CDlgAerieStart::OnForgotPassword()
{
    if (m_mailAddress.isEmpty()) {
        AfxMessageBox(kMissingMail);
        return;
    }
    if (AfxMessageBox(kReminderQuestion, platform::ui::MB_YESNO) != platform::ui::IDYES)
        return;
    ServiceResult result;
    const QString mail = m_mailAddress;
    // The address is copied for the worker, while the result is shared and read after the wait
    // window has closed.
    CDlgWait wait([mail, &result](const std::atomic<bool>& stop) {
        PasswordReminderThread(mail, result, kPolls, kPollPause, &stop);
    }, this);
    wait.m_text = platform::ui::LoadString(kReminderWait);
    wait.DoModal();
    // After a cancel the code is ignored, so no message follows a run the user stopped. Success is
    // silent as well.
    if (!wait.Cancelled() && result.code != 0)
        AfxMessageBox(result.message);
}

// Sends the request, then asks for the user's status until it is 0, at most `tries` times with
// `pause` ms after each miss. If that never happens, the code stays as the request left it.
void PasswordReminderThread(const QString& mail, ServiceResult& result, int tries, int pause,
                            const std::atomic<bool>* stop)
{
    result.code = 0;
    ServiceClient(theApp().registryKey).SendPasswordReminder(mail, result);
    // A refusal, or a request that could not be sent at all, ends it at once.
    if (result.code > 0 || result.code == kNotSent)
        return;
    // Stop is looked at before each query as well as during the pause, so once it is set no new
    // query begins.
    for (int i = 0; i < tries && !PauseUnlessStopped(0, stop); ++i) {
        AccountInfo account;
        // Both parts are needed: a failed query must not count as an answer, whatever status the
        // fresh account object starts with.
        if (ServiceClient(theApp().registryKey).GetUserStatus(mail, account) && account.status == 0) {
            // Clears a negative code the request may have left, so that the dialog shows no
            // message.
            result.code = 0;
            return;
        }
        if (PauseUnlessStopped(pause, stop))
            return;
    }
}
