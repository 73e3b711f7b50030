// The jw_cad reader on any bytes: it reads the file whole or refuses it with a
// message, never reading past the block; what it read writes out again.
#include "core/dxf/DxfEntities.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDxfFile file;
    if (file.ReadJwBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))) == 2) {
        file.CalcExtents();
        (void)file.WriteJwData();
        (void)file.WriteDxf();
    }
    return 0;
}
