#include "core/dxf/DxfLineSource.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

DxfLineSource::DxfLineSource(QIODevice& device, QByteArray head, qint64 limit)
    : m_device(device), m_buffer(std::max(head.size(), kBlockBytes)), m_size(head.size()),
      m_left(std::max<qint64>(0, limit - head.size()))
{
    std::memcpy(m_buffer.data(), head.constData(), std::size_t(head.size()));
}

bool DxfLineSource::Fill()
{
    if (m_ended)
        return false;
    // What is left moves to the front and the rest of the buffer is filled behind it; a line
    // longer than the buffer makes it grow.
    const qsizetype kept = m_size - m_pos;
    std::memmove(m_buffer.data(), m_buffer.data() + m_pos, std::size_t(kept));
    m_pos = 0;
    m_size = kept;
    if (qsizetype(m_buffer.size()) - kept < kBlockBytes / 2)
        m_buffer.resize(m_buffer.size() * 2);
    const qsizetype wanted = qsizetype(std::min<qint64>(qsizetype(m_buffer.size()) - kept, m_left));
    if (wanted > 0) {
        const qint64 got = std::max<qint64>(m_device.read(m_buffer.data() + kept, wanted), 0);
        m_size += qsizetype(got);
        m_left -= got;
        if (got > 0)
            return true;
    }
    m_ended = true;
    return false;
}

bool DxfLineSource::Next(QByteArrayView& line)
{
    for (;;) {
        const char* begin = m_buffer.data() + m_pos;
        const qsizetype size = m_size - m_pos;
        const char* end = begin;
        const char* const stop = begin + size;
        while (end != stop && *end != '\n' && *end != '\r')
            ++end;
        // A line is whole once its end is seen (and, for a CR, the byte after it) or the text has ended.
        const bool whole = end != stop ? (*end == '\n' || end + 1 != stop || m_ended) : m_ended;
        if (!whole) {
            Fill();
            continue;
        }
        if (size == 0)
            return false;
        line = QByteArrayView(begin, end - begin);
        if (end != stop) {
            const bool cr = *end == '\r';
            ++end;
            if (cr && end != stop && *end == '\n')
                ++end;
        }
        m_pos += end - begin;
        return true;
    }
}
