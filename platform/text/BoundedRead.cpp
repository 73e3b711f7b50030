#include "platform/text/BoundedRead.h"

#include <QFileDevice>

#include <algorithm>

namespace platform::text {

BoundedRead readBounded(QIODevice &device, qint64 limit, QByteArray &out)
{
    constexpr qint64 kPiece = 64 * 1024;
    out.clear();
    const qint64 expected = device.isSequential() ? 0 : std::max<qint64>(device.size() - device.pos(), 0);
    if (expected > limit)
        return BoundedRead::TooLarge;
    // One byte past the expected size shows whether the file ends there. A file that grew
    // meanwhile, or a device without a size, goes on in pieces until a read gives nothing.
    out = device.read(expected + 1);
    while ((device.isSequential() || out.size() > expected) && out.size() <= limit) {
        const QByteArray more = device.read(std::min(kPiece, limit + 1 - out.size()));
        if (more.isEmpty())
            break;
        out += more;
    }
    if (out.size() > limit) {
        out.clear();
        return BoundedRead::TooLarge;
    }
    if (const auto *file = qobject_cast<const QFileDevice *>(&device); file && file->error() != QFileDevice::NoError) {
        out.clear();
        return BoundedRead::Error;
    }
    return BoundedRead::Ok;
}

} // namespace platform::text
