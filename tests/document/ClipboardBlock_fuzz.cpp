// The plan's clipboard block reader on arbitrary bytes, as a paste reads it (kind 4, a paste
// list for a block the user places): every input is pasted or refused, never a crash, a hang or
// an allocation beyond the input; a refused block adds nothing to the layout or the paste list.
#include "tests/support/FuzzDocument.h"

#include "core/skPrimitiveList.h"
#include "document/SelectionTransfer.h"
#include "platform/classlib/MemArchive.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CCorbelDoc& document = fuzzsupport::NewFuzzLayout();
    skPrimitiveList& pending = *document.GetPasteState().m_pPasteList;
    const qsizetype before = document.GetPrimitiveList()->GetCount();
    const skPoint offset{1000.0, 1000.0};
    const bool read = LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), [&](CArchive& ar) {
        SelectionTransfer::ReadSelection(ar, document, SelectionTransfer::KindUnlockA, &offset, &pending);
    });
    if (!read) {
        if (document.GetPrimitiveList()->GetCount() != before || pending.GetCount() != 0)
            std::abort(); // a refused block changed the layout
        return 0;
    }
    document.ClearPasteList();
    document.OnNewDocument(); // the next input starts from an empty layout again
    return 0;
}
