// How the contents classes keep themselves in the document image: each in a storage named after
// its word, holding the stream of that name (index -1) or "<word>.<index>".
#pragma once

#include <QStringView>

#include <cstdint>
#include <functional>

class CCompoundStorage;
namespace platform::storage {
class Stream;
}

namespace ContentsStorage {

// Enters the storage `word` of the current storage and opens the stream (both created when
// saving), runs `use` on the stream, then commits and leaves the storage. What `use` returned,
// or 1 when the storage or the stream cannot be had (the object is then left as it was).
int WithStream(CCompoundStorage& storage, QStringView word, int index, bool save,
               const std::function<int(platform::storage::Stream&)>& use);
// How many elements the sub-storage of the current storage holds (0 when it is missing): a stored
// count cannot ask for more entries than that.
std::uint32_t CountElements(CCompoundStorage& storage, QStringView name);

} // namespace ContentsStorage
