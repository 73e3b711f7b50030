#include "document/CCorbelDoc.h"

#include "document/DocumentHost.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr unsigned kOldFormatMarker = 39072; // "（旧形式）"
constexpr int kEventSaveDocument = 23;
const QString kDocumentExtension = QStringLiteral(".Q3D");
// The name of a layout that has none (string 36670).
const QString kUntitled = QStringLiteral("無題");

// Puts the resting selector back whatever way the save ends.
class SelectorScope
{
public:
    SelectorScope(std::int32_t& selector, std::int32_t value) : m_selector(selector) { m_selector = value; }
    ~SelectorScope() { m_selector = SaveFormatCurrent; }
    SelectorScope(const SelectorScope&) = delete;
    SelectorScope& operator=(const SelectorScope&) = delete;

private:
    std::int32_t& m_selector;
};

// The name Save As proposes: the bound file's; for a new layout its title up to the first
// blank or one of #%;/\, and "無題" in the documents folder; a sample layout goes to the
// documents folder under its own name.
QString proposedSaveName(const QString& pathName, const QString& title)
{
    const IDocumentHost& host = DocumentHost::Get();
    QString name = pathName;
    if (name.isEmpty()) {
        const qsizetype cut = title.indexOf(QRegularExpression(QStringLiteral("[ #%;/\\\\]")));
        const QString base = title.left(cut < 0 ? title.size() : cut);
        name = (base.isEmpty() ? kUntitled : base) + kDocumentExtension;
    }
    const QString documents = host.GetDocumentsFolder();
    if (name == kUntitled + kDocumentExtension)
        return QDir(documents).filePath(name);
    const QString sample = host.GetSampleFolder();
    if (!sample.isEmpty() && name.toLower().contains(QDir::cleanPath(sample).toLower()))
        return QDir(documents).filePath(QFileInfo(name).completeBaseName() + kDocumentExtension);
    return name;
}

} // namespace

bool CCorbelDoc::PromptAndSave()
{
    QString path = proposedSaveName(GetPathName(), GetTitle());
    bool layoutOnly = false;
    if (!DocumentHost::Get().PromptSaveFileName(path, QString(), layoutOnly) || path.isEmpty())
        return false;
    if (!DoSave(path, true, layoutOnly))
        return false;
    DocumentHost::Get().AddToRecentFileList(path);
    return true;
}

bool CCorbelDoc::OnFileSave()
{
    const bool saved = IsReadOnly() || GetPathName().isEmpty() ? PromptAndSave() : DoFileSave();
    DocumentHost::Views().RefreshBars(false);
    return saved;
}

bool CCorbelDoc::OnFileSaveAs()
{
    const bool saved = PromptAndSave();
    DocumentHost::Views().RefreshBars(false);
    return saved;
}

bool CCorbelDoc::SaveAsWithSelector(std::int32_t selector)
{
    bool saved = false;
    {
        SelectorScope scope(m_nSaveFormat, selector);
        saved = PromptAndSave();
    }
    DocumentHost::Views().RefreshBars(false);
    return saved;
}

bool CCorbelDoc::OnFileSaveAsVer1()
{
    return SaveAsWithSelector(SaveFormatVersion18);
}

bool CCorbelDoc::OnFileSaveAsVer2()
{
    return SaveAsWithSelector(SaveFormatVersion28);
}

bool CCorbelDoc::OnFileSaveOldFormat()
{
    IDocumentHost& host = DocumentHost::Get();
    const QString base = GetPathName().isEmpty() ? QString() : QFileInfo(GetPathName()).completeBaseName();
    QString path = host.GetLayoutDataFolder() + QLatin1Char('/') + base + platform::ui::LoadString(kOldFormatMarker) +
                   kDocumentExtension;
    bool layoutOnly = false;
    if (!host.PromptSaveFileName(path, host.GetOldFormatSaveCaption(), layoutOnly) || path.isEmpty())
        return false;
    // The copy's folder becomes the data folder, and the plug-ins hear of the save (with that
    // folder) before the file is written.
    const QString folder = QFileInfo(path).absolutePath();
    host.SetLayoutDataFolder(folder);
    RaiseDocumentEvent(kEventSaveDocument, folder);
    // A copy elsewhere leaves the document's own file unsaved: it stays modified as it was.
    const bool modified = IsModified();
    SelectorScope scope(m_nSaveFormat, SaveFormatVersion25);
    const bool saved = DoSave(path, false, layoutOnly);
    CSharedDoc::SetModifiedFlag(modified);
    return saved;
}

bool CCorbelDoc::SaveModified()
{
    if (!IsModified())
        return true;
    // The class library's own question; the resource library has no text for it.
    const QString name = GetTitle().isEmpty() ? kUntitled : GetTitle();
    switch (AfxMessageBox(QStringLiteral("%1 への変更を保存しますか?").arg(name),
                          platform::ui::MB_YESNOCANCEL | platform::ui::MB_ICONEXCLAMATION)) {
    case platform::ui::IDYES:
        // A failed save has said why and keeps the document modified: the caller stops.
        return OnFileSave() && !IsModified();
    case platform::ui::IDNO:
        return true;
    default:
        return false;
    }
}
