#pragma once

#include <QByteArray>

class QIODevice;

// Reading a whole text file that may be hostile: never more than a limit, and never a buffer of
// the limit's size for a small file.
namespace platform::text {

enum class BoundedRead {
    Ok,
    TooLarge, // more than the limit: nothing is returned
    Error,
};

// Reads what is left of an open device into out. A file larger than the limit is refused by its
// size before any read; a file that grows meanwhile, or a device without a size, is read in
// pieces up to one byte past the limit.
BoundedRead readBounded(QIODevice &device, qint64 limit, QByteArray &out);

} // namespace platform::text
