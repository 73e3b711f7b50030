/*
 * Runs the dialog in which a user picks an M3D scene, names it and uploads it, or converts it on
 * this machine when m_localOut is set. A path that is typed, browsed or dropped ends in
 * OnM3DPathChanged, which refreshes the data name, the thumbnail and the send button. The members
 * and the controls are two copies of the same values: UpdateData(true) reads the controls,
 * UpdateData(false) writes them, and much of the order of calls below exists so that neither copy
 * overwrites newer text. OnSend checks the input, fills m_job and runs it. An applicationType of 2
 * gives another layout, needs no registrant and does not end the dialog after sending.
 */
#include "converter/app/QuilletDlg.h"

#include "converter/app/DataDialogs.h"
#include "converter/app/FolderDialog.h"
#include "converter/app/FreeAreaCheck.h"
#include "converter/app/DialogHelpers.h"
#include "converter/app/UploadTextNormaliser.h"
#include "converter/job/FileUtilities.h"
#include "converter/job/ProgressWindow.h"
#include "converter/service/HelpPages.h"
#include "converter/service/QuilletApp.h"
#include "core/util/ShellLauncher.h"
#include "platform/paths/DialogFolders.h"
#include "platform/text/AnsiLength.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

namespace {

constexpr unsigned kBrowseButton = 1001;
constexpr unsigned kSendButton = 1002;
constexpr unsigned kPathEdit = 1013;
constexpr unsigned kManageButton = 1029;
constexpr unsigned kRegistrantEdit = 1044;
constexpr unsigned kDataNameEdit = 1045;
constexpr unsigned kIntroText = 1046;
constexpr unsigned kNoteText = 1048;
constexpr unsigned kThumbnailFrame = 1052;
constexpr unsigned kViewPointNote = 1054;
constexpr unsigned kPreviewButton = 1110;
constexpr unsigned kSendPlace = 1111;
constexpr unsigned kRegistrantLabel = 1112;
constexpr unsigned kHelpButton = 1113;
constexpr unsigned kBackgroundFirst = 1117;
constexpr unsigned kDataNameLabel = 1057;
constexpr unsigned kAboutBox = 100;
constexpr unsigned kAboutMenuText = 101;
// Limit for the registrant and the data name, counted in code page bytes: 15 full-width characters
// of two bytes each.
constexpr int kFieldBytes = 30;

// Does nothing for a null control, so callers can pass the result of GetDlgItem unchecked.
void moveTo(QWidget* control, const QPoint& place)
{
    if (control)
        control->move(place);
}

}  // namespace

// An empty registry key or application name is replaced by a default here, so later code can use
// both members without testing them.
CQuilletDlg::CQuilletDlg(unsigned templateId, QWidget* owner, int localOut, const QString& registryKey,
                         const QString& applicationName, const QString& /*author*/,
                         const QString& iconFile)
    : CDialog(templateId, owner),
      m_localOut(localOut),
      m_registryKey(registryKey.isEmpty() ? QStringLiteral("Software\\Korvath\\Hearthwise PRO 7") : registryKey),
      m_applicationName(applicationName.isEmpty() ? QStringLiteral("3Dハースワイズ") : applicationName),
      m_dataFolder(QDir(QDir::tempPath()).filePath(QStringLiteral("quillet-XXXXXX")))
{
    if (!iconFile.isEmpty())
        m_icon = QIcon(iconFile);
    m_registrant = theApp().ReadNickname();
    setAcceptDrops(true);
    MapCommand(kBrowseButton, [this] { OnBrowse(); });
    MapCommand(kSendButton, [this] { OnSend(); });
    MapCommand(kPreviewButton, [this] { OnPreview(); });
    MapCommand(kHelpButton, [this] { OnHelpButton(); });
    // The folder is read at the click, not when the handler is mapped; OnInitDialog has set it by
    // then.
    MapCommand(kManageButton, [this] {
        dlgDeleteData list;
        list.m_templateFolder = m_installFolder;
        list.DoModal();
    });
    // OnM3DPathChanged works on m_strM3DPath, so the typed text has to be read into the member
    // first.
    MapNotify(kPathEdit, platform::ui::Notify::Change, [this] {
        UpdateData(true);
        OnM3DPathChanged();
    });
    MapNotify(kRegistrantEdit, platform::ui::Notify::Change, [this] { OnFieldChanged(kRegistrantEdit); });
    MapNotify(kDataNameEdit, platform::ui::Notify::Change, [this] { OnFieldChanged(kDataNameEdit); });
}

// Serves both directions, as pDX decides. The path edit is optional in the template. Each length
// check follows the transfer of its own field, so on saving it tests the text just read.
void CQuilletDlg::DoDataExchange(CDataExchange* pDX)
{
    if (GetDlgItem(kPathEdit))
        DDX_Text(pDX, kPathEdit, m_strM3DPath);
    DDX_Text(pDX, kRegistrantEdit, m_registrant);
    DDV_MaxBytes(pDX, m_registrant, true);
    DDX_Text(pDX, kDataNameEdit, m_dataName);
    DDV_MaxBytes(pDX, m_dataName, false);
    DDX_Radio(pDX, kBackgroundFirst, m_background);
}

// Tests only when controls are read into members; writing to the controls passes unchecked.
// Exactly 30 bytes are accepted, 31 bring up the message and fail the exchange.
void CQuilletDlg::DDV_MaxBytes(CDataExchange* pDX, const QString& text, bool registrant)
{
    if (!pDX->m_bSaveAndValidate || platform::text::ansiByteLength(text) <= kFieldBytes)
        return;
    AfxMessageBox(QStringLiteral("%1の文字列が長すぎます。\r\n全角15文字までで設定してください。")
                      .arg(registrant ? QStringLiteral("登録者") : QStringLiteral("データ名")),
                  platform::ui::MB_OK);
    pDX->Fail();
}

// Sets up the general state first, then fills the fields from a preset path and nickname, then
// rearranges the controls for applicationType 2, and last applies the local conversion texts,
// which must replace the intro text set near the top.
bool CQuilletDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CQuilletApp& app = theApp();
    const bool quickShare = app.applicationType == 2;
    if (!quickShare)
        setWindowIcon(m_icon);
    app.SetDialogCaption(this);
    SetDlgItemText(kIntroText,
                   QStringLiteral("%1で表示されているデータをスマートフォンで見られるようにします。\r\n\r\n").arg(m_applicationName) +
                       (quickShare ? QStringLiteral("「データ名」を入力したあと、「アップロード」をクリックします。")
                                   : QStringLiteral("検索で使用する「登録者」と「データ名」を入力したあと、「アップロード」をクリックします。")));
    SetDlgItemText(kNoteText, quickShare ? QStringLiteral("※サーバー上のデータ保存期間は２ヶ月です。")
                                         : QStringLiteral("※サーバー上のデータ保存期間は２週間です。"));
    for (const unsigned id : {kIntroText, kNoteText, kViewPointNote})
        PaintOnWhite(*this, id);
    // An About item on the dialog's context menu stands in for the window menu.
    if (const QString about = platform::ui::LoadString(kAboutMenuText); !about.isEmpty()) {
        // The ampersand marks a shortcut letter in the resource text and is dropped for the menu
        // item.
        auto* action = new QAction(QString(about).remove(QLatin1Char('&')), this);
        connect(action, &QAction::triggered, this, [this] { OnAbout(); });
        addAction(action);
        setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    m_installFolder = ListTemplateFolder();
    const QString data = m_dataFolder.path();
    QDir().mkpath(data + QStringLiteral("/300_iphonetemp"));
    m_job.SetWorkFolder(data);

    if (!m_strM3DPath.isEmpty() && QFileInfo::exists(m_strM3DPath)) {
        // The controls are read before the name is changed and written afterwards, so the write
        // does not put back older values for the other fields.
        UpdateData(true);
        const QString name = GetFileTitleText(m_strM3DPath, false);
        // 無題 means untitled and says nothing about the scene, so the data name is left as it was.
        if (name != QStringLiteral("無題"))
            m_dataName = name;
        NormaliseField(0);
        UpdateData(false);
        if (QFileInfo::exists(m_strM3DPath))
            ShowThumbnail();
    }
    // The nickname loaded in the constructor gets the same normalising and byte limit as typed
    // text.
    if (!m_registrant.isEmpty()) {
        UpdateData(true);
        NormaliseField(1);
        UpdateData(false);
    }
    if (quickShare) {
        QWidget* help = GetDlgItem(kHelpButton);
        QWidget* send = GetDlgItem(kSendButton);
        QWidget* place = GetDlgItem(kSendPlace);
        // Must run before the help button is moved further down, because the preview button takes
        // over its present position.
        if (QWidget* preview = GetDlgItem(kPreviewButton); preview && help) {
            preview->move(help->pos());
            preview->show();
        }
        if (send && place)
            send->setGeometry(place->geometry());
        if (QWidget* manage = GetDlgItem(kManageButton))
            manage->show();
        // Registrants are not asked for in this layout, so the data name and its label move into
        // the place of the registrant's controls, which are hidden.
        if (QWidget* label = GetDlgItem(kRegistrantLabel)) {
            moveTo(GetDlgItem(kDataNameLabel), label->pos());
            label->hide();
        }
        if (QWidget* registrant = GetDlgItem(kRegistrantEdit)) {
            moveTo(GetDlgItem(kDataNameEdit), registrant->pos());
            registrant->hide();
        }
        if (QWidget* cancel = GetDlgItem(platform::ui::IDCANCEL); cancel && help) {
            // Puts the help button left of the cancel button with a gap of 4: with cancel at x 300
            // and a help width of 75 it lands at 300 - 4 - 75 = 221.
            help->move(cancel->x() - 4 - help->width(), cancel->y());
            SetDlgItemText(platform::ui::IDCANCEL, QStringLiteral("閉じる(&C)"));
        }
    }
    UpdateSendButton();
    if (m_localOut) {
        if (QWidget* send = GetDlgItem(kSendButton))
            send->setEnabled(true);
        SetDlgItemText(kSendButton, QStringLiteral("変換する"));
        SetDlgItemText(kIntroText, QStringLiteral("3Dハースワイズの形式をCollada形式に変換します。"));
        // Hides what matters only for an upload, such as the names, the notes and the data list.
        // Controls absent from the template are passed over.
        for (const unsigned id : {kManageButton, kHelpButton, kNoteText, kViewPointNote, 1055u, 1056u,
                                  kRegistrantEdit, kDataNameLabel, kDataNameEdit})
            if (QWidget* control = GetDlgItem(id))
                control->hide();
        SetDlgItemText(1058, QStringLiteral("2.下のボタンを押すと、変換を開始します。"));
    }
    return true;
}

// Reads the controls itself, so members changed by code must be written out before the call or
// they are lost. The result tells whether the input is complete for an upload; in local mode the
// button is enabled even when that is false.
bool CQuilletDlg::UpdateSendButton()
{
    UpdateData(true);
    bool ok = !m_strM3DPath.isEmpty() && FileExists(m_strM3DPath);
    if (theApp().applicationType != 2 && m_registrant.isEmpty())
        ok = false;
    if (m_dataName.isEmpty())
        ok = false;
    if (QWidget* send = GetDlgItem(kSendButton))
        send->setEnabled(ok || m_localOut);
    return ok;
}

void CQuilletDlg::ShowThumbnail()
{
    DrawSceneThumbnail(GetDlgItemAs<QLabel>(kThumbnailFrame), m_strM3DPath, m_job.thumbnailPath);
}

// Expects m_strM3DPath to be current. While the path names no existing file, as during typing, the
// data name and thumbnail stay and only the button is updated. The new name is written to the
// controls before UpdateSendButton, which would otherwise read the old one back over it.
void CQuilletDlg::OnM3DPathChanged()
{
    if (QFileInfo::exists(m_strM3DPath)) {
        m_dataName = GetFileTitleText(m_strM3DPath, false);
        NormaliseField(0);
        ShowThumbnail();
        UpdateData(false);
    }
    UpdateSendButton();
}

void CQuilletDlg::OnBrowse()
{
    // Picks up what was typed in the other fields, since UpdateData(false) below rewrites them
    // all.
    UpdateData(true);
    const QString path = QFileDialog::getOpenFileName(this, QString(), platform::paths::DialogStartFolder(),
                                                      QStringLiteral("M3Dﾌｧｲﾙ(*.M3D *.m3d)"));
    if (path.isEmpty())
        return;
    platform::paths::RememberDialogChoice(path);
    m_strM3DPath = QDir::toNativeSeparators(path);
    UpdateData(false);
    OnM3DPathChanged();
}

// Only the first of several dropped files is used; an empty list changes nothing.
void CQuilletDlg::OnDropFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    UpdateData(true);
    m_strM3DPath = paths.first();
    UpdateData(false);
    OnM3DPathChanged();
}

// Qt delivers no drop unless the drag is accepted here. The test is broad, and dropEvent sorts out
// the local files.
void CQuilletDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CQuilletDlg::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    OnDropFiles(paths);
    event->acceptProposedAction();
}

// A nonzero argument selects the registrant, 0 the data name. Normalising can change the length,
// so the cut to 30 bytes comes after it.
void CQuilletDlg::NormaliseField(int registrant)
{
    QString& field = registrant ? m_registrant : m_dataName;
    NormaliseUploadText(field);
    if (platform::text::ansiByteLength(field) > kFieldBytes)
        field = TruncateToBytes(field, kFieldBytes);
}

QString CQuilletDlg::TruncateToBytes(const QString& text, int n)
{
    return platform::text::truncateToAnsiBytes(text, n);
}

void CQuilletDlg::OnFieldChanged(unsigned id)
{
    auto* edit = GetDlgItemAs<QLineEdit>(id);
    if (!edit)
        return;
    const int cursor = edit->cursorPosition();
    const QString before = edit->text();
    // Only this field is read: the other may hold what the user is still typing.
    QString& field = id == kRegistrantEdit ? m_registrant : m_dataName;
    field = before;
    NormaliseField(id == kRegistrantEdit ? 1 : 0);
    // Unchanged text is not set again, because setText moves the cursor to the end. After a change
    // the cursor shifts by the difference in length and is kept within the text: at 5, with 8
    // characters reduced to 7, it goes to 5 + 7 - 8 = 4.
    if (field != before) {
        edit->setText(field);
        edit->setCursorPosition(qBound(0, cursor + int(field.size() - before.size()), int(field.size())));
    }
    UpdateSendButton();
}

// Each failed check leaves the dialog open with nothing started. Local conversion skips
// CheckUpload but still needs an existing file with the right extension.
void CQuilletDlg::OnSend()
{
    if (!UpdateData(true))
        return;
    if (!m_localOut && !CheckUpload())
        return;
    const QString m3dFileMessage = QStringLiteral("M3Dファイルを指定してください。");
    if (m_strM3DPath.isEmpty()) {
        AfxMessageBox(m3dFileMessage, platform::ui::MB_OK);
        return;
    }
    if (!QFileInfo::exists(m_strM3DPath)) {
        AfxMessageBox(QStringLiteral("指定したファイルは存在しません。"), platform::ui::MB_OK);
        return;
    }
    // The last four characters must be .m3d in any case: plan.M3D passes, while plan.m3 yields
    // "n.m3" and is refused.
    if (!m_strM3DPath.right(4).startsWith(QLatin1Char('.')) ||
        m_strM3DPath.right(4).compare(QStringLiteral(".m3d"), Qt::CaseInsensitive) != 0) {
        AfxMessageBox(m3dFileMessage, platform::ui::MB_OK);
        return;
    }
    const CQuilletApp& app = theApp();
    m_job.area = 0;
    m_job.m3dPath = m_strM3DPath;
    m_job.SetWorkFolder(m_dataFolder.path());
    m_job.title = app.title;
    m_job.localOutput = m_localOut;
    m_job.registrant = m_registrant;
    m_job.dataName = m_dataName;
    m_job.background = m_background;
    // m_job outlives a run, and with applicationType 2 the user can send again, so these values
    // are emptied lest those of an earlier upload be taken for the new one's. The access code is
    // read again after the run.
    m_job.userNumber.clear();
    m_job.accessCode.clear();
    m_job.memo.clear();
    m_job.webPageUrl.clear();
    ProgressWindow::RunUploadJob(this, app.title, m_job);
    if (app.applicationType != 2)
        EndDialog(platform::ui::IDOK);
    else
        RunNotifyLoop(nullptr, m_job.accessCode);
}

bool CQuilletDlg::CheckUpload()
{
    UpdateData(true);
    if (CheckFreeAreaUpload(this, m_registryKey, m_registrant, m_dataName))
        return true;
    // On refusal the members are written back, so the fields show what they hold after the check.
    UpdateData(false);
    return false;
}

void CQuilletDlg::OnPreview()
{
    // The previewer lies in the folder above the program's own.
    const QString program = QDir::cleanPath(GetModuleDirectory() + QStringLiteral("/../preview/RiDeradev"));
    // The previewer receives the preview argument and this window's handle as a decimal number. A
    // missing program and a failed start lead to the same message.
    if (QFileInfo(program).isExecutable() &&
        ShellLauncher::StartProgram(program, {theApp().previewArgument, QString::number(qint64(winId()))}))
        return;
    AfxMessageBox(QStringLiteral("動作プレビューのプログラムがインストールされていません。\r\n") +
                      QDir::toNativeSeparators(program),
                  platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
}

void CQuilletDlg::OnHelpButton()
{
    ShowHelpPage(theApp().applicationType == 2 ? -1 : 0);
}

void CQuilletDlg::OnAbout()
{
    CDialog about(kAboutBox, this);
    about.DoModal();
}

void CQuilletDlg::OnCancel()
{
    // The thumbnail goes when the dialog is cancelled. If there is no such file, remove merely
    // returns false and closing continues.
    QFile::remove(m_job.thumbnailPath);
    CDialog::OnCancel();
}
