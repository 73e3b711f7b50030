/*
 * Binds a document to a file on disk and moves its content in and out through Serialize. An open
 * reads through a kept file and takes over the new file, path and flags only after the reading
 * succeeded. A save writes a temporary file, offers it to the plug-ins, moves it over the target
 * and then opens the kept file anew. Whether the kept file is read-only decides the title's suffix
 * and whether a plain save is possible.
 */
#include "document/CSharedDoc.h"

#include "document/DocumentHost.h"
#include "document/DocumentMessages.h"
#include "core/plugin/CustomEvents.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/File.h"
#include "platform/classlib/MemFile.h"
#include "platform/paths/FileErrorReason.h"
#include "platform/paths/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kEventTempFileSaved = 27;
constexpr int kEventDocumentFileOpen = 28;

} // namespace

CSharedDoc::CSharedDoc() = default;

CSharedDoc::~CSharedDoc() = default;

void CSharedDoc::SetModifiedFlag(bool modified) { m_bModified = modified; }

// The suffix follows m_bReadOnly as it stands at this moment, so the flag has to be settled before
// the call. The base title stays without the suffix.
void CSharedDoc::SetTitle(const QString& title)
{
    m_strTitle = m_strBaseTitle = title;
    if (m_bReadOnly)
        m_strTitle += DocumentMessages::Text(DocumentMessages::ReadOnlySuffix);
}

void CSharedDoc::CloseKeptFile()
{
    m_pFile.reset();
    m_bReadOnly = false;
}

bool CSharedDoc::OnNewDocument()
{
    // Closed before the title is set, because SetTitle would otherwise add the read-only suffix of
    // the previous file.
    CloseKeptFile();
    // A new layout is untitled: the frame shows "無題" for it.
    SetTitle(QString());
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

void CSharedDoc::OnCloseDocument()
{
    CloseKeptFile();
    DeleteContents();
    m_strPathName.clear();
}

void CSharedDoc::ReportOpenFailure(const QString& path)
{
    DocumentMessages::ReportText(QStringLiteral("%1\n%2").arg(DocumentMessages::Text(DocumentMessages::LoadFailed),
                                                               QDir::toNativeSeparators(path)));
}

bool CSharedDoc::ReadDocument(const QByteArray& bytes)
{
    try {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
        return true;
    } catch (const CException&) {
        return false;
    }
}

// On failure the caller's bytes are left untouched.
bool CSharedDoc::WriteDocument(QByteArray& bytes)
{
    CMemFile file;
    if (!WriteDocument(static_cast<CFile&>(file)))
        return false;
    bytes = file.Detach();
    return true;
}

bool CSharedDoc::WriteDocument(CFile& file)
{
    QString failure;
    try {
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        // Closing inside the try lets an error in flushing the last buffered bytes reach the catch
        // and be reported.
        ar.Close();
        return true;
    } catch (const std::exception& error) {
        failure = DocumentMessages::FailureReason(error);
    }
    DocumentMessages::ReportText(QStringLiteral("%1\n%2").arg(
        DocumentMessages::Text(DocumentMessages::SaveFailed),
        DocumentMessages::Text(DocumentMessages::LayoutNotWritten).arg(failure)));
    return false;
}

// A plug-in may name another file to read in place of the requested one. The content then comes
// from that file, while the document still takes the requested path as its name.
bool CSharedDoc::OpenSharedFile(const QString& path, bool warn)
{
    tagCUSTOMEVENT record;
    CustomEvent::SetText(record.Text1, path);
    DocumentHost::Get().RaiseEvent(record, kEventDocumentFileOpen);
    const QString replacement = record.Result ? CustomEvent::GetText(record.Text2) : QString();
    const QString pathRead = replacement.isEmpty() ? path : replacement;

    // The file already bound is read through the handle that holds it.
    const bool bound = m_pFile && m_pFile->Path() == pathRead;
    std::unique_ptr<KeptFile> file;
    if (bound) {
        // The member is empty while the document is read; a failed read has to move the handle
        // back, or the document would lose its file.
        file = std::move(m_pFile);
    } else {
        KeptFile::OpenResult opened = KeptFile::OpenResult::Failed;
        file = KeptFile::Open(pathRead, true, opened);
    }
    if (!file) {
        ReportOpenFailure(pathRead);
        return false;
    }
    // The content goes when the document has been read: nothing that reading made refers to it.
    const std::unique_ptr<KeptFile::Content> content = file->Read(kMaxFileSize);
    // A file that cannot be read leaves the document, its file and its name as they were.
    // A file another program cut short while it was read counts as unreadable.
    const bool read = content && ReadDocument(content->Bytes());
    if (!read || !content->Intact()) {
        if (!content || read)
            ReportOpenFailure(pathRead);
        if (bound)
            m_pFile = std::move(file);
        return false;
    }
    if (warn && file->IsReadOnly())
        DocumentMessages::Inform(DocumentMessages::FileInUseReadOnly, path);
    m_pFile = std::move(file);
    m_bReadOnly = m_pFile->IsReadOnly();
    m_strPathName = path;
    SetModifiedFlag(false);
    // The kept file is the replacement, not the file the document is named after, so it is let go.
    // The next save then counts as unbound and tests its target first.
    if (!replacement.isEmpty())
        CloseKeptFile();
    return true;
}

bool CSharedDoc::CanWriteTarget(const QString& path, bool& existed)
{
    existed = QFileInfo::exists(path);
    if (existed) {
        KeptFile::OpenResult result = KeptFile::OpenResult::Failed;
        // Opening is the whole test: the handle is a temporary and closes again at once.
        if (KeptFile::Open(path, false, result))
            return true;
        const int error = errno; // of the open that failed: nothing has run since
        if (result == KeptFile::OpenResult::SharingViolation)
            DocumentMessages::Report(DocumentMessages::FileOpenOrReadOnly, path);
        else
            DocumentMessages::ReportCannotCreate(path, platform::paths::FileErrorReason(error));
        return false;
    }
    // The probe goes straight to the system, whose error number says why it failed.
    const QByteArray name = QFile::encodeName(path);
    // With O_EXCL the probe fails if a file of that name has appeared since the check above, so
    // the unlink below can only remove the empty file made here.
    const int probe = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (probe < 0) {
        DocumentMessages::ReportCannotCreate(path, platform::paths::FileErrorReason(errno));
        return false;
    }
    ::close(probe);
    ::unlink(name.constData());
    return true;
}

bool CSharedDoc::MoveFileOver(platform::paths::ReplacingFile& file) { return file.Commit(); }

// Returns true when the target was replaced and reopened, and also when a plug-in took the
// temporary file over. Until MoveFileOver the target's content is not touched, so a failure before
// that leaves the old layout on disk.
bool CSharedDoc::SaveSharedFile(const QString& target)
{
    const SaveKind kind = !m_pFile                        ? SaveUnbound
                          : m_pFile->Path() == target ? SaveSameFile
                                                          : SaveOtherFile;
    // The bound file is already held open, so it is tested again only when it is held read-only.
    if (kind != SaveSameFile || m_bReadOnly) {
        bool existed = false;
        if (!CanWriteTarget(target, existed))
            return false;
    }
    if (!ConfirmReplace(target))
        return false;

    // The layout goes into a "$CB" temporary file beside the file the target names as it is
    // written, and reaches the disk before the target is touched.
    platform::paths::ReplacingFile replacing(target, QStringLiteral("$CB"));
    if (!replacing.Open()) {
        DocumentMessages::ReportCannotCreate(target, replacing.ErrorString());
        return false;
    }
    // The temporary file is written through a CFile opened by its path, so the first handle is
    // closed beforehand.
    replacing.File().close();
    const QString temporary = replacing.TemporaryPath();
    CFile file;
    const bool fileOpened = file.Open(temporary, CFile::modeWrite | CFile::modeCreate | CFile::modeWriteBehind);
    m_bSaving = true;
    const bool serialized = fileOpened && WriteDocument(file);
    m_bSaving = false;
    bool written = false;
    if (serialized) {
        try {
            // Closing is part of the writing: an exception here leaves written false, and the
            // target is not replaced.
            file.Close();
            written = true;
        } catch (const CException&) {
        }
    }
    file.Abort();
    if (!written) {
        // A failed writing has said why.
        if (serialized || !fileOpened)
            DocumentMessages::Report(DocumentMessages::SaveFailed);
        return false;
    }
    // Cleared before the plug-ins hear of the file, and set again if the move over the target
    // fails.
    SetModifiedFlag(false);

    tagCUSTOMEVENT record;
    CustomEvent::SetText(record.Text1, temporary);
    CustomEvent::SetText(record.Text2, target);
    record.Param1 = kind;
    DocumentHost::Get().RaiseEvent(record, kEventTempFileSaved);
    if (record.Result) {
        // A plug-in took the file over: the target stays as it was.
        replacing.HandOver();
        CloseKeptFile();
        return true;
    }

    if (!MoveFileOver(replacing)) {
        const QString reason = replacing.ErrorString();
        const QString failed = DocumentMessages::Text(DocumentMessages::SaveFailed);
        DocumentMessages::ReportText(reason.isEmpty() ? failed : failed + u'\n' + reason);
        SetModifiedFlag(true);
        return false;
    }

    // Under selector 2 the document stays with its own file: with a.Q3D open and b.Q3D written,
    // a.Q3D is opened again. A layout without a path then has nothing to bind, which still counts
    // as success.
    const QString name = m_nSaveFormat == 2 ? m_strPathName : target;
    if (name.isEmpty()) {
        CloseKeptFile();
        return true;
    }
    CloseKeptFile();
    KeptFile::OpenResult opened = KeptFile::OpenResult::Failed;
    m_pFile = KeptFile::Open(name, true, opened);
    if (!m_pFile) {
        ReportOpenFailure(name);
        return false;
    }
    // The flag follows the new handle, and DoSave relies on that when it sets the title
    // afterwards.
    m_bReadOnly = m_pFile->IsReadOnly();
    return true;
}

bool CSharedDoc::DoFileSave()
{
    // Refuses without a message; OnFileSave sends these two cases to the file name prompt instead.
    if (m_bReadOnly || m_strPathName.isEmpty())
        return false;
    return DoSave(m_strPathName, true, false);
}

// The layout-only flag holds for this one save and is reset whether or not it succeeded. Without
// rebind the path and title stay as they were, as a copy in the old format needs.
bool CSharedDoc::DoSave(const QString& name, bool rebind, bool layoutOnly)
{
    m_bSaveLayoutOnly = layoutOnly;
    const bool result = SaveSharedFile(name);
    m_bSaveLayoutOnly = false;
    if (result && rebind) {
        m_strPathName = name;
        SetTitle(QFileInfo(name).fileName());
    }
    return result;
}
