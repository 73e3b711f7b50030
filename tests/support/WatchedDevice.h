// A test device over fixed bytes that remembers the largest read asked of it, with or without a
// size of its own: without one it behaves as a pipe does, telling nothing of what is to come.
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

class WatchedDevice : public QIODevice {
public:
    WatchedDevice(const QByteArray &bytes, bool sequential) : m_bytes(bytes), m_sequential(sequential)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return m_sequential; }
    qint64 size() const override { return m_sequential ? 0 : m_bytes.size(); }
    qint64 largestRead = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        largestRead = std::max(largestRead, maxSize);
        const qint64 n = std::min(maxSize, m_bytes.size() - m_offset);
        std::copy_n(m_bytes.constData() + m_offset, n, data);
        m_offset += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qsizetype m_offset = 0;
    bool m_sequential;
};

