/*
 * Lists the data already on the service in HTML views and deletes or edits what the user ticks
 * there. The ticked ids arrive in the view's m_checkedItems, and delete and change both start from
 * that list, send a request through ServiceClient and then rebuild the page. In the member's
 * dialog the folder and access code must be settled before the page is built, because the page is
 * requested for that code. The item editor loads its fields on opening but does not store them:
 * CDlgDataEdit::OnChange sends them once the editor has closed with OK.
 */
#include "converter/app/DataDialogs.h"

#include "converter/app/AccountDialogs.h"
#include "converter/app/DialogHelpers.h"
#include "converter/app/FolderDialog.h"
#include "converter/app/HtmlCtrl.h"
#include "converter/app/ListPages.h"
#include "converter/app/QRCodeDialog.h"
#include "converter/app/ServiceValues.h"
#include "converter/service/QuilletApp.h"
#include "converter/service/ServiceClient.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"

namespace {

constexpr unsigned kDeleteDataTemplate = 134;
constexpr unsigned kCloseAreaTemplate = 161;
constexpr unsigned kOpenAreaTemplate = 162;
constexpr unsigned kItemEditTemplate = 145;
constexpr unsigned kListFrame = 1049;
constexpr unsigned kDataHeader = 1046;
constexpr unsigned kEditHeader = 1059;
constexpr unsigned kEditHeader2 = 1060;
constexpr unsigned kKeywordEdit = 1070;
constexpr unsigned kFolderNameShown = 1071;
constexpr unsigned kAccessCodeShown = 1092;
constexpr unsigned kEditItemsLeft = 1080;
constexpr unsigned kEditDaysLeft = 1081;
constexpr unsigned kDeleteButton = 1067;
constexpr unsigned kChangeButton = 1066;
constexpr unsigned kSearchButton = 1029;
constexpr unsigned kFolderChange = 1072;
constexpr unsigned kCodeCopy = 1073;
constexpr unsigned kCodeLinkCopy = 1074;
constexpr unsigned kCodeQR = 1075;
constexpr unsigned kItemRegistrant = 1076;
constexpr unsigned kItemDataName = 1078;
constexpr unsigned kItemMemo = 1079;
constexpr unsigned kItemUrl = 1084;
constexpr unsigned kItemPicture = 1052;
constexpr unsigned kRelogFailed = 123;
const QString kDeleteCaption = QStringLiteral("削除確認");

// Puts a new HTML view where the template has a static control. If the swap fails the view is
// deleted here and the result is null, so callers must test it before connecting signals or
// loading a page.
CHtmlCtrl* placeView(CDialog& dialog, unsigned id)
{
    auto* view = new CHtmlCtrl;
    if (!view->ReplaceStaticControl(id, &dialog)) {
        delete view;
        return nullptr;
    }
    view->m_bSwallowRightClick = true;
    view->Navigate2(QStringLiteral("about:blank"));
    return view;
}

// Nothing checked: said, and false; else the user's confirmation.
bool confirmDelete(QWidget* owner, const CHtmlCtrl* view)
{
    using namespace platform::ui;
    // A missing view counts as nothing checked. Callers rely on this: after a true result they use
    // m_view without testing it again.
    if (!view || view->m_checkedItems.isEmpty()) {
        ShowMessageBox(owner, QStringLiteral("削除するデータを選択してください。"), kDeleteCaption, MB_OK);
        return false;
    }
    return ShowMessageBox(owner, QStringLiteral("選択したデータをすべて削除します。\r\nよろしいですか？"),
                          kDeleteCaption, MB_OKCANCEL) == IDOK;
}

void deleteFailed(QWidget* owner, const QString& message)
{
    platform::ui::ShowMessageBox(owner, QStringLiteral("削除に失敗しました。\r\n\r\n[") + message + QLatin1Char(']'),
                                 kDeleteCaption, platform::ui::MB_OK);
}

}  // namespace

// The trailing "_" stays after the last id too, and an empty list gives an empty string.
QString JoinItemIds(const QStringList& ids)
{
    QString joined;
    for (const QString& id : ids)
        joined += id + QLatin1Char('_');
    return joined;
}

// --- the free area ---------------------------------------------------------------------------

dlgDeleteData::dlgDeleteData(QWidget* parent) : CDialog(kDeleteDataTemplate, parent) {}

bool dlgDeleteData::OnInitDialog()
{
    CDialog::OnInitDialog();
    PaintOnWhite(*this, kDataHeader);
    m_view = placeView(*this, kListFrame);
    // Without a view the dialog still opens, but with no list; OnOK then stops in confirmDelete.
    if (m_view) {
        connect(m_view, &CHtmlCtrl::notified, this, [this] { OnNotifyCommand(); });
        BuildFreeAreaListPage(m_view, m_templateFolder);
    }
    return true;
}

// One page can hold ticks of two kinds, and each kind needs its own request. The ids are therefore
// sorted into two strings first, and each request is sent only if its string is not empty.
void dlgDeleteData::OnOK()
{
    if (!confirmDelete(this, m_view))
        return;
    QString freeIds, memberIds;
    for (const QString& id : m_view->m_checkedItems) {
        // The four characters of "PRO-" are cut off before sending: ticks "7", "PRO-12" and
        // "PRO-15" give freeIds "7_" and memberIds "12_15_".
        if (id.contains(QLatin1String("PRO-")))
            memberIds += id.mid(4) + QLatin1Char('_');
        else
            freeIds += id + QLatin1Char('_');
    }
    const CQuilletApp& app = theApp();
    // Both start as true so that a request that was not needed counts as done; otherwise ticking
    // only one kind would report a failure for the other.
    bool freeDeleted = true, memberDeleted = true;
    QString freeMessage, memberMessage;
    {
        // The block ends the wait cursor's life before a failure message can open.
        WaitCursor wait;
        ServiceClient client(app.registryKey);
        if (!freeIds.isEmpty())
            freeDeleted = client.DeleteData(freeMessage, freeIds) != 0;
        if (!memberIds.isEmpty())
            memberDeleted =
                client.DeleteDataPro(app.account.userNo, QString(), memberMessage, memberIds, QStringLiteral("1")) != 0;
    }
    if (!memberDeleted)
        deleteFailed(this, memberMessage);
    // This also holds when only member items were ticked, so the list is reloaded then as well,
    // even after a failed member delete has been reported.
    if (freeDeleted)
        BuildFreeAreaListPage(m_view, m_templateFolder);
    else
        deleteFailed(this, freeMessage);
}

void dlgDeleteData::OnNotifyCommand()
{
    // m_view is used untested because the signal that leads here is connected only when the view
    // exists.
    RunNotifyLoop(this, m_view->m_strNotifyText);
}

// --- the member's areas ----------------------------------------------------------------------

CDlgDataEdit::CDlgDataEdit(int area, QWidget* parent)
    : CDialog(area == 2 ? kCloseAreaTemplate : kOpenAreaTemplate, parent),
      m_area(area == 2 ? 2 : 1),
      m_freeFlag(area == 2 ? QStringLiteral("0") : QStringLiteral("1"))
{
    MapCommand(kSearchButton, [this] { OnSearch(); });
    MapCommand(kDeleteButton, [this] { OnDelete(); });
    MapCommand(kChangeButton, [this] { OnChange(); });
    // An area other than 2 has already become 1 in the initializers. Folder and code commands
    // belong to the closed area alone, the same split DoDataExchange makes for the folder fields.
    // The handlers read m_accessCode when clicked, so they follow a later folder change.
    if (m_area == 2) {
        MapCommand(kFolderChange, [this] { OnSelectFolder(); });
        MapCommand(kCodeCopy, [this] { CopyAccessCode(this, m_accessCode, false); });
        MapCommand(kCodeLinkCopy, [this] { CopyAccessCode(this, m_accessCode, true); });
        MapCommand(kCodeQR, [this] {
            CDlgQRCode code(this);
            code.codeText = m_accessCode;
            code.urlText = MobileInformationPage();
            code.DoModal();
        });
    }
}

void CDlgDataEdit::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kKeywordEdit, m_keyword);
    if (m_area == 2) {
        DDX_Text(pDX, kFolderNameShown, m_folderName);
        DDX_Text(pDX, kAccessCodeShown, m_accessCode);
    }
    DDX_Text(pDX, kEditItemsLeft, m_itemsLeft);
    DDX_Text(pDX, kEditDaysLeft, m_daysLeft);
}

bool CDlgDataEdit::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_templateFolder = ListTemplateFolder();
    for (const unsigned id : {kEditHeader, kEditHeader2})
        PaintOnWhite(*this, id);
    // Has to precede rebuild, which asks for the page with the m_accessCode chosen here.
    RefreshFolderAndQuota();
    m_view = placeView(*this, kListFrame);
    if (m_view)
        connect(m_view, &CHtmlCtrl::checkChanged, this, [this] {
            // An edit works on a single item, so the button is live only with exactly one tick;
            // two ticks disable it again.
            if (QWidget* change = GetDlgItem(kChangeButton))
                change->setEnabled(m_view->m_checkedItems.size() == 1);
        });
    rebuild();
    return true;
}

// Starts from the stored access code and asks the service for its folder name. The final
// UpdateData(false) writes every exchanged member to the controls, the keyword included.
void CDlgDataEdit::RefreshFolderAndQuota()
{
    const CQuilletApp& app = theApp();
    m_accessCode = app.ReadAccessCode();
    m_folderName.clear();
    if (!m_accessCode.isEmpty() &&
        !ServiceClient(app.registryKey).GetFolderInfo(app.account.userNo, m_accessCode, m_folderName))
        m_folderName.clear();
    // Code and name are replaced as a pair. A stored code whose folder cannot be found, or has no
    // name, must not stay beside the account's own folder name.
    if (m_accessCode.isEmpty() || m_folderName.isEmpty()) {
        m_accessCode = app.account.accessCode;
        m_folderName = app.account.folderName;
    }
    m_itemsLeft = QStringLiteral("%1 件").arg(app.GetItemsLeft());
    m_daysLeft = QStringLiteral("%1 日").arg(app.GetDaysLeft());
    UpdateData(false);
}

void CDlgDataEdit::rebuild()
{
    if (m_view)
        BuildMemberAreaListPage(m_view, m_templateFolder, theApp().account.userNo, m_accessCode, m_keyword, m_freeFlag);
}

void CDlgDataEdit::OnOK()
{
    // Enter in the keyword field therefore searches, and the base class's closing of the dialog
    // does not happen.
    OnSearch();
}

void CDlgDataEdit::OnSearch()
{
    // The typed keyword reaches m_keyword only through this call; rebuild reads the member, not
    // the control.
    UpdateData(true);
    rebuild();
}

void CDlgDataEdit::OnDelete()
{
    if (!confirmDelete(this, m_view))
        return;
    // Not const, unlike in the other handlers: the sign-in below writes its result into
    // app.account.
    CQuilletApp& app = theApp();
    QString message;
    int deleted = 0;
    {
        WaitCursor wait;
        deleted = ServiceClient(app.registryKey)
                      .DeleteDataPro(app.account.userNo, m_accessCode, message, JoinItemIds(m_view->m_checkedItems),
                                     m_freeFlag);
        // A new sign-in brings the account's counts up to date.
        if (!app.Login(app.account.mail, app.account.password, app.account)) {
            AfxMessageBox(kRelogFailed);
            return;
        }
    }
    if (deleted)
        rebuild();
    else
        deleteFailed(this, message);
    // Needs the renewed account, since the items left are limitCount minus usedCount: with a limit
    // of 100, a used count going from 40 to 38 changes the display from 60 to 62.
    RefreshFolderAndQuota();
}

void CDlgDataEdit::OnChange()
{
    using namespace platform::ui;
    if (!m_view || m_view->m_checkedItems.isEmpty()) {
        ShowMessageBox(this, QStringLiteral("変更するデータを選択してください。"), QStringLiteral("変更確認"), MB_OK);
        return;
    }
    const CQuilletApp& app = theApp();
    // The open area uses the account's own code, because m_accessCode may hold the code of a
    // stored folder. The same code goes to the editor for loading and to SetItemPro for saving, so
    // both address the same item.
    const QString code = m_area == 1 ? app.account.accessCode : m_accessCode;
    CDlgItemEdit edit(m_view->m_checkedItems.first(), code, this);
    if (edit.DoModal() != IDOK)
        return;
    QString message;
    int status = 0;
    ServiceClient(app.registryKey)
        .SetItemPro(app.account.userNo, code, edit.m_itemId, edit.m_registrant, edit.m_dataName, edit.m_memo,
                    edit.m_webPageUrl, message, status);
    // A status of 0 is success. The service's message is shown either way, but the page is rebuilt
    // only after a success.
    if (status != 0) {
        AfxMessageBox(message);
        return;
    }
    AfxMessageBox(message, MB_ICONINFORMATION);
    rebuild();
}

void CDlgDataEdit::OnSelectFolder()
{
    CDlgSelectFolder folders(this);
    // Cancelling normally changes nothing. If a folder was deleted in that dialog, though, another
    // one may already have been stored as current, and m_bCurrentChanged says to take it over
    // despite the cancel.
    if (folders.DoModal() != platform::ui::IDOK && !folders.m_bCurrentChanged)
        return;
    m_folderName = folders.m_strFolderName;
    m_accessCode = folders.m_strAccessCode;
    UpdateData(false);
    UpdateData(true);
    rebuild();
}

// --- one item --------------------------------------------------------------------------------

CDlgItemEdit::CDlgItemEdit(const QString& itemId, const QString& accessCode, QWidget* parent)
    : CDialog(kItemEditTemplate, parent), m_itemId(itemId), m_accessCode(accessCode)
{
}

void CDlgItemEdit::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kItemRegistrant, m_registrant);
    DDX_Text(pDX, kItemDataName, m_dataName);
    DDX_Text(pDX, kItemMemo, m_memo);
    DDX_Text(pDX, kItemUrl, m_webPageUrl);
}

bool CDlgItemEdit::OnInitDialog()
{
    CDialog::OnInitDialog();
    NoInputMethod(GetDlgItem(kItemUrl));
    m_view = placeView(*this, kItemPicture);
    if (m_view) {
        // The view gets a fixed size instead of the static control's, so the three labels are
        // moved to 246 pixels from its left edge, 6 pixels clear of its 240 pixel width.
        m_view->resize(240, 185);
        for (const unsigned id : {1135u, 1136u, 1137u})
            if (QWidget* label = GetDlgItem(id))
                label->move(m_view->x() + 246, label->y());
    }
    const CQuilletApp& app = theApp();
    QString message;
    // Fills the members that DoDataExchange shows, so it must come before UpdateData(false).
    ServiceClient(app.registryKey)
        .GetItemPro(app.account.userNo, m_accessCode, m_itemId, m_registrant, m_dataName, m_memo, m_webPageUrl,
                    m_pictureAddress, message);
    if (m_view)
        m_view->Navigate2(m_pictureAddress);
    // Line ends are reduced to a single "\n" before the memo goes into its control.
    m_memo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    UpdateData(false);
    return true;
}

// Checks the registrant and the data name and closes; nothing is sent from here. On a rejected
// field the dialog stays open with the input intact. The second check runs only if the first
// passes, so message describes the first field that failed.
void CDlgItemEdit::OnOK()
{
    if (!UpdateData(true))
        return;
    QString message;
    if (!CheckItemField(ItemField::Registrant, m_registrant, message) ||
        !CheckItemField(ItemField::DataName, m_dataName, message)) {
        AfxMessageBox(message);
        return;
    }
    EndDialog(platform::ui::IDOK);
}
