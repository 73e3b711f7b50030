// Feeds arbitrary bytes to the compound-file reader, streams copied and in
// place; whatever it accepts is written back and must read again to the same tree.
// The tree read alongside its use, each storage's elements read by whoever comes to them first
// (the caller or the reading's thread), must be accepted or refused as the whole read is, and be
// the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/storage/CfbReader.h"
#include "platform/storage/CfbWriter.h"
#include "platform/storage/TreeBuilding.h"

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

// Goes through every storage as a reader does, waiting for (or reading) each one's elements;
// false once one never comes in.
bool visitAll(TreeBuilding& building, StorageNode& storage)
{
    if (Failed(building.waitFor(storage)))
        return false;
    for (auto& [name, element] : storage.children) {
        if (auto* below = std::get_if<std::shared_ptr<StorageNode>>(&element); below && !visitAll(building, **below))
            return false;
    }
    return true;
}

// The tree read alongside: StgOk and the root, or the failure.
CfbReadResult readAlongside(QByteArrayView bytes, TreeArena& arena)
{
    auto reader = std::make_unique<CfbTreeReader>(bytes, &arena, StreamBytes::InPlace);
    CfbReadResult result = reader->open();
    if (Failed(result.hr))
        return result;
    TreeBuilding building(std::move(reader));
    const bool visited = visitAll(building, *result.root);
    result.hr = building.finish();
    if (visited != Succeeded(result.hr))
        std::abort();
    return result;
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
    {
        TreeArena arena;
        const CfbReadResult alongside = readAlongside(bytes, arena);
        if (Failed(alongside.hr) != Failed(read.hr) || (read.root && !sameTree(*read.root, *alongside.root)))
            std::abort();
    }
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
