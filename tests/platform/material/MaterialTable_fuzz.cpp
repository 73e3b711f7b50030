// libFuzzer target: a material table over arbitrary bytes, with every call of the library made
// on it: the header record, every item's name and data record, and the reflection record of each.

#include "platform/material/MaterialTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::material;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    MaterialTable table;
    if (!table.OpenBytes(bytes))
        return 0;
    if (const auto record = table.ReadHeader())
        MaterialTableHeader::FromRecord(*record);
    for (int item = 0; item < table.ItemCount(); ++item) {
        if (table.ItemName(item).size() > 32)
            std::abort();
        if (const auto record = table.ItemData(item)) {
            if (std::size_t(record->size()) > size)
                std::abort();
            ReflectionRecord::FromRecord(*record);
        }
    }
    return 0;
}
