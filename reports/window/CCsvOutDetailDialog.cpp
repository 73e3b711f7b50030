/*
 * Edits the CSV header choice held in the document's defaults. Opening the dialog copies the
 * stored mode and path into the controls, the radio buttons switch the path controls on and off,
 * and OK checks the choice before writing it back. Cancelling leaves the defaults as they were.
 */
#include "reports/window/CCsvOutDetailDialog.h"

#include "document/CCorbelDoc.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "reports/window/TableCsvSave.h"
#include "uikit/CTSFileDialog.h"

#include <QFileInfo>
#include <QLineEdit>

namespace {

constexpr unsigned kEmptyHeaderPath = 39650; // "ヘッダファイルを指定してください。"
constexpr unsigned kHeaderBrowseTitle = 39651; // "CSVヘッダファイルの指定"

} // namespace

CCsvOutDetailDialog::CCsvOutDetailDialog(CCorbelDoc& document, QWidget* parent)
    : CDialog(IDD, parent), m_document(document)
{
}

bool CCsvOutDetailDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    const DocumentDefaults& defaults = m_document.State().defaults;
    SetDlgItemText(IDC_PATH, defaults.m_strCSVHeaderFile);
    switch (defaults.m_nCSVHeader) {
    case 0:
    case 1:
        CheckRadioButton(IDC_NONE, IDC_FILE, defaults.m_nCSVHeader == 0 ? IDC_NONE : IDC_STANDARD);
        EnablePath(false);
        break;
    case 2:
        CheckRadioButton(IDC_NONE, IDC_FILE, IDC_FILE);
        OnHeaderFileRadio();
        break;
    // A stored mode outside 0 to 2 checks no radio button, and OK then leaves that mode unchanged.
    default:
        EnablePath(false);
        break;
    }
    MapNotify(IDC_FILE, platform::ui::Notify::Clicked, [this] { OnHeaderFileRadio(); });
    for (const unsigned id : {IDC_NONE, IDC_STANDARD})
        MapNotify(id, platform::ui::Notify::Clicked, [this] { EnablePath(false); });
    MapNotify(IDC_BROWSE, platform::ui::Notify::Clicked, [this] { OnBrowse(); });
    return true;
}

void CCsvOutDetailDialog::EnablePath(bool on)
{
    for (const unsigned id : {IDC_PATH, IDC_BROWSE})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(on);
}

void CCsvOutDetailDialog::OnHeaderFileRadio()
{
    EnablePath(true);
    if (auto* path = GetDlgItemAs<QLineEdit>(IDC_PATH)) {
        path->setFocus();
        path->selectAll();
    }
}

void CCsvOutDetailDialog::OnBrowse()
{
    const QFileInfo current(GetDlgItemText(IDC_PATH));
    FileDialogRequest request;
    request.title = platform::ui::LoadString(kHeaderBrowseTitle);
    request.fileName = current.fileName();
    // Only an empty field starts without a folder. A bare name such as head.csv is resolved
    // against the current directory.
    request.startFolder = current.fileName().isEmpty() && current.filePath().isEmpty() ? QString() : current.absolutePath();
    request.filter = QStringLiteral("CSVファイル(*.csv)|*.csv|すべてのファイル(*.*)|*.*||");
    request.parent = this;
    const FileDialogAnswer answer = FileDialogs::Run(request);
    if (answer.ok)
        SetDlgItemText(IDC_PATH, answer.path);
}

void CCsvOutDetailDialog::OnOK()
{
    // The modes 0, 1 and 2 are the values the document stores and the CSV save reads; -1 means
    // that no button is checked.
    const int mode = IsDlgButtonChecked(IDC_NONE) ? 0 : IsDlgButtonChecked(IDC_STANDARD) ? 1 : IsDlgButtonChecked(IDC_FILE) ? 2 : -1;
    DocumentDefaults& defaults = m_document.State().defaults;
    if (mode == 2) {
        const QString path = GetDlgItemText(IDC_PATH).trimmed();
        if (path.isEmpty()) {
            AfxMessageBox(kEmptyHeaderPath, platform::ui::MB_ICONEXCLAMATION);
            return;
        }
        QString error;
        // Only readability matters here, so the text is dropped; saving a table reads the file
        // again. Both checks return before any default is written, so a refused path changes
        // nothing in the document.
        if (!ReadCsvHeaderFile(path, &error)) {
            AfxMessageBox(error, platform::ui::MB_ICONEXCLAMATION);
            return;
        }
        // The path is stored for mode 2 only. Choosing another mode keeps the earlier path, which
        // shows again when the dialog next opens.
        defaults.m_strCSVHeaderFile = path;
    }
    if (mode >= 0)
        defaults.m_nCSVHeader = mode;
    EndDialog(platform::ui::IDOK);
}
