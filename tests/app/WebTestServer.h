// The download tests' web server (tests/data/web/test_server.py) as a child process on
// 127.0.0.1; its port is the first line it prints (0 when it did not start).
#pragma once

#include <QProcess>
#include <QStringList>

class WebTestServer
{
public:
    explicit WebTestServer(const QStringList& arguments = {})
    {
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        QStringList{QStringLiteral(TESSARO_TEST_DATA "/web/test_server.py")} + arguments);
        if (m_process.waitForStarted(10000) && m_process.waitForReadyRead(10000))
            m_port = m_process.readLine().trimmed().toInt();
    }
    ~WebTestServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    WebTestServer(const WebTestServer&) = delete;
    WebTestServer& operator=(const WebTestServer&) = delete;
    int Port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};
