// Whole-file reads bounded by a limit: the buffer follows the file's size, not the limit.
#include "platform/text/BoundedRead.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using platform::text::BoundedRead;
using platform::text::readBounded;

namespace {

// A device that remembers the largest read asked of it, with or without a size of its own.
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

} // namespace

TEST(BoundedRead, SmallFilesTakeBuffersOfTheirSize)
{
    const qint64 limit = 32 * 1024 * 1024;
    for (const bool sequential : {false, true}) {
        WatchedDevice device("[a]\nb=c\n", sequential);
        QByteArray out;
        EXPECT_EQ(readBounded(device, limit, out), BoundedRead::Ok);
        EXPECT_EQ(out, "[a]\nb=c\n");
        EXPECT_LE(device.largestRead, 64 * 1024) << sequential;
    }
}

TEST(BoundedRead, LimitsHoldForFilesAndDevicesWithoutSize)
{
    const QByteArray bytes(1000, 'x');
    for (const bool sequential : {false, true}) {
        SCOPED_TRACE(sequential);
        QByteArray out("old");
        WatchedDevice over(bytes, sequential);
        EXPECT_EQ(readBounded(over, 999, out), BoundedRead::TooLarge);
        EXPECT_TRUE(out.isEmpty());
        WatchedDevice exact(bytes, sequential);
        EXPECT_EQ(readBounded(exact, 1000, out), BoundedRead::Ok);
        EXPECT_EQ(out, bytes);
    }
    // A regular file over the limit is refused by its size, before any read.
    QTemporaryDir dir;
    QFile big(dir.filePath(QStringLiteral("big")));
    ASSERT_TRUE(big.open(QIODevice::ReadWrite));
    ASSERT_TRUE(big.resize(4096));
    QByteArray out;
    EXPECT_EQ(readBounded(big, 4095, out), BoundedRead::TooLarge);
    EXPECT_EQ(big.pos(), 0);
    EXPECT_EQ(readBounded(big, 4096, out), BoundedRead::Ok);
    EXPECT_EQ(out.size(), 4096);
}
