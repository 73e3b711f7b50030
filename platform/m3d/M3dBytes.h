#pragma once
// Little-endian reading and writing of the part model file's numbers. The reader is bounded:
// any read past the end sets a sticky failure flag and yields zeros, so a parser can read a
// whole record and check once.

#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <cstring>

namespace platform::m3d {

class ByteReader
{
public:
    explicit ByteReader(const QByteArray& data, qsizetype begin = 0, qsizetype end = -1)
        : m_data(data.constData()), m_pos(begin), m_end(end < 0 ? data.size() : end)
    {
        if (begin < 0 || begin > m_end || m_end > data.size())
            fail();
    }

    bool ok() const { return m_ok; }
    void fail() { m_ok = false; m_pos = m_end; }
    qsizetype pos() const { return m_pos; }
    qsizetype remaining() const { return m_end - m_pos; }

    // True when n more bytes are available; a failure otherwise.
    bool need(quint64 n)
    {
        if (!m_ok || n > quint64(remaining())) {
            fail();
            return false;
        }
        return true;
    }

    quint8 u8() { return need(1) ? quint8(m_data[m_pos++]) : 0; }
    quint16 u16() { return take<quint16>(); }
    quint32 u32() { return take<quint32>(); }
    qint32 i32() { return take<qint32>(); }
    float f32()
    {
        const quint32 bits = u32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    double f64()
    {
        const quint64 bits = take<quint64>();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    QByteArray bytes(quint64 n)
    {
        if (!need(n))
            return {};
        QByteArray out(m_data + m_pos, qsizetype(n));
        m_pos += qsizetype(n);
        return out;
    }
    void skip(quint64 n)
    {
        if (need(n))
            m_pos += qsizetype(n);
    }

private:
    template <typename T> T take()
    {
        if (!need(sizeof(T)))
            return 0;
        const T v = qFromLittleEndian<T>(m_data + m_pos);
        m_pos += sizeof(T);
        return v;
    }

    const char* m_data;
    qsizetype m_pos;
    qsizetype m_end;
    bool m_ok = true;
};

class ByteWriter
{
public:
    QByteArray& data() { return m_data; }
    qsizetype size() const { return m_data.size(); }

    void u8(quint8 v) { m_data.append(char(v)); }
    void u16(quint16 v) { put(v); }
    void u32(quint32 v) { put(v); }
    void i32(qint32 v) { put(v); }
    void f32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, sizeof v);
        put(bits);
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof v);
        put(bits);
    }
    void bytes(const QByteArray& b) { m_data.append(b); }
    void zeros(qsizetype n) { m_data.append(n, '\0'); }
    // Overwrites a u32 written earlier (lengths known only afterwards).
    void patchU32(qsizetype at, quint32 v) { qToLittleEndian<quint32>(v, m_data.data() + at); }

private:
    template <typename T> void put(T v)
    {
        char buf[sizeof(T)];
        qToLittleEndian<T>(v, buf);
        m_data.append(buf, sizeof(T));
    }

    QByteArray m_data;
};

} // namespace platform::m3d
