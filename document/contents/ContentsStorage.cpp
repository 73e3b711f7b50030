/*
 * Wraps the entering and leaving of a sub-storage, so that a caller is back in its own current
 * storage afterwards.
 */
#include "document/contents/ContentsStorage.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ElementNames.h"
#include "core/skData.h"

namespace ContentsStorage {

int WithStream(CCompoundStorage& storage, QStringView word, int index, bool save,
               const std::function<int(platform::storage::Stream&)>& use)
{
    if (!skData::EnterStorage(storage, word, save))
        return 1;
    int result = 1;
    const IndexedName streamName = IndexedElementName(word, index);
    if (const auto stream = skData::OpenStream(storage, streamName, save))
        result = use(*stream);
    // Reached also when the stream could not be opened, since the storage entered above must be
    // left either way. The stream has gone out of scope by now.
    skData::CommitAndLeave(storage);
    return result;
}

std::uint32_t CountElements(CCompoundStorage& storage, QStringView name)
{
    if (!storage.OpenStorage(name))
        return 0;
    const auto count = std::uint32_t(storage.m_current->EnumElements().size());
    storage.LeaveStorage();
    return count;
}

} // namespace ContentsStorage
