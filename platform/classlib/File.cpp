#include "platform/classlib/File.h"

#include "platform/classlib/Exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>

namespace {

QIODevice::OpenMode openModeOf(unsigned flags)
{
    QIODevice::OpenMode mode;
    if (flags & CFile::modeReadWrite)
        mode = QIODevice::ReadWrite;
    else if (flags & CFile::modeWrite)
        mode = QIODevice::WriteOnly;
    else
        mode = QIODevice::ReadOnly;
    if (!(flags & CFile::modeCreate))
        mode |= QIODevice::ExistingOnly;
    else if (mode != QIODevice::ReadOnly && !(flags & CFile::modeNoTruncate))
        mode |= QIODevice::Truncate;
    return mode;
}

CFileException::Cause openFailureCause(const QFile& file, unsigned flags)
{
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return (flags & CFile::modeCreate) ? CFileException::accessDenied
                                            : CFileException::fileNotFound;
    if (file.error() == QFileDevice::PermissionsError || !info.isReadable()
        || ((flags & (CFile::modeWrite | CFile::modeReadWrite)) && !info.isWritable()))
        return CFileException::accessDenied;
    return CFileException::genericException;
}

} // namespace

CFile::CFile() = default;

CFile::CFile(const QString& fileName, unsigned openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

CFile::~CFile() = default;

bool CFile::Open(const QString& fileName, unsigned openFlags, CFileException* error)
{
    m_file = std::make_unique<QFile>(fileName);
    m_strFileName = fileName;
    m_writeBackFrom = 0;
    // QFile would open a directory for reading; a file object never does.
    const bool opened = !QFileInfo(fileName).isDir() && m_file->open(openModeOf(openFlags));
    if (!opened) {
        if (error)
            *error = CFileException(openFailureCause(*m_file, openFlags), fileName);
        m_file.reset();
    }
    return opened;
}

QFile& CFile::file() const
{
    if (!m_file)
        ThrowFileError(CFileException::genericException);
    return *m_file;
}

void CFile::ThrowFileError(int cause) const
{
    throw CFileException(static_cast<CFileException::Cause>(cause), m_strFileName);
}

qint64 CFile::Read(void* buffer, qint64 count)
{
    if (count < 0)
        throw CInvalidArgException();
    const qint64 got = file().read(static_cast<char*>(buffer), count);
    if (got < 0)
        ThrowFileError(CFileException::hardIO);
    return got;
}

void CFile::Write(const void* buffer, qint64 count)
{
    if (count < 0)
        throw CInvalidArgException();
    if (file().write(static_cast<const char*>(buffer), count) != count)
        ThrowFileError(CFileException::diskFull);
    startWriteBack();
}

void CFile::startWriteBack()
{
    // A large file starts on its way to the disk while the rest is written, so that the sync that
    // makes it durable (a save's) waits only for its last part. Advice: a failure changes nothing.
    constexpr qint64 kWriteBackStep = 4 * 1024 * 1024;
    const qint64 end = m_file->pos();
    if (end - m_writeBackFrom < kWriteBackStep || !m_file->flush())
        return;
    (void)::sync_file_range(m_file->handle(), m_writeBackFrom, end - m_writeBackFrom, SYNC_FILE_RANGE_WRITE);
    m_writeBackFrom = end;
}

qint64 CFile::Seek(qint64 offset, SeekPosition from)
{
    const qint64 base = from == begin ? 0 : from == current ? GetPosition() : GetLength();
    const qint64 target = base + offset;
    if (target < 0 || !file().seek(target))
        ThrowFileError(CFileException::badSeek);
    return target;
}

qint64 CFile::GetPosition() const
{
    return file().pos();
}

qint64 CFile::GetLength() const
{
    return file().size();
}

void CFile::SetLength(qint64 length)
{
    if (length < 0 || !file().resize(length))
        ThrowFileError(CFileException::hardIO);
}

void CFile::Flush()
{
    if (!file().flush())
        ThrowFileError(CFileException::hardIO);
}

void CFile::Close()
{
    if (!m_file)
        return;
    const bool flushed = !m_file->isWritable() || m_file->flush();
    m_file->close();
    m_file.reset();
    if (!flushed)
        ThrowFileError(CFileException::hardIO);
}

void CFile::Abort()
{
    m_file.reset();
}
