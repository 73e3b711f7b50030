// Command 57612: a copy of the layout handed to the system's mail program as the attachment
// of a new message.
#include "document/CCorbelDoc.h"

#include "document/DocumentHost.h"
#include "document/DocumentMessages.h"
#include "platform/ui/Strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr unsigned kUntitledString = 38028; // "無題"
const QString kExtension = QStringLiteral(".Q3D");

} // namespace

bool CCorbelDoc::CanSendMail() const
{
    return DocumentHost::Get().CanSendMail() && !DocumentHost::Views().IsAssistStepRunning();
}

QString CCorbelDoc::MailAttachmentName() const
{
    if (!GetPathName().isEmpty())
        return QFileInfo(GetPathName()).fileName();
    const QString title = GetTitle().isEmpty() ? platform::ui::LoadString(kUntitledString) : GetTitle();
    return title.contains(u'.') ? title : title + kExtension;
}

void CCorbelDoc::OnFileSendMail()
{
    IDocumentHost& host = DocumentHost::Get();
    if (!CanSendMail())
        return;
    // A folder of its own keeps the attachment under the layout's name; the mail program reads
    // the file after the hand-over, so the copy stays in the temporary folder.
    QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("tessaro-mail-XXXXXX")));
    folder.setAutoRemove(false);
    const QString attachment = QDir(folder.path()).filePath(MailAttachmentName());
    // The copy is the layout as it stands; the document stays bound to its own file, unchanged.
    const bool modified = IsModified();
    QByteArray bytes;
    QFile file(attachment);
    // A layout that cannot be written has been reported by the writing.
    const bool serialized = folder.isValid() && WriteDocument(bytes);
    const bool written = serialized && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                         file.flush();
    file.close();
    SetModifiedFlag(modified);
    if (!written) {
        folder.remove();
        if (!folder.isValid() || serialized)
            DocumentMessages::Report(DocumentMessages::SaveFailed);
        return;
    }
    if (!host.SendMailWithAttachment(attachment)) {
        folder.remove();
        DocumentMessages::ReportText(DocumentMessages::Text(DocumentMessages::MailNotStarted));
    }
}
