/*
 * Sends one encoded record to the local socket named by an environment variable and reports
 * whether it was written. It blocks the caller, up to 3000 ms for each wait.
 */
#include "Wizerd/Carvelle/WizardAnswer.h"

#include "platform/ui/WizardMessage.h"

#include <QLocalSocket>

namespace carvelle {

namespace {
constexpr int kSocketWaitMs = 3000;
}

bool SendWizardAnswer(int wParam, int lParam)
{
    const QString path = qEnvironmentVariable(wizardmessage::kSocketVariable);
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path, QIODevice::WriteOnly);
    if (!socket.waitForConnected(kSocketWaitMs))
        return false;
    const QByteArray record = wizardmessage::encode(wParam, lParam);
    const bool sent = socket.write(record) == record.size() && socket.waitForBytesWritten(kSocketWaitMs);
    socket.disconnectFromServer();
    // The disconnect may already be complete, and then there is nothing to wait for.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kSocketWaitMs);
    return sent;
}

} // namespace carvelle
