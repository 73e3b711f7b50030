// The layout reader on arbitrary bytes: every input ends in a read document or a refusal, never a
// crash, a hang or an allocation beyond the input.
#include "tests/support/FuzzDocument.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CCorbelDoc& document = fuzzsupport::FuzzDocument();
    document.LoadLayoutBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
