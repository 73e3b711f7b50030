// The storage-contents drag payload on arbitrary bytes: a payload is read whole or not at all,
// never a crash, a hang or an allocation beyond what its length allows.
#include "document/contents/ContentsDragData.h"

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ContentsDragData::Payload payload;
    const bool read = ContentsDragData::Parse(bytes, payload);
    if (!read && !payload.sets.empty())
        std::abort(); // a damaged payload adds nothing
    if (read && payload.sets.size() != qFromLittleEndian<std::uint32_t>(bytes.constData() + 20))
        std::abort(); // a payload read whole holds the sets its header counts
    return 0;
}
