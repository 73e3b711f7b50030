#pragma once
// A minimal -lh5- encoder for the tests: every byte a literal, in blocks of at most 65535 codes,
// each block with its own tables: the code-length table a single symbol (length 8), the literal
// table 256 codes of length 8 (so each byte's code is the byte itself) and the offset table a
// single unused symbol. Valid for any decoder of the format; lhasa checks what it writes.

#include <QByteArray>

#include <algorithm>

namespace lhatest {

class Lh5Encoder
{
public:
    static QByteArray encode(const QByteArray &content)
    {
        Lh5Encoder out;
        for (qsizetype start = 0; start < content.size(); start += kMaxBlock) {
            const qsizetype count = std::min<qsizetype>(kMaxBlock, content.size() - start);
            out.put(unsigned(count), 16);
            out.put(0, 5);      // code-length table: a single symbol,
            out.put(8 + 2, 5);  // which stands for length 8
            out.put(256, 9);    // literal table: 256 lengths, each the single symbol (no bits)
            out.put(0, 4);      // offset table: a single symbol,
            out.put(0, 4);      // never used
            for (qsizetype i = start; i < start + count; ++i)
                out.put(static_cast<unsigned char>(content[i]), 8);
        }
        return out.finish();
    }

private:
    static constexpr qsizetype kMaxBlock = 0xFFFF;

    // Bits go out most significant first.
    void put(unsigned value, int bits)
    {
        for (int bit = bits - 1; bit >= 0; --bit) {
            m_byte = static_cast<unsigned char>(m_byte << 1 | ((value >> bit) & 1));
            if (++m_used == 8) {
                m_bytes += char(m_byte);
                m_byte = 0;
                m_used = 0;
            }
        }
    }
    QByteArray finish()
    {
        if (m_used > 0)
            m_bytes += char(m_byte << (8 - m_used));
        return m_bytes;
    }

    QByteArray m_bytes;
    unsigned char m_byte = 0;
    int m_used = 0;
};

} // namespace lhatest
