/*
 * Reads, writes and seeks in a byte array held in memory instead of a file on disk. Reading and
 * writing share one position, which moves on by the bytes handled. It may lie past the end: a read
 * there gets nothing, and a write there fills the gap. Attach and Detach exchange the whole
 * contents and rewind.
 */
#include "platform/classlib/MemFile.h"

#include "platform/classlib/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

CMemFile::CMemFile(QByteArray data)
    : m_data(std::move(data))
{
}

void CMemFile::Attach(QByteArray data)
{
    m_data = std::move(data);
    m_position = 0;
}

QByteArray CMemFile::Detach()
{
    m_position = 0;
    return std::exchange(m_data, QByteArray());
}

qint64 CMemFile::Read(void* buffer, qint64 count)
{
    if (count < 0)
        throw CInvalidArgException();
    // The difference is negative when the position lies past the end, hence the lower bound: of 10
    // bytes, a read of 5 at position 8 gets 2, and one at 12 gets 0.
    const qint64 got = std::clamp<qint64>(m_data.size() - m_position, 0, count);
    if (got > 0)
        std::memcpy(buffer, m_data.constData() + m_position, static_cast<size_t>(got));
    m_position += got;
    return got;
}

void CMemFile::Write(const void* buffer, qint64 count)
{
    if (count < 0)
        throw CInvalidArgException();
    // Compared by subtraction, because m_position + count could itself overflow.
    if (count > std::numeric_limits<qsizetype>::max() - m_position)
        ThrowFileError(CFileException::diskFull);
    const qint64 endPosition = m_position + count;
    // Writing past the end after a seek fills the gap with zeros.
    if (endPosition > m_data.size())
        m_data.resize(endPosition, '\0');
    if (count > 0)
        std::memcpy(m_data.data() + m_position, buffer, static_cast<size_t>(count));
    m_position = endPosition;
}

qint64 CMemFile::Seek(qint64 offset, SeekPosition from)
{
    const qint64 base = from == begin ? 0 : from == current ? m_position : m_data.size();
    if ((offset < 0 && -offset > base) || (offset > 0 && offset > std::numeric_limits<qint64>::max() - base))
        ThrowFileError(CFileException::badSeek);
    m_position = base + offset;
    return m_position;
}

void CMemFile::SetLength(qint64 length)
{
    if (length < 0)
        ThrowFileError(CFileException::badSeek);
    m_data.resize(length, '\0');
    // A position beyond the new length is pulled back to it; a smaller one stays.
    m_position = std::min(m_position, length);
}

void CMemFile::Close()
{
    m_data.clear();
    m_position = 0;
}

void CMemFile::Abort()
{
    Close();
}
