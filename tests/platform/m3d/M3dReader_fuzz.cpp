// libFuzzer target: the part model reader over arbitrary bytes, as a whole file and as model
// data loaded from memory, with the block, definition and symbol reads behind them.

#include "platform/m3d/CCWSDKApi.h"
#include "platform/m3d/M3dBitmap.h"
#include "platform/m3d/M3dModel.h"
#include "platform/m3d/M3dSymbol.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::m3d;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    BmpInfo info;
    readBmpInfo(bytes, info);
    M3dModel model;
    if (readModelFile(bytes, model) == M3dError::None)
        model.bounds();
    std::vector<SymbolDef> defs;
    parseSymbolBlock(bytes, defs);

    // The same bytes as model data, through the library's memory load.
    CCWSDKApi api;
    const int parts = api.Mmi_LoadFileFromMemory(0, bytes, nullptr, 0, nullptr);
    if (parts >= 0) {
        Mmt_PartsDefInfo def;
        api.Mmi_GetPartsDefInfoEx(parts, &def);
        PointF_t corner;
        api.Mmi_GetPartsBoundary(parts, 1, &corner);
        int handle = 0;
        if (api.Mmi_GetSymbolBlockHandleEx2(parts, &handle) == 0) {
            int state = 0, kind = 0;
            const char* record = nullptr;
            for (api.Mmi_FindFirstSymbolDef(handle, &state, &kind, &record); record;
                 api.Mmi_FindNextSymbolDef(handle, &state, &kind, &record)) {
            }
        }
        wireSymbol(*api.partsModel(parts));
    }
    return 0;
}
