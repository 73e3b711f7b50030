// The local HTTPS stand-in of the service (aerie_server.py) for the tests: started on a free
// port of 127.0.0.1 with a test CA made at start, and made the configured endpoint of a
// private registry (XDG_CONFIG_HOME in a temporary folder).
#pragma once

#include "converter/service/ServiceSettings.h"
#include "platform/registry/RegistryKey.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace converter_test {

class AerieServer {
public:
    // certificate: "good", "other-name" or "expired".
    explicit AerieServer(const char* certificate = "good")
    {
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        m_process.setWorkingDirectory(m_dir.path());
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(TESSARO_SOURCE_TESTS "/converter/service/aerie_server.py"), m_dir.path(),
                         QString::fromLatin1(certificate)});
        while (port == 0 || proxyPort == 0) {
            if (!m_process.waitForReadyRead(30000))
                break;
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith("PORT "))
                    port = line.mid(5).toInt();
                else if (line.startsWith("PROXY "))
                    proxyPort = line.mid(6).toInt();
            }
        }
        EXPECT_GT(port, 0) << m_process.readAllStandardError().toStdString();
        configure(host(), caFile());
    }

    ~AerieServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
    }

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port); }
    QString caFile() const { return m_dir.filePath("ca.pem"); }
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // The endpoint settings of the converter's key.
    static void configure(const QString& hostName, const QString& ca)
    {
        const auto key = platform::registry::Key::create(platform::registry::Hive::CurrentUser, kConverterKey);
        ASSERT_TRUE(key);
        key->setString(kServiceHostValue, hostName);
        key->setString(kServiceCaFileValue, ca);
    }

    // What the next requests get instead of their answer.
    void behave(const QJsonArray& queue) const
    {
        QFile f(m_dir.filePath("behave.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(queue).toJson());
    }

    // Every request received so far.
    QJsonArray requests() const
    {
        QFile f(m_dir.filePath("requests.jsonl"));
        QJsonArray out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                out.append(QJsonDocument::fromJson(line).object());
        return out;
    }

    QJsonObject lastRequest() const
    {
        const QJsonArray all = requests();
        return all.isEmpty() ? QJsonObject() : all.last().toObject();
    }

    QByteArray lastBody() const { return QByteArray::fromBase64(lastRequest()["body"].toString().toLatin1()); }

    int port = 0;
    int proxyPort = 0;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_savedConfig;
};

}  // namespace converter_test
