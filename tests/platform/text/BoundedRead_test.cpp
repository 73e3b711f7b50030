// Whole-file reads bounded by a limit: the buffer follows the file's size, not the limit.
#include "platform/text/BoundedRead.h"
#include "support/WatchedDevice.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using platform::text::BoundedRead;
using platform::text::readBounded;

TEST(BoundedRead, SmallFilesTakeBuffersOfTheirSize)
{
    const qint64 limit = 32 * 1024 * 1024;
    // A sequential device cannot tell its size up front, so both ways of choosing the buffer are
    // run.
    for (const bool sequential : {false, true}) {
        WatchedDevice device("[a]\nb=c\n", sequential);
        QByteArray out;
        EXPECT_EQ(readBounded(device, limit, out), BoundedRead::Ok);
        EXPECT_EQ(out, "[a]\nb=c\n");
        // Eight bytes against a limit of 32 MiB: a buffer sized by the limit would show up here as
        // a read far above 64 KiB.
        EXPECT_LE(device.largestRead, 64 * 1024) << sequential;
    }
}

TEST(BoundedRead, LimitsHoldForFilesAndDevicesWithoutSize)
{
    const QByteArray bytes(1000, 'x');
    for (const bool sequential : {false, true}) {
        SCOPED_TRACE(sequential);
        // Filled beforehand so that the check for empty proves a refused read clears what the
        // caller had.
        QByteArray out("old");
        WatchedDevice over(bytes, sequential);
        EXPECT_EQ(readBounded(over, 999, out), BoundedRead::TooLarge);
        EXPECT_TRUE(out.isEmpty());
        WatchedDevice exact(bytes, sequential);
        // The limit is inclusive: 1000 bytes pass at 1000 and fail at 999.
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
    // Still at the start, so the next call on the same open file can read all 4096 bytes.
    EXPECT_EQ(big.pos(), 0);
    EXPECT_EQ(readBounded(big, 4096, out), BoundedRead::Ok);
    EXPECT_EQ(out.size(), 4096);
}
