// Archives of any bytes: every header and every member's content is read.
#include "platform/lha/LhaReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    platform::lha::Reader reader(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    int members = 0;
    while (auto m = reader.next()) {
        if (++members > 10000)
            break;
        // A few bytes can declare a member of gigabytes that unpacks as declared; the target stops
        // each member early, since the time would go to the decoder, not to the reading of headers.
        qsizetype unpacked = 0;
        reader.readContent([&unpacked](QByteArrayView piece) { return (unpacked += piece.size()) <= (16 << 20); });
    }
    return 0;
}
