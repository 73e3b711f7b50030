#include "core/dxf/DxfLineSource.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype kBlockBytes = 256 * 1024;

} // namespace

DxfLineSource::DxfLineSource(QIODevice& device, QByteArray head, qint64 limit)
    : m_device(device), m_buffer(std::move(head)), m_left(std::max<qint64>(0, limit - m_buffer.size()))
{
}

bool DxfLineSource::Fill()
{
    if (m_ended)
        return false;
    // What is left moves to the front; the block is read behind it.
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    const qsizetype kept = m_buffer.size();
    const qsizetype wanted = qsizetype(std::min<qint64>(kBlockBytes, m_left));
    if (wanted > 0) {
        m_buffer.resize(kept + wanted);
        const qint64 got = m_device.read(m_buffer.data() + kept, wanted);
        m_buffer.resize(kept + qsizetype(std::max<qint64>(got, 0)));
        m_left -= std::max<qint64>(got, 0);
        if (got > 0)
            return true;
    }
    m_ended = true;
    return false;
}

bool DxfLineSource::Next(QByteArrayView& line)
{
    for (;;) {
        const char* begin = m_buffer.constData() + m_pos;
        const qsizetype size = m_buffer.size() - m_pos;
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
