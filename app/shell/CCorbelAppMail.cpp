// The system's mail program for the document's send command: the desktop's "xdg-email", which
// opens a new message of the user's mail program with the file attached.
#include "app/shell/CCorbelApp.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kMailProgram = QStringLiteral("xdg-email");

} // namespace

bool CCorbelApp::CanSendMail() const { return !QStandardPaths::findExecutable(kMailProgram).isEmpty(); }

bool CCorbelApp::SendMailWithAttachment(const QString& path)
{
    const QString program = QStandardPaths::findExecutable(kMailProgram);
    return !program.isEmpty() && QProcess::startDetached(program, {QStringLiteral("--attach"), path});
}
