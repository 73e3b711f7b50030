// libFuzzer target: a material table over arbitrary bytes, with every call of the library made
// on it: the header record, every item's name and data record, and the reflection record of each.
// Whatever the bytes, the header's values as read fit the engine (its placement's flag word can
// still be stepped by one, as the 3D window does) and a reflection's strength is a number.

#include "platform/material/MaterialTable.h"
#include "platform/material/MaterialTexture.h"

#include <cmath>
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
    if (const auto record = table.ReadHeader()) {
        const MaterialTableHeader header = MaterialTableHeader::Read(*record);
        for (const double value : {header.width, header.height})
            if (!(value > 0 && value <= 1e9))
                std::abort();
        if (!(header.opacity >= 0 && header.opacity <= 1) || (header.tiling != 0 && !header.IsTileSize()))
            std::abort();
        platform::engine3d::TextureMapping placement = TexturePlacement(header);
        placement.flags += 1;
        if (placement.flags <= 0)
            std::abort();
    }
    for (int item = 0; item < table.ItemCount(); ++item) {
        if (table.ItemName(item).size() > 32)
            std::abort();
        if (const auto record = table.ItemData(item)) {
            if (std::size_t(record->size()) > size)
                std::abort();
            if (const auto reflection = ReflectionRecord::FromRecord(*record)) {
                if (!std::isfinite(reflection->first))
                    std::abort();
                reflection->HighlightSize();
            }
        }
    }
    return 0;
}
