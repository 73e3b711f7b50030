/*
 * Gathers the texts for one scene, checks them and starts the job that converts and sends it.
 * RunUploadDialog has to set the scene and folder before DoModal, because OnInitDialog takes the
 * data name and the thumbnail from the scene path. OnOK copies the controls into the members, runs
 * the check for the area and fills m_job only when that check returns 0. m_area decides which
 * controls show, which check runs and which texts are sent. The job works in m_workFolder, which
 * QTemporaryDir removes together with the dialog.
 */
#include "converter/app/UploadDialog.h"

#include "converter/app/FolderDialog.h"
#include "converter/app/FreeAreaCheck.h"
#include "converter/app/DialogHelpers.h"
#include "converter/job/FileUtilities.h"
#include "converter/job/ProgressWindow.h"
#include "converter/service/HelpPages.h"
#include "converter/service/QuilletApp.h"
#include "converter/service/ServiceClient.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QDir>
#include <QLabel>

namespace {

constexpr unsigned kUploadTemplate = 138;
constexpr unsigned kFolderButton = 1072;
constexpr unsigned kRegistrantField = 1076;
constexpr unsigned kFolderNameText = 1077;
constexpr unsigned kDataNameField = 1078;
constexpr unsigned kMemoField = 1079;
constexpr unsigned kItemsLeftText = 1080;
constexpr unsigned kPeriodLeftText = 1081;
constexpr unsigned kMemoNote = 1082;
constexpr unsigned kUrlField = 1084;
constexpr unsigned kUrlNote = 1085;
constexpr unsigned kUploadHelp = 1029;
constexpr unsigned kUploadThumbnail = 1052;
constexpr unsigned kFolderLabel = 1129;
constexpr unsigned kBackgroundRadio = 1119;
constexpr unsigned kLoginFailed = 123;
constexpr int kFreeAreaDays = 14;

void showControls(CDialog& dialog, std::initializer_list<unsigned> ids, bool show)
{
    // An id without a control in the template is passed over, so one list can serve differing
    // templates.
    for (const unsigned id : ids)
        if (QWidget* control = dialog.GetDlgItem(id))
            control->setVisible(show);
}

}  // namespace

CDlgAerieUpload::CDlgAerieUpload(QWidget* parent, int area)
    : CDialog(kUploadTemplate, parent),
      m_area(area < 0 || area > 2 ? 0 : area),
      m_workFolder(QDir(QDir::tempPath()).filePath(QStringLiteral("quillet-XXXXXX")))
{
    const CQuilletApp& app = theApp();
    m_registrant = app.ReadNickname();
    if (m_area == 0) {
        ServiceList list;
        QString message;
        // A list that cannot be fetched counts as 0 stored items, so the full allowance is shown.
        // With an allowance of 10 and 3 ids in the list the text is "7 件".
        const qsizetype stored = ServiceClient(app.registryKey).GetDataList(message, list) ? qsizetype(list.ids.size()) : 0;
        m_itemsLeft = QStringLiteral("%1 件").arg(app.ReadFreeAreaAllowance() - stored);
        m_periodLeft = QStringLiteral("登録日から %1 日").arg(kFreeAreaDays);
    } else {
        m_itemsLeft = QStringLiteral("%1 件").arg(app.GetItemsLeft());
        m_periodLeft = QStringLiteral("%1 日").arg(app.GetDaysLeft());
    }
    MapCommand(kFolderButton, [this] { OnSelectFolder(); });
    MapCommand(kUploadHelp, [] { ShowHelpPage(2); });
}

void CDlgAerieUpload::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kFolderNameText, m_strFolderName);
    DDX_Text(pDX, kRegistrantField, m_registrant);
    DDX_Text(pDX, kDataNameField, m_dataName);
    DDX_Text(pDX, kMemoField, m_memo);
    DDX_Text(pDX, kItemsLeftText, m_itemsLeft);
    DDX_Text(pDX, kPeriodLeftText, m_periodLeft);
    DDX_Text(pDX, kUrlField, m_webPageUrl);
    // The radio buttons are exchanged as an index counted from this first button of the group, so
    // m_background 0 is the first choice.
    DDX_Radio(pDX, kBackgroundRadio, m_background);
}

bool CDlgAerieUpload::OnInitDialog()
{
    const QString work = m_workFolder.path();
    QDir().mkpath(work + QStringLiteral("/300_iphonetemp"));
    m_job.SetWorkFolder(work);
    // Set before the base class call and the final UpdateData(false), which bring it to the field.
    // A missing scene leaves the name empty and the thumbnail undrawn.
    if (!m_strM3DPath.isEmpty() && FileExists(m_strM3DPath))
        m_dataName = GetFileTitleText(m_strM3DPath, false);
    CDialog::OnInitDialog();
    if (!m_strM3DPath.isEmpty() && FileExists(m_strM3DPath))
        ShowThumbnail();
    for (const unsigned id : {1059u, 1060u, 1068u})
        PaintOnWhite(*this, id);
    // Japanese input in the texts, none in the address.
    if (QWidget* url = GetDlgItem(kUrlField)) {
        url->setAttribute(Qt::WA_InputMethodEnabled, false);
        url->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    }
    // The constructor keeps m_area within 0 to 2, so the default branch is the closed area, the
    // one case where the folder can be chosen.
    switch (m_area) {
    case 0:
        setWindowTitle(QStringLiteral("オープンエリアに登録する（無料で使う）"));
        showControls(*this, {kFolderLabel, kFolderNameText, kFolderButton}, false);
        showControls(*this, {kMemoNote, kUrlNote}, true);
        m_memo.clear();
        m_webPageUrl.clear();
        break;
    case 1:
        setWindowTitle(QStringLiteral("オープンエリアに登録する"));
        showControls(*this, {kFolderLabel, kFolderNameText, kFolderButton, kMemoNote, kUrlNote}, false);
        break;
    default:
        setWindowTitle(QStringLiteral("クローズドエリアに登録する"));
        showControls(*this, {kFolderLabel, kFolderNameText, kFolderButton}, true);
        showControls(*this, {kMemoNote, kUrlNote}, false);
        break;
    }
    // The free area takes neither memo nor address: both fields are locked here, and OnOK sends
    // empty strings for them.
    for (const unsigned id : {kMemoField, kUrlField})
        if (QWidget* edit = GetDlgItem(id))
            edit->setEnabled(m_area != 0);
    // Has to follow the switch, so that the texts cleared for the free area are cleared on screen
    // too.
    UpdateData(false);
    return true;
}

void CDlgAerieUpload::ShowThumbnail()
{
    DrawSceneThumbnail(GetDlgItemAs<QLabel>(kUploadThumbnail), m_strM3DPath, m_job.thumbnailPath);
}

void CDlgAerieUpload::OnSelectFolder()
{
    CDlgSelectFolder folders(this);
    // A folder changed inside the folder dialog is taken over even when that dialog is cancelled.
    // Name and access code are replaced together, since the name is what the user sees and the
    // code is what the job sends.
    if (folders.DoModal() == platform::ui::IDOK || folders.m_bCurrentChanged) {
        m_strFolderName = folders.m_strFolderName;
        m_strAccessCode = folders.m_strAccessCode;
        SetDlgItemText(kFolderNameText, m_strFolderName);
    }
}

int CDlgAerieUpload::CheckMemberUpload()
{
    QString message;
    // Works on the members, so OnOK must have called UpdateData(true) first. The first text that
    // fails ends the check with its own message.
    for (const auto& [field, text] : {std::pair{ItemField::Registrant, &m_registrant},
                                      std::pair{ItemField::DataName, &m_dataName}, std::pair{ItemField::Memo, &m_memo},
                                      std::pair{ItemField::WebPageUrl, &m_webPageUrl}})
        if (!CheckItemField(field, *text, message)) {
            AfxMessageBox(message);
            return -1;
        }
    CQuilletApp& app = theApp();
    // Signs in again with the stored credentials before the service is asked. The access code and
    // user number are read from app.account after this point.
    if (!app.Login(app.account.mail, app.account.password, app.account)) {
        AfxMessageBox(kLoginFailed);
        return -1;
    }
    ServiceResult result;
    ServiceClient(app.registryKey)
        .UploadCheckPro(m_area == 1 ? app.account.accessCode : m_strAccessCode, m_registrant, m_dataName, result,
                        m_area == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    // Code 1 is a question to the user: Yes goes on with 0, No stays with -1. Code 0 goes on
    // without asking, and any other code shows the service's message and stays.
    if (result.code == 1)
        return platform::ui::ShowMessageBox(this, result.message, QStringLiteral("エアリーサーバーへの登録"),
                                            platform::ui::MB_YESNO) == platform::ui::IDYES
                   ? 0
                   : -1;
    if (result.code != 0) {
        AfxMessageBox(result.message);
        return -1;
    }
    return 0;
}

int CDlgAerieUpload::CheckFreeUpload()
{
    QString message;
    for (const auto& [field, text] :
         {std::pair{ItemField::Registrant, &m_registrant}, std::pair{ItemField::DataName, &m_dataName}})
        if (!CheckItemField(field, *text, message)) {
            AfxMessageBox(message);
            return -1;
        }
    if (CheckFreeAreaUpload(this, theApp().registryKey, m_registrant, m_dataName))
        return 0;
    UpdateData(false);
    return -1;
}

void CDlgAerieUpload::OnOK()
{
    if (!UpdateData(true))
        return;
    // A refusal leaves the dialog open with the texts as they are, and m_job is not filled.
    if ((m_area == 0 ? CheckFreeUpload() : CheckMemberUpload()) != 0)
        return;
    const CQuilletApp& app = theApp();
    m_job.area = m_area;
    m_job.m3dPath = m_strM3DPath;
    m_job.SetWorkFolder(m_workFolder.path());
    m_job.title = app.title;
    m_job.localOutput = 0;
    // The member's identity is left out for the free area, even if an account is signed in. For
    // area 1 the access code comes from the account, for area 2 from the folder.
    m_job.userNumber = m_area == 0 ? QString() : app.account.userNo;
    m_job.accessCode = m_area == 0 ? QString() : m_area == 1 ? app.account.accessCode : m_strAccessCode;
    m_job.registrant = m_registrant;
    m_job.dataName = m_dataName;
    m_job.memo = m_area == 0 ? QString() : m_memo;
    m_job.webPageUrl = m_area == 0 ? QString() : m_webPageUrl;
    m_job.background = m_background;
    ProgressWindow::RunUploadJob(this, app.title, m_job);
    // IDOK tells the caller that the job was started from here. It does not tell whether the
    // upload succeeded, as the outcome is shown by the progress window.
    EndDialog(platform::ui::IDOK);
}

int RunUploadDialog(QWidget* parent, int area, const QString& scene, const QString& folderName,
                    const QString& accessCode)
{
    CDlgAerieUpload upload(parent, area);
    upload.m_strM3DPath = scene;
    upload.m_strFolderName = folderName;
    upload.m_strAccessCode = accessCode;
    return upload.DoModal();
}
