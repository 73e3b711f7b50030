#include "platform/paths/ReplacingFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform::paths {
namespace {

bool SyncDescriptor(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

ReplacingFile::ReplacingFile(const QString& target) : m_target(target) {}

ReplacingFile::~ReplacingFile()
{
    if (m_file) {
        m_file->close();
        m_file->remove();
    }
}

bool ReplacingFile::Open()
{
    const QFileInfo info(m_target);
    const QDir folder = info.absoluteDir();
    for (int attempt = 0; attempt < 64; ++attempt) {
        // An ASCII name: writers that take narrow paths (the 3D engine) can open it whatever the
        // target's name holds.
        auto file = std::make_unique<QFile>(folder.filePath(
            QStringLiteral(".$CB%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (info.exists())
                file->setPermissions(info.permissions());
            m_file = std::move(file);
            return true;
        }
        // Only a name taken by another file is worth another try.
        if (!QFileInfo::exists(file->fileName())) {
            m_error = file->errorString();
            return false;
        }
    }
    m_error = QStringLiteral("no temporary file name is free");
    return false;
}

QString ReplacingFile::TemporaryPath() const { return m_file ? m_file->fileName() : QString(); }

bool ReplacingFile::Commit()
{
    if (!m_file)
        return false;
    const QString temporary = m_file->fileName();
    if (m_file->isOpen()) {
        const bool flushed = m_file->flush();
        m_file->close();
        if (!flushed || m_file->error() != QFileDevice::NoError) {
            m_error = m_file->errorString();
            return false;
        }
    }
    if (!SyncDescriptor(temporary, O_RDONLY)) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(m_target).constData()) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_file.reset();
    // The rename is durable only once the folder is written.
    SyncDescriptor(QFileInfo(m_target).absolutePath(), O_RDONLY | O_DIRECTORY);
    return true;
}

bool WriteFileReplacing(const QString& target, QByteArrayView bytes, QString* error)
{
    ReplacingFile file(target);
    if (!file.Open()) {
        if (error)
            *error = file.ErrorString();
        return false;
    }
    if (file.File().write(bytes.data(), bytes.size()) != bytes.size()) {
        if (error)
            *error = file.File().errorString();
        return false;
    }
    if (!file.Commit()) {
        if (error)
            *error = file.ErrorString();
        return false;
    }
    return true;
}

} // namespace platform::paths
