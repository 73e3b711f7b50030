// The application's file commands: New, Open with its dialog, the recent-file list and the
// layout save dialog that the document's save commands ask for.
#include "app/shell/CCorbelApp.h"

#include "platform/ui/ResourceSource.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"

#include <QFileInfo>

namespace {

// Runs the file commands around one document object. New and the two ways of choosing a file to
// open ask SaveModified first, because OpenDocumentFile itself replaces the content without
// asking. A successful open goes on the recent-file list, which is read on first use and written
// back after each change. The save dialog only collects a path and the layout-only choice; saving
// is left to the caller.
constexpr unsigned kMainMenu = 131;
constexpr unsigned kOldFormatSave = 33193;
constexpr unsigned kLayoutFilter = 36820;
constexpr unsigned kOpenTitle = 61440;

} // namespace

RecentFileList& CCorbelApp::RecentFiles()
{
    if (!m_recentFiles) {
        m_recentFiles = std::make_unique<RecentFileList>(QStringLiteral("Software\\%1\\%2").arg(m_company, m_appName));
        m_recentFiles->ReadList();
    }
    return *m_recentFiles;
}

void CCorbelApp::AddToRecentFileList(const QString& path)
{
    RecentFileList& list = RecentFiles();
    list.Add(path);
    list.WriteList();
}

void CCorbelApp::UpdateRecentFileMenu(CCmdUI* ui)
{
    RecentFiles().UpdateMenu(ui, [this](int index) { OpenRecentFile(index); });
}

void CCorbelApp::OpenRecentFile(int index)
{
    RecentFileList& list = RecentFiles();
    // SaveModified stands last, so the user is not asked about unsaved changes for an index
    // outside the list.
    if (index < 0 || index >= list.Files().size() || !m_document || !m_document->SaveModified())
        return;
    // A copy is needed, since a successful open adds to the same list while the path is still in
    // use.
    const QString path = list.Files()[index];
    // A file that exists but fails to open keeps its entry. A failed open adds nothing to the
    // list, so the index still fits.
    if (!OpenDocumentFile(path) && !QFileInfo::exists(path)) {
        // A file that is gone leaves the list.
        list.Remove(index);
        list.WriteList();
    }
}

QString CCorbelApp::GetDocumentFilter() const
{
    if (GetEditionType() == 1 || GetEditionType() == 2)
        return platform::ui::LoadString(kLayoutFilter);
    const QString strings = m_documentStrings.isEmpty() ? platform::ui::LoadString(kMainMenu) : m_documentStrings;
    // Fields are counted from 0, so this takes the fourth line of the text. With "Layout" there
    // and the extension ".q3d", the filter becomes "Layout|*.q3d||".
    const QString filterName = strings.section(QLatin1Char('\n'), 3, 3);
    return QStringLiteral("%1|*%2||").arg(filterName, DottedExtension());
}

bool CCorbelApp::PromptSaveFileName(QString& path, const QString& title, bool& layoutOnly)
{
    CTSFileSaveDialog dialog(path, QStringLiteral("q3d"), title, GetDocumentFilter(), m_settings.enableContentsSearch != 0);
    if (!dialog.DoModal())
        return false;
    // Both outputs are written only after the user accepts; a cancelled dialog leaves the caller's
    // values as they were.
    path = dialog.GetPathName();
    layoutOnly = dialog.m_nLayoutOnly != 0;
    return true;
}

QString CCorbelApp::GetOldFormatSaveCaption() const
{
    const platform::ui::ResourceSource* source = platform::ui::currentResourceSource();
    const auto* menu = source ? source->menu(kMainMenu) : nullptr;
    if (!menu || menu->items.empty())
        return {};
    for (const auto& item : menu->items.front().children)
        if (item.command == kOldFormatSave) {
            const QString label = item.label();
            // Cuts the label at its last bracket, where a menu text carries its access key: "Save
            // (old)(&O)" gives "Save (old)".
            const qsizetype paren = label.lastIndexOf(QLatin1Char('('));
            return paren < 0 ? label : label.left(paren);
        }
    return {};
}

void CCorbelApp::OnFileNew()
{
    if (!m_document || !m_document->SaveModified())
        return;
    m_document->OnNewDocument();
}

bool CCorbelApp::OpenDocumentFile(const QString& path)
{
    if (!m_document)
        return false;
    const bool modified = m_document->IsModified();
    // The flag is cleared for the time of the open and put back if it fails, so the earlier
    // changes still count as unsaved. The qualified call runs CSharedDoc's own version, not an
    // override.
    m_document->CSharedDoc::SetModifiedFlag(false);
    if (!m_document->OnOpenDocument(path)) {
        m_document->CSharedDoc::SetModifiedFlag(modified);
        return false;
    }
    AddToRecentFileList(path);
    return true;
}

QString CCorbelApp::OpenWithDialog(const QString& startFolder, const QString& title)
{
    if (!m_document || !m_document->SaveModified())
        return {};
    CTSFileDialog dialog(true, QString(), QString(), GetDocumentFilter());
    dialog.m_request.title = title.isEmpty() ? platform::ui::LoadString(kOpenTitle) : title;
    dialog.m_request.startFolder = startFolder;
    dialog.m_request.mustExist = true;
    if (!dialog.DoModal())
        return {};
    OpenDocumentFile(dialog.GetPathName());
    // The folder is returned even when the open failed; leaving before this point gives an empty
    // string.
    return dialog.GetFolderPath();
}
