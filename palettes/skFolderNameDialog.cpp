/*
 * Asks for a folder's name on the disk and its caption, for a new folder or an existing one. OnOK
 * reads the fields into the members and checks them against empty input, forbidden characters and
 * the sibling folders. The first failed check goes to Refuse, and the dialog stays open.
 */
#include "palettes/skFolderNameDialog.h"

#include "palettes/skFolderChangeDialog.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>

namespace {

constexpr int kMaxText = 256;
constexpr unsigned kBothEmpty = 38336, kFolderEmpty = 38337, kClassEmpty = 38338, kBadCharacter = 38339;
constexpr unsigned kFolderTaken = 38340, kClassTaken = 38341;
const QString kForbidden = QStringLiteral("\\/:,;*?\"<>|");

} // namespace

skFolderNameDialog::skFolderNameDialog(skFolderChangeDialog& parent, int levelIndex, bool create)
    : CDialog(IDD, &parent), m_levelIndex(levelIndex), m_create(create ? 1 : 0), m_parent(parent)
{
    if (create)
        return;
    if (const QComboBox* list = parent.List(skFolderChangeDialog::kLevelLists[levelIndex]))
        m_className = list->currentText();
    parent.GetSelectedFolderName(levelIndex, m_folderName);
    m_formerFolderName = m_folderName;
    m_formerClassName = m_className;
}

void skFolderNameDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_FOLDER, m_folderName);
    DDV_MaxChars(pDX, m_folderName, kMaxText);
    DDX_Text(pDX, IDC_CLASS, m_className);
    DDV_MaxChars(pDX, m_className, kMaxText);
}

// With emptied given, that member is cleared and written back to its field; null leaves the typed
// text as it is.
void skFolderNameDialog::Refuse(unsigned text, unsigned control, QString* emptied)
{
    AfxMessageBox(text);
    if (emptied) {
        emptied->clear();
        UpdateData(false);
    }
    GotoDlgCtrl(GetDlgItem(control));
}

void skFolderNameDialog::OnOK()
{
    if (!UpdateData(true))
        return;
    // Tested first, because the single checks below would also catch this case and report only one
    // field.
    if (m_folderName.isEmpty() && m_className.isEmpty())
        return Refuse(kBothEmpty, IDC_CLASS, nullptr);
    if (m_folderName.isEmpty())
        return Refuse(kFolderEmpty, IDC_FOLDER, nullptr);
    if (m_className.isEmpty())
        return Refuse(kClassEmpty, IDC_CLASS, nullptr);
    // These two pass the character check but mean the current and the parent directory in a path.
    const bool dots = m_folderName == QStringLiteral(".") || m_folderName == QStringLiteral("..");
    if (dots || std::any_of(m_folderName.begin(), m_folderName.end(), [](QChar c) { return kForbidden.contains(c); }))
        return Refuse(kBadCharacter, IDC_FOLDER, &m_folderName);
    for (const skFolder* sibling : FolderChildren(m_parent.GetLevelParent(m_levelIndex))) {
        // The folder being renamed is among its siblings. Skipping it lets the user change just
        // one of its two texts.
        if (!m_create && sibling->name == m_formerFolderName && sibling->caption == m_formerClassName)
            continue;
        if (sibling->name == m_folderName)
            return Refuse(kFolderTaken, IDC_FOLDER, &m_folderName);
        if (sibling->caption == m_className)
            return Refuse(kClassTaken, IDC_CLASS, &m_className);
    }
    EndDialog(platform::ui::IDOK);
}
