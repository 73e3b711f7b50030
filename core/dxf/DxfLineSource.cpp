#include "core/dxf/DxfLineSource.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

DxfLineSource::DxfLineSource(QIODevice& device, QByteArray head, qint64 limit)
    : m_device(device), m_size(head.size()), m_left(std::max<qint64>(0, limit - head.size()))
{
    // A short text takes only the room it needs: a block's worth for every small file read
    // would cost more than reading it.
    const qint64 rest = std::min(m_left, std::max<qint64>(device.bytesAvailable(), 0));
    const qint64 first = std::min<qint64>(head.size() + rest, kBlockBytes);
    m_buffer.resize(std::size_t(std::max<qint64>(head.size(), first)));
    if (!head.isEmpty())
        std::memcpy(m_buffer.data(), head.constData(), std::size_t(head.size()));
}

bool DxfLineSource::Fill()
{
    if (m_ended)
        return false;
    // What is left moves to the front and the rest of the buffer is filled behind it. The buffer
    // grows while it has less than half a block free and more may come (a line longer than the
    // buffer, or a text that started small).
    const qsizetype kept = m_size - m_pos;
    if (kept > 0 && m_pos > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, std::size_t(kept));
    m_pos = 0;
    m_size = kept;
    const qsizetype room = qsizetype(m_buffer.size()) - kept;
    if (room < kBlockBytes / 2 && (room == 0 || !m_device.atEnd()))
        m_buffer.resize(std::max<std::size_t>(m_buffer.size() * 2, 64));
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
