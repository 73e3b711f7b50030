/*
 * Manages the member's folders and passes access codes on by clipboard, QR code or mail text. The
 * tree's rows are the working data: column 0 holds the folder name and column 1 its access code,
 * and the handlers read both from the selected row. The name input dialog talks to the service
 * itself, so the list changes its rows only after that dialog has returned OK. The folder made
 * current is written through WriteAccessCode and left in m_strFolderName and m_strAccessCode for
 * the caller. RunNotifyLoop stands apart from the list and works with just the code it is given.
 */
#include "converter/app/FolderDialog.h"

#include "converter/app/AccountDialogs.h"
#include "converter/app/DialogHelpers.h"
#include "converter/app/QRCodeDialog.h"
#include "converter/app/ServiceValues.h"
#include "converter/service/CXMLReader.h"
#include "converter/service/QuilletApp.h"
#include "converter/service/ServiceClient.h"
#include "platform/text/CodePage.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

constexpr unsigned kSelectFolderTemplate = 139;
constexpr unsigned kFolderNameTemplate = 140;
constexpr unsigned kAccessCodeTemplate = 141;
constexpr unsigned kSelectNotifyTemplate = 156;
constexpr unsigned kFolderList = 1087;
constexpr unsigned kNewFolderButton = 1089;
constexpr unsigned kRenameButton = 1053;
constexpr unsigned kDeleteFolderButton = 1067;
constexpr unsigned kQRButton = 1075;
constexpr unsigned kCopyCodeButton = 1070;
constexpr unsigned kLinkCopyButton = 1071;
constexpr unsigned kFolderHelp = 1029;
constexpr unsigned kFolderNameEdit = 1091;
constexpr unsigned kCodeFolderName = 1077;
constexpr unsigned kCodeEdit = 1092;
constexpr unsigned kCodeHeader = 1059;
constexpr unsigned kNotifyFirst = 1042;
constexpr unsigned kNoSelection = 141;
constexpr unsigned kMyFolder = 142;
constexpr unsigned kNameColumnText = 104;
constexpr unsigned kCodeColumnText = 105;
constexpr unsigned kNewFolderCaption = 106;
constexpr unsigned kRenameCaption = 107;
constexpr unsigned kViewingMail = 147;

}  // namespace

// Either the bare code or a link made of scheme, "://" and code is copied: code "abc" becomes the
// viewer's scheme followed by "://abc". Without a clipboard nothing is copied and no message
// claims otherwise.
void CopyAccessCode(QWidget* owner, const QString& accessCode, bool asViewerLink)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    if (asViewerLink) {
        clipboard->setText(ViewerLinkScheme() + QStringLiteral("://") + accessCode);
        platform::ui::ShowMessageBox(
            owner,
            QStringLiteral("選択しているフォルダのアクセスコードを\nURL Scheme形式でコピーしました。\n\n"
                           "「エアリービューア」を利用できる\n相手先のメールに貼り付けて送信してください"),
            QStringLiteral("特殊コピー"), platform::ui::MB_ICONINFORMATION);
        return;
    }
    clipboard->setText(accessCode);
    platform::ui::ShowMessageBox(owner, QStringLiteral("選択しているフォルダのアクセスコードを\nコピーしました。"),
                                 QStringLiteral("アクセスコードをコピー"), platform::ui::MB_ICONINFORMATION);
}

CDlgSelectFolder::CDlgSelectFolder(QWidget* parent) : CDialog(kSelectFolderTemplate, parent)
{
    MapCommand(kNewFolderButton, [this] { OnNewFolder(); });
    MapCommand(kRenameButton, [this] { OnRenameFolder(); });
    MapCommand(kDeleteFolderButton, [this] { OnDeleteFolder(); });
    MapCommand(kCopyCodeButton, [this] { OnCopyAccessCode(false); });
    MapCommand(kLinkCopyButton, [this] { OnCopyAccessCode(true); });
    MapCommand(kQRButton, [this] { OnQRCode(); });
    MapCommand(kFolderHelp, [] { ShowHelpPage(6); });
    // A double click takes the same path as the OK button, so the folder is stored as current in
    // both cases.
    MapNotify(kFolderList, platform::ui::Notify::DoubleClicked, [this] { OnOK(); });
}

QTreeWidget* CDlgSelectFolder::List() const
{
    return GetDlgItemAs<QTreeWidget>(kFolderList);
}

bool CDlgSelectFolder::OnInitDialog()
{
    CDialog::OnInitDialog();
    QTreeWidget* list = List();
    // The result is true even without a list or a readable reply; the dialog then opens with no
    // folders, and a new one can still be added if the list exists.
    if (!list)
        return true;
    list->setColumnCount(2);
    list->setHeaderLabels({platform::ui::LoadString(kNameColumnText), platform::ui::LoadString(kCodeColumnText)});
    list->header()->resizeSection(0, 200);
    list->header()->resizeSection(1, 120);
    list->setAllColumnsShowFocus(true);
    // Cleared on each opening so that a deletion from an earlier run is not reported to the caller
    // again.
    m_bCurrentChanged = 0;
    const CQuilletApp& app = theApp();
    QString reply, message;
    ServiceClient(app.registryKey).ListFolders(app.account.userNo, reply, message);
    CXMLReader reader;
    // The call's own result is not looked at: a reply that cannot be read as XML ends the filling
    // here.
    if (!reader.ReadXML(platform::text::toAnsi(reply)))
        return true;
    const QDomElement root = reader.GetDocument().documentElement();
    for (QDomElement entry = root.firstChildElement(); !entry.isNull(); entry = entry.nextSiblingElement()) {
        if (entry.tagName() != QLatin1String("entry"))
            continue;
        // Declared inside the loop, so an entry lacking one of the two elements gets an empty text
        // and not the previous folder's value.
        QString name, code;
        for (QDomElement value = entry.firstChildElement(); !value.isNull(); value = value.nextSiblingElement()) {
            if (value.tagName() == QLatin1String("folder_name"))
                name = value.text();
            else if (value.tagName() == QLatin1String("access_code"))
                code = value.text();
        }
        AddFolderRow(-1, name, code);
    }
    return true;
}

// A new row is created with the list as its parent, which appends it and makes the list its owner.
// An index past the end finds no row and gives -1.
int CDlgSelectFolder::AddFolderRow(int index, const QString& name, const QString& accessCode)
{
    QTreeWidget* list = List();
    QTreeWidgetItem* row = index < 0 ? new QTreeWidgetItem(list) : list->topLevelItem(index);
    if (!row)
        return -1;
    row->setText(0, name);
    row->setText(1, accessCode);
    return list->indexOfTopLevelItem(row);
}

// A result of 0 or more also proves that the list exists, which is why the callers go on to use
// List() without a test.
int CDlgSelectFolder::SelectedRow() const
{
    const QTreeWidget* list = List();
    const QList<QTreeWidgetItem*> selected = list ? list->selectedItems() : QList<QTreeWidgetItem*>();
    if (selected.isEmpty()) {
        AfxMessageBox(kNoSelection);
        return -1;
    }
    return list->indexOfTopLevelItem(selected.first());
}

void CDlgSelectFolder::SelectRow(int row)
{
    // A row that does not exist, such as the -1 of a failed AddFolderRow or row 0 of an emptied
    // list, is ignored.
    if (QTreeWidgetItem* item = List()->topLevelItem(row)) {
        List()->setCurrentItem(item);
        item->setSelected(true);
    }
}

// Makes the selected folder current: its pair goes to the members for the caller and its code to
// the settings. With no selection the dialog stays open.
void CDlgSelectFolder::OnOK()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const QTreeWidgetItem* item = List()->topLevelItem(row);
    m_strFolderName = item->text(0);
    m_strAccessCode = item->text(1);
    theApp().WriteAccessCode(m_strAccessCode);
    // IDOK itself tells the caller to take the folder, so the flag for a change that survives a
    // cancel is taken back.
    m_bCurrentChanged = 0;
    EndDialog(platform::ui::IDOK);
}

void CDlgSelectFolder::OnNewFolder()
{
    CDlgFolderName input(CDlgFolderName::NewFolder, this);
    if (input.DoModal() != platform::ui::IDOK)
        return;
    // After IDOK the service has created the folder and m_accessCode holds its new code, so the
    // row can be added and the code shown without reloading the list.
    SelectRow(AddFolderRow(-1, input.m_folderName, input.m_accessCode));
    CDlgAccessCode(input.m_folderName, input.m_accessCode, this).DoModal();
}

void CDlgSelectFolder::OnRenameFolder()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    CDlgFolderName input(CDlgFolderName::Rename, this);
    input.m_folderName = List()->topLevelItem(row)->text(0);
    // The code has to be set before DoModal, because the rename request identifies the folder by
    // it; it has no field in that dialog.
    input.m_accessCode = List()->topLevelItem(row)->text(1);
    if (input.DoModal() != platform::ui::IDOK)
        return;
    SelectRow(AddFolderRow(row, input.m_folderName, input.m_accessCode));
}

// Deletes the selected folder after a confirmation. Since the deleted folder may have been the
// current one, the row selected afterwards is stored as current at once, without waiting for OK.
void CDlgSelectFolder::OnDeleteFolder()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const CQuilletApp& app = theApp();
    const QString name = List()->topLevelItem(row)->text(0);
    const QString code = List()->topLevelItem(row)->text(1);
    // The account's own folder cannot be deleted; CDlgDataEdit falls back on it when a stored code
    // no longer leads to a folder.
    if (code == app.account.accessCode) {
        AfxMessageBox(kMyFolder);
        return;
    }
    if (AfxMessageBox(QStringLiteral("フォルダ[%1]を削除します。\r\nよろしいですか？").arg(name),
                      platform::ui::MB_OKCANCEL) != platform::ui::IDOK)
        return;
    QString message;
    ServiceClient(app.registryKey).DeleteFolder(app.account.userNo, code, name, message);
    // An empty message is the sign of success here.
    if (!message.isEmpty()) {
        AfxMessageBox(message);
    } else {
        // takeTopLevelItem hands the row's ownership to the caller, so it has to be deleted here.
        delete List()->takeTopLevelItem(row);
        // The selection moves to the row above: deleting row 3 selects row 2. Deleting row 0
        // selects the new row 0, the one that was below it.
        SelectRow(qMax(0, row - 1));
    }
    const QList<QTreeWidgetItem*> selected = List()->selectedItems();
    if (selected.isEmpty())
        return;
    // Lets CDlgDataEdit::OnSelectFolder take over the pair even if the user then cancels this
    // dialog.
    m_bCurrentChanged = 1;
    m_strFolderName = selected.first()->text(0);
    m_strAccessCode = selected.first()->text(1);
    app.WriteAccessCode(m_strAccessCode);
}

void CDlgSelectFolder::OnCopyAccessCode(bool asViewerLink)
{
    const int row = SelectedRow();
    if (row >= 0)
        CopyAccessCode(this, List()->topLevelItem(row)->text(1), asViewerLink);
}

CDlgSelectNotify::CDlgSelectNotify(QWidget* parent) : CDialog(kSelectNotifyTemplate, parent) {}

bool CDlgSelectNotify::OnInitDialog()
{
    CDialog::OnInitDialog();
    theApp().SetDialogCaption(this);
    return true;
}

void CDlgSelectNotify::DoDataExchange(CDataExchange* pDX)
{
    // The radio group is exchanged as an index counted from its first button, which is the number
    // RunNotifyLoop compares.
    DDX_Radio(pDX, kNotifyFirst, m_nNotifyMethod);
}

CDlgFolderName::CDlgFolderName(Mode mode, QWidget* parent) : CDialog(kFolderNameTemplate, parent), m_mode(mode) {}

bool CDlgFolderName::OnInitDialog()
{
    CDialog::OnInitDialog();
    setWindowTitle(platform::ui::LoadString(m_mode == Rename ? kRenameCaption : kNewFolderCaption));
    return true;
}

void CDlgFolderName::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kFolderNameEdit, m_folderName);
}

// The request is made while the dialog is still open, so IDOK means the service has accepted the
// name. After a rejected name or a service message the dialog stays and the user can correct the
// input.
void CDlgFolderName::OnOK()
{
    if (!UpdateData(true))
        return;
    QString message;
    if (!CheckItemField(ItemField::FolderName, m_folderName, message)) {
        AfxMessageBox(message);
        return;
    }
    const CQuilletApp& app = theApp();
    ServiceClient client(app.registryKey);
    // Rename passes m_accessCode in to say which folder is meant; creation gets the new folder's
    // code back in the same member.
    if (m_mode == Rename)
        client.RenameFolder(app.account.userNo, m_accessCode, m_folderName, message);
    else
        client.CreateFolder(app.account.userNo, m_folderName, m_accessCode, message);
    if (!message.isEmpty()) {
        AfxMessageBox(message);
        return;
    }
    EndDialog(platform::ui::IDOK);
}

CDlgAccessCode::CDlgAccessCode(const QString& folderName, const QString& accessCode, QWidget* parent)
    : CDialog(kAccessCodeTemplate, parent), m_folderName(folderName), m_accessCode(accessCode)
{
}

bool CDlgAccessCode::OnInitDialog()
{
    CDialog::OnInitDialog();
    PaintOnWhite(*this, kCodeHeader);
    return true;
}

void CDlgAccessCode::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCodeFolderName, m_folderName);
    DDX_Text(pDX, kCodeEdit, m_accessCode);
}

void CDlgSelectFolder::OnQRCode()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    CDlgQRCode code(this);
    code.codeText = List()->topLevelItem(row)->text(1);
    code.urlText = MobileInformationPage();
    code.DoModal();
}

// Each round builds its dialogs anew, so the choice is kept in method outside the loop. Cancelling
// any of them ends the loop; OK in the QR or mail dialog returns to the choice.
void RunNotifyLoop(QWidget* owner, const QString& accessCode)
{
    int method = 0;
    for (;;) {
        CDlgSelectNotify choice(owner);
        choice.m_nNotifyMethod = method;
        if (choice.DoModal() != platform::ui::IDOK)
            return;
        method = choice.m_nNotifyMethod;
        int result = 0;
        if (method == 1) {
            // The store address, the link scheme and the code fill the text's numbered
            // placeholders in this order, so a changed text resource has to keep their numbering.
            CDlgMailCopy mail(platform::ui::LoadString(kViewingMail)
                                  .arg(ViewerStoreAddress(), ViewerLinkScheme(), accessCode),
                              owner);
            result = mail.DoModal();
        } else {
            CDlgQRCode code(owner);
            // Only the code is set here, whereas OnQRCode also gives the dialog the information
            // page's address.
            code.codeText = accessCode;
            result = code.DoModal();
        }
        if (result != platform::ui::IDOK)
            return;
    }
}
