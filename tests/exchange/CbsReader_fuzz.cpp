// The CBS reader on arbitrary bytes: every input is read into a layout, never a crash, a hang or
// an allocation beyond what the input holds.
#include "exchange/cbs/skCbsFile.h"
#include "tests/support/FuzzDocument.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CCorbelDoc& document = fuzzsupport::FuzzDocument();
    document.InitDocument();
    skCbsFile reader(&document);
    reader.ReadBytes(*document.GetPrimitiveList(), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
