/*
 * Shows a part file's sizes and path, and renames the file on disk while the dialog is still open.
 * Gaining the focus records the path shown; losing it compares the text with that record, asks and
 * renames.
 */
#include "palettes/skAttrExChangeDialog.h"

#include "platform/paths/FileSystemPath.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"

#include <QFile>

namespace {
constexpr unsigned kRenameQuestion = 33429, kRenameFailed = 33430;
// 2 to the power of 32, the upper limit of the three sizes that can be set.
constexpr double kLargest = 4294967296.0;
}

skAttrExChangeDialog::skAttrExChangeDialog(QWidget* parent) : CDialog(IDD, parent)
{
    MapNotify(IDC_PATH, platform::ui::Notify::SetFocus, [this] { OnPathFocus(); });
    MapNotify(IDC_PATH, platform::ui::Notify::KillFocus, [this] { OnPathChanged(); });
}

void skAttrExChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_SET_DEPTH, m_setDepth);
    DDV_MinMaxDouble(pDX, m_setDepth, 0, kLargest);
    DDX_Text(pDX, IDC_SET_HEIGHT, m_setHeight);
    DDV_MinMaxDouble(pDX, m_setHeight, 0, kLargest);
    DDX_Text(pDX, IDC_SET_WIDTH, m_setWidth);
    DDV_MinMaxDouble(pDX, m_setWidth, 0, kLargest);
    DDX_Text(pDX, IDC_MODEL_WIDTH, m_modelWidth);
    DDX_Text(pDX, IDC_SYMBOL_DEPTH, m_symbolDepth);
    DDX_Text(pDX, IDC_SYMBOL_HEIGHT, m_symbolHeight);
    DDX_Text(pDX, IDC_SYMBOL_WIDTH, m_symbolWidth);
    DDX_Text(pDX, IDC_MODEL_DEPTH, m_modelDepth);
    DDX_Text(pDX, IDC_MODEL_HEIGHT, m_modelHeight);
    DDX_Text(pDX, IDC_PATH, m_path);
}

void skAttrExChangeDialog::OnPathFocus()
{
    m_previousPath = GetDlgItemText(IDC_PATH);
}

void skAttrExChangeDialog::OnPathChanged()
{
    // Only the path is read: a number being typed elsewhere is checked at OK, not here.
    const QString path = GetDlgItemText(IDC_PATH);
    if (path == m_previousPath)
        return;
    // Restoring is the default, so a declined question and a failed rename take the same way back.
    bool restore = true;
    if (AfxMessageBox(kRenameQuestion, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION) == platform::ui::IDYES) {
        // QFile::rename does not overwrite an existing target; that case ends as a failed rename.
        restore = !QFile::rename(platform::paths::toFileSystemPath(m_previousPath), platform::paths::toFileSystemPath(path));
        if (restore)
            AfxMessageBox(kRenameFailed, platform::ui::MB_OK);
    }
    if (restore) {
        m_path = m_previousPath;
        SetDlgItemText(IDC_PATH, m_previousPath);
    } else {
        // The record moves on too, so losing the focus again without an edit does not ask twice.
        m_path = m_previousPath = path;
    }
}
