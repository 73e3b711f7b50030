// The storage-contents section of a layout on arbitrary bytes: the input is a compound image (a
// layout's image without its 8-byte head, or one whose root stands for the document storage),
// read as a version chosen by its length. Every input is read or refused, never a crash, a hang
// or an allocation beyond the input.
#include "core/persist/CCompoundStorage.h"
#include "document/contents/CContentsSetManager.h"
#include "document/contents/ContentsFields.h"
#include "document/contents/ContentsSection.h"
#include "platform/storage/MemoryBlock.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto block = platform::storage::MemoryBlock::fromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    CCompoundStorage storage;
    if (!storage.OpenOnHGlobal(block))
        return 0;
    static constexpr int kVersions[] = {25, 28, 100, 101, 103};
    storage.m_version = kVersions[size % std::size(kVersions)];
    // A layout's image holds the section in its document storage; any other image at its root.
    storage.OpenStorage(u"CorbelDoc");
    CContentsSetManager sets;
    ContentsSection::Read(storage, sets);
    for (int k = 0; k < sets.Sets().GetSize(); ++k)
        (void)sets.Sets().GetSet(k)->Records();
    storage.Close();
    ContentsFields::FreeAll();
    return 0;
}
