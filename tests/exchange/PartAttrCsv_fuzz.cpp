// The part attribute CSV import's row reader and checks on arbitrary bytes, and the plan-symbol
// rescaling on the same bytes taken as a symbol block: never a crash, a hang or a read outside.
#include "exchange/partsdata/PartAttrCsv.h"
#include "exchange/partsdata/PlanSymbolBlock.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // No parts folders: every row is read and checked, and none can reach a file.
    PartAttrCsv::ImportPartAttributes(PartAttrCsv::DecodeCsvFile(bytes), {}, QString());
    QByteArray block = bytes;
    QString note;
    RescalePlanSymbolBlock(block, 1000.0, 500.0, 1.0, note);
    return 0;
}
