// The independent reader of binary scene files (aer_reader.py, by /usr/bin/python3): what a
// file holds as JSON, or the reader's complaint.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace converter_test {

struct AerRead {
    bool ok = false;
    QJsonObject scene;
    QString error;
};

inline AerRead readAer(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TESSARO_SOURCE_TESTS "/converter/aer_reader.py"), path});
    AerRead out;
    if (!reader.waitForFinished(60000)) {
        out.error = QStringLiteral("the reader did not finish");
        return out;
    }
    out.error = QString::fromUtf8(reader.readAllStandardError());
    out.ok = reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0;
    if (out.ok)
        out.scene = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    return out;
}

}  // namespace converter_test
