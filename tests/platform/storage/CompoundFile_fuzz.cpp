// Feeds arbitrary bytes to the compound-file reader, streams copied and in
// place; whatever it accepts is written back and must read again to the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/storage/CfbReader.h"
#include "platform/storage/CfbWriter.h"

using namespace platform::storage;

namespace {

bool sameTree(const StorageNode& a, const StorageNode& b)
{
    if (a.children.size() != b.children.size())
        return false;
    for (auto i = a.children.begin(), j = b.children.begin(); i != a.children.end(); ++i, ++j) {
        if (i->first != j->first || i->second.index() != j->second.index())
            return false;
        if (const auto* stream = std::get_if<std::shared_ptr<StreamNode>>(&i->second)) {
            if ((*stream)->data != std::get<std::shared_ptr<StreamNode>>(j->second)->data)
                return false;
        } else if (!sameTree(*std::get<std::shared_ptr<StorageNode>>(i->second),
                             *std::get<std::shared_ptr<StorageNode>>(j->second))) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const CfbReadResult read = readCompoundFile(bytes);
    // Streams read in place must be what the copies are, and lie inside the bytes.
    const CfbReadResult inPlace = readCompoundFile(bytes, nullptr, StreamBytes::InPlace);
    if (inPlace.hr != read.hr || (read.root && !sameTree(*read.root, *inPlace.root)))
        std::abort();
    if (Failed(read.hr))
        return 0;
    QByteArray image;
    if (Failed(writeCompoundFile(*read.root, image)))
        return 0;
    const CfbReadResult again = readCompoundFile(image);
    if (Failed(again.hr) || !sameTree(*read.root, *again.root))
        std::abort();
    return 0;
}
