/*
 * Starts wizard programs and receives their answers over a local socket. Launch opens the socket
 * on first use and passes its path in the wizard's environment. Accept admits connections of the
 * same user, Read gathers bytes on the socket until one answer is whole and emits it, and Ended
 * picks up what is left at disconnection. The end of the process is signalled separately from the
 * answer.
 */
#include "app/mainframe/WizardLink.h"

#include "platform/ui/WizardMessage.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// What a connection has sent so far, and whether its answer was taken.
constexpr char kReceivedProperty[] = "wizardReceived";
constexpr char kAnsweredProperty[] = "wizardAnswered";
// A wizard that connects and says nothing is dropped after this long.
constexpr int kAnswerTimeoutMs = 5000;

// The user id of the process at the other end of a local socket, or -1.
long peerUserId(const QLocalSocket& socket)
{
    // The kernel supplies these credentials, so they do not depend on anything the other end
    // sends.
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const auto fd = int(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return -1;
    return long(credentials.uid);
}

}  // namespace

WizardLink::WizardLink(QObject* parent) : QObject(parent) {}

WizardLink::~WizardLink() = default;

QString WizardLink::SocketPath() const
{
    return m_server ? m_server->fullServerName() : QString();
}

bool WizardLink::Listen()
{
    if (m_server)
        return true;
    // QTemporaryDir makes the folder for this user alone (mode 0700).
    m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tessaro-wizard-XXXXXX"));
    if (!m_folder->isValid())
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_folder->filePath(QStringLiteral("answer")))) {
        // With the pointer back at null, a later Listen tries again with a new folder.
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &WizardLink::Accept);
    return true;
}

void WizardLink::Accept()
{
    // One newConnection signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            Ended(socket);
            socket->deleteLater();
        });
        // A failed lookup gives -1, which matches no user, so that connection is refused too.
        if (peerUserId(*socket) != long(getuid())) {
            emit refused(QStringLiteral("wizard answer from another user refused"));
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        // The limit runs from the connection and is not extended by arriving data, so an answer
        // still incomplete after 5 seconds is dropped as well. The socket as context cancels the
        // timer when it is deleted first.
        QTimer::singleShot(kAnswerTimeoutMs, socket, [socket] { socket->abort(); });
        // Bytes that came before readyRead was connected would not be signalled again.
        if (socket->bytesAvailable() > 0)
            Read(socket);
    }
}

void WizardLink::Read(QLocalSocket* socket)
{
    // What the connection sent so far waits on the socket until the answer is whole.
    QByteArray received = socket->property(kReceivedProperty).toByteArray() + socket->readAll();
    socket->setProperty(kReceivedProperty, received);
    const wizardmessage::Received state = wizardmessage::measure(received);
    if (state == wizardmessage::Received::Part)
        return;
    // One whole answer a connection; anything else is refused.
    if (state == wizardmessage::Received::Malformed) {
        emit refused(QStringLiteral("malformed wizard answer refused"));
        socket->abort();
        return;
    }
    // Marked before disconnecting, because the disconnected signal may run Ended straight away,
    // which would otherwise report the answer as cut short.
    socket->setProperty(kAnsweredProperty, true);
    socket->disconnectFromServer();
    QByteArray record = received.left(wizardmessage::kRecordSize);
    const bool withData = received.size() > wizardmessage::kRecordSize;
    // The first four bytes are set to the plain record's mark before decoding. The record is a
    // copy, so the received bytes keep theirs.
    std::memcpy(record.data(), wizardmessage::kMagic, 4);
    const auto answer = wizardmessage::decode(record);
    QByteArray data;
    if (withData) {
        int length = 0;
        // Data that cannot be read arrives as an empty array; the answer itself is still emitted.
        data = wizardmessage::ReadWizardMemoryMap(received.mid(wizardmessage::kRecordSize), &length).value_or(QByteArray());
    }
    emit wizardMessage(answer->first, answer->second, data);
}

void WizardLink::Ended(QLocalSocket* socket)
{
    // The last bytes can arrive together with the disconnection, so they are read before the
    // answer is judged incomplete. A connection that sent nothing ends without a report.
    if (socket->bytesAvailable() > 0)
        Read(socket);
    if (!socket->property(kAnsweredProperty).toBool() && !socket->property(kReceivedProperty).toByteArray().isEmpty())
        emit refused(QStringLiteral("wizard answer cut short refused"));
}

QStringList WizardLink::WizardArguments(const QString& argument, const QString& keyPath, qint64 window)
{
    QStringList arguments;
    if (!argument.isEmpty())
        arguments << argument;
    // The + binds tighter than <<, so the path joins its switch: argument "A", path "K" and window
    // 42 give "A", "-R:K", "-H:42".
    arguments << QStringLiteral("-R:") + keyPath << QStringLiteral("-H:%1").arg(window);
    return arguments;
}

bool WizardLink::Launch(const QString& program, const QStringList& arguments)
{
    // The process is a child of this object, and QProcess kills a program still running when it is
    // destroyed, so a wizard does not outlast the link.
    auto* process = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // If listening fails the wizard still starts, but without this link's socket path;
    // wizardFinished still tells when it ends.
    if (Listen())
        environment.insert(QString::fromLatin1(wizardmessage::kSocketVariable), SocketPath());
    process->setProcessEnvironment(environment);
    process->setProgram(program);
    process->setArguments(arguments);
    connect(process, &QProcess::finished, this, [this, process] {
        process->deleteLater();
        --m_running;
        emit wizardFinished();
    });
    process->start();
    // A program that fails to start emits no finished signal, so it is deleted here and never
    // counted in m_running.
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    ++m_running;
    return true;
}
