/*
 * Lets the user name the cabinet, choose between the favourites and a folder of their own, and
 * save it as a part. Control values move to and from the members through UpdateData, and
 * m_destination is 0 for the favourites and 1 for the folder. OnWizardFinish does the work in a
 * fixed order: check the name and the favourites folder, ask for the path, save, announce the
 * part, then ask how to go on. It returns false to keep the sheet open, and true just when the
 * user chooses to end the wizard.
 */
#include "Wizerd/Carvelle/FinishPage.h"

#include "Wizerd/Carvelle/CabinetConfig.h"
#include "Wizerd/Carvelle/CarvelleApp.h"
#include "Wizerd/Carvelle/PartSave.h"
#include "Wizerd/Carvelle/WizardAnswer.h"
#include "Wizerd/Carvelle/WizardEndDialog.h"
#include "platform/paths/DialogFolders.h"
#include "platform/ui/WizardMessage.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Strings.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

namespace carvelle {

namespace {
constexpr unsigned kFinishTemplate = 133;
constexpr unsigned kFolderEdit = 1070;
constexpr unsigned kProductNameEdit = 1118;
constexpr unsigned kFavoritesRadio = 1023;
constexpr unsigned kFolderRadio = 1026;
constexpr unsigned kBrowseButton = 1020;
constexpr unsigned kBackAndFinish = platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_FINISH;
constexpr unsigned kSaveFailedText = 134;
constexpr unsigned kNoFavoritesText = 135;
constexpr unsigned kNoProductNameText = 136;
constexpr unsigned kProductNameCharactersText = 137;
constexpr unsigned kProductNameDotText = 138;
constexpr unsigned kColorViewControl = 1001;
constexpr int kColorPageIndex = 1;

// Shared by all pages of this class. While it holds a function, that function answers in place of
// the file dialog; setting an empty one brings the dialog back.
CFinishPage::SaveDialog g_saveDialog;

QString askSavePath(QWidget *owner, const QString &proposed)
{
    if (g_saveDialog)
        return g_saveDialog(owner, proposed);
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("m3d"));
    dialog.setNameFilter(QStringLiteral(u"M3Dﾌｧｲﾙ(*.m3d)"));
    const QFileInfo name(proposed);
    // A proposed path that is not absolute gives no start folder, and DialogStartFolder is then
    // asked with an empty text.
    dialog.setDirectory(platform::paths::DialogStartFolder(name.isAbsolute() ? name.absolutePath() : QString()));
    dialog.selectFile(name.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // Reached after an accepted dialog with a file in it, so a cancelled one does not change the
    // remembered choice.
    platform::paths::RememberDialogChoice(dialog.selectedFiles().first());
    return dialog.selectedFiles().first();
}

// The parts layer's favourites folder of the data folder, its names found without regard to case.
QString favoritesFolder()
{
    const CCarvelleApp *app = CarvelleApp();
    return platform::paths::toFileSystemPath(u"Parts\\FAVORITE", app ? app->dataFolder() : QString());
}

} // namespace

// Returns the string resource number of the message to show, or 0 for a usable name. Blanks are
// tested first, so a name made of tabs counts as missing and not as one with forbidden characters.
// Blanks around other text are accepted and stay in the name.
unsigned ProductNameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return kNoProductNameText;
    // The name becomes the part's file name, and stored paths keep backslashes.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c))
            return kProductNameCharactersText;
    // A leading dot would hide the file from the parts palette.
    if (name.startsWith(u'.'))
        return kProductNameDotText;
    return 0;
}

void CFinishPage::SetSaveDialog(SaveDialog dialog) { g_saveDialog = std::move(dialog); }

CFinishPage::CFinishPage() : CPropertyPageBase(kFinishTemplate)
{
    MapCommand(kBrowseButton, [this] {
        const QString folder = BrowseOutputFolder(this);
        if (folder.isEmpty())
            return;
        m_folder = folder;
        UpdateData(false);
    });
    SetHeader(QStringLiteral(u"パーツの保存"), QStringLiteral(u"品名を付けてパーツを保存します。"));
    // The new choice must be read into m_destination first, because EnableFolderControls looks at
    // the member and not at the button.
    MapCommand(kFavoritesRadio, [this] {
        UpdateData(true);
        EnableFolderControls();
    });
    MapCommand(kFolderRadio, [this] {
        UpdateData(true);
        EnableFolderControls();
    });
}

void CFinishPage::DoDataExchange(CDataExchange *pDX)
{
    CPropertyPageBase::DoDataExchange(pDX);
    DDX_Text(pDX, kFolderEdit, m_folder);
    DDX_Text(pDX, kProductNameEdit, m_productName);
    // The exchanged value is the position within the radio group that starts at this button, which
    // is where the 0 and 1 tested elsewhere come from.
    DDX_Radio(pDX, kFavoritesRadio, m_destination);
}

bool CFinishPage::OnInitDialog()
{
    const bool result = CPropertyPageBase::OnInitDialog();
    if (CPropertySheet *sheet = GetSheet()) {
        PostWizardButtons(kBackAndFinish);
        sheet->SetFinishText(QStringLiteral(u"保存"));
    }
    return result;
}

bool CFinishPage::OnSetActive()
{
    PostWizardButtons(kBackAndFinish);
    // Reads the buttons again on every visit, so the folder controls match the choice shown.
    UpdateData(true);
    EnableFolderControls();
    return CPropertyPageBase::OnSetActive();
}

void CFinishPage::EnableFolderControls()
{
    const bool folder = m_destination == 1;
    if (QWidget *edit = GetDlgItem(kFolderEdit))
        edit->setEnabled(folder);
    if (QWidget *browse = GetDlgItem(kBrowseButton))
        browse->setEnabled(folder);
}

QString CFinishPage::DefaultPath() const
{
    // Just a proposal for the save dialog, where the user can still change it: folder "C:/Parts"
    // and name "Box" give "C:/Parts/Box.m3d".
    const QString folder = m_destination == 1 ? m_folder : favoritesFolder();
    return folder + u'/' + m_productName + QStringLiteral(".m3d");
}

bool CFinishPage::OnWizardFinish()
{
    // The checks below work on the members, so the latest typing has to be fetched before them.
    UpdateData(true);
    if (const unsigned problem = ProductNameProblem(m_productName)) {
        AfxMessageBox(problem, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        // Puts the user back in the name field with its text selected, so that typing replaces it.
        if (auto *name = GetDlgItemAs<QLineEdit>(kProductNameEdit)) {
            name->setFocus();
            name->selectAll();
        }
        return false;
    }
    // The main program makes the favourites folder; the wizard never does.
    if (m_destination == 0 && !QDir(favoritesFolder()).exists()) {
        AfxMessageBox(platform::ui::LoadString(kNoFavoritesText).arg(QDir::toNativeSeparators(favoritesFolder())),
                      platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return false;
    }
    const QString path = askSavePath(GetSheet() ? static_cast<QWidget *>(GetSheet()) : this, DefaultPath());
    // An empty path means the dialog was cancelled; the page stays open without a message.
    if (path.isEmpty())
        return false;
    const CabinetConfig *config = WizardData();
    // Takes the current size of the colour page's view for the save. If the sheet, the page or the
    // control is not found, the size stays invalid and is passed on like that.
    QSize viewSize;
    if (GetSheet())
        if (auto *colorPage = qobject_cast<CDialog *>(GetSheet()->GetPage(kColorPageIndex)))
            if (QWidget *view = colorPage->GetDlgItem(kColorViewControl))
                viewSize = view->size();
    QString error;
    // The null test comes first, so the configuration is dereferenced just when there is one;
    // without it the user gets the same message as for a failed save.
    if (!config || !SaveCabinetPart(path, m_productName, *config, viewSize, error)) {
        AfxMessageBox(platform::ui::LoadString(kSaveFailedText).arg(QDir::toNativeSeparators(path)),
                      platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return false;
    }
    // Only a part that is really in the favourites is announced.
    if (m_destination == 0)
        SendWizardAnswer(wizardmessage::kPartSaved, 1);
    CDlgWizardEnd end(GetSheet());
    // The part is already saved here, whatever the answer. Another cabinet goes back to the first
    // page in the same sheet, with the configuration left as it is by this method; any other
    // answer stays on this page.
    switch (end.DoModal()) {
    case CDlgWizardEnd::EndWizard:
        return true;
    case CDlgWizardEnd::AnotherCabinet:
        if (GetSheet())
            GetSheet()->SetActivePage(0);
        return false;
    default:
        return false;
    }
}

} // namespace carvelle
