// The DXF reader (text and binary) and the expansion of what it read, on any
// bytes: it ends, with the drawing or a message, within the expansion budget;
// what it read writes out as DXF and as a jw_cad data file.
#include "core/dxf/DxfEntities.h"
#include "core/dxf/DxfFlatten.h"

#include <cstddef>
#include <cstdint>

namespace {
// Small beside the import's: a few bytes of block arrays reach any budget, and the
// time an input takes grows with it, not the paths it reaches.
constexpr std::uint64_t kBudget = 2000;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDxfFile file;
    if (file.ReadDxf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))) {
        file.CalcExtents();
        DxfFlattener flattener(file, skMatrix2D(), kBudget);
        std::size_t shapes = 0;
        flattener.Run([&shapes](const DxfShape&) { ++shapes; });
        (void)file.WriteDxf();
        (void)file.WriteJwData();
    }
    return 0;
}
