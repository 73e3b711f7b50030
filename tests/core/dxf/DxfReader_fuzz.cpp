// The DXF reader and the expansion of what it read, on any bytes: it ends, with
// the drawing or a message, within the expansion budget.
#include "core/dxf/DxfEntities.h"
#include "core/dxf/DxfFlatten.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDxfFile file;
    if (file.ReadDxf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))) {
        file.CalcExtents();
        DxfFlattener flattener(file, skMatrix2D(), 20000);
        std::size_t shapes = 0;
        flattener.Run([&shapes](const DxfShape&) { ++shapes; });
        (void)file.WriteDxf();
    }
    return 0;
}
