// The main program's side of the wizard programs: starting one (an argument list, never one
// command string) with the path of the answer socket in its environment, and the answers it
// sends back. The socket lies in a private folder of this user, and a connection from another
// user, or a record that is not one whole answer, is refused.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QTemporaryDir;

class WizardLink : public QObject
{
    Q_OBJECT
public:
    explicit WizardLink(QObject* parent = nullptr);
    ~WizardLink() override;

    // The socket's path once listening; empty when it could not be made.
    QString SocketPath() const;
    // Starts the program with the arguments; false (nothing started) when it cannot run.
    bool Launch(const QString& program, const QStringList& arguments);
    // Whether a wizard started here still runs.
    bool IsRunning() const { return m_running > 0; }

    // The wizard's command line after the program: the optional argument, "-R:" with the
    // application key path, "-H:" with the main window's id in decimal.
    static QStringList WizardArguments(const QString& argument, const QString& keyPath, qint64 window);

signals:
    // An answer arrived: (wParam, lParam) and its data block's bytes (null without a block or
    // when the block did not hold together).
    void wizardMessage(int wParam, int lParam, const QByteArray& data);
    // A started wizard's process ended.
    void wizardFinished();
    // A connection or record was refused (for the daily log).
    void refused(const QString& reason);

private:
    bool Listen();
    void Accept();
    void Read(QLocalSocket* socket);
    // A connection that ended before its answer was whole.
    void Ended(QLocalSocket* socket);

    std::unique_ptr<QTemporaryDir> m_folder;
    QLocalServer* m_server = nullptr;
    int m_running = 0;
};
