// The group part file reader on arbitrary bytes: every input is loaded or refused, never a
// crash, a hang or an allocation beyond the input; a refused input leaves the layout as it was.
#include "tests/support/FuzzDocument.h"

#include "core/skPrimitiveList.h"
#include "document/GroupPartFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CCorbelDoc& document = fuzzsupport::NewFuzzLayout();
    const qsizetype before = document.GetPrimitiveList()->GetCount();
    const GroupPartFile::LoadResult result = GroupPartFile::Load(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), document);
    if (result.outcome != GroupPartFile::Outcome::Loaded) {
        if (document.GetPrimitiveList()->GetCount() != before)
            std::abort(); // a refused file changed the layout
    } else {
        document.OnNewDocument(); // the next input starts from an empty layout again
    }
    return 0;
}
