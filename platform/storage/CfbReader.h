#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include <QByteArrayView>
#include <QString>

#include "platform/storage/Result.h"
#include "platform/storage/Tree.h"

namespace platform::storage {

struct CfbReadResult {
    HRESULT hr = StgOk;
    QString message; // what is wrong with the bytes, when hr is a failure
    std::shared_ptr<StorageNode> root;
};

// Deepest nesting of storages that a file may hold; the storage cursor never
// goes beyond 100.
constexpr int MaxStorageNesting = 1000;

// Reads a compound file of version 3 into a tree. Every sector number,
// chain, size and directory link is checked against the bytes, so a truncated
// or corrupt file gives StgInvalidHeader or StgDocFileCorrupt with a message,
// never more memory than the bytes can justify.
// The tree's nodes come from the arena when one is given, which must then
// outlive them; from the heap otherwise.
// In place, a stream that lies in one piece in the bytes is not copied: its
// data refers to them (and is copied when written to), so the bytes must stay
// as they are for as long as the tree and every copy of a stream's data.
enum class StreamBytes { Copied, InPlace };
CfbReadResult readCompoundFile(QByteArrayView bytes, TreeArena* arena = nullptr,
                               StreamBytes streams = StreamBytes::Copied);

// The same in two steps, so that a tree can be gone through while it is still being read.
// open() reads the header and the tables (where most broken files fail) and hands out the root;
// build() then reads the storages' elements, storage by storage, depth first, and may run on
// a thread of its own. A storage stands Pending (StorageNode::built) until its elements are in,
// then Built; Failed when build() finds the file broken, or is stopped, before it got there.
// build() touches a storage's elements no more once it stands Built.
// Between build() and the reader of the tree, while build() runs.
struct TreeBuildControl {
    // Told by the reader, looked at between storages:
    std::atomic<bool> stop{false}; // ends the building as failed
    // A storage waited for: read next, and then what lies below it.
    std::atomic<const StorageNode*> wanted{nullptr};
    // Told by build(): the storages read so far, and Finished at its end (whatever the end). Those
    // waiting for it are woken when the storage asked for is in, every WakeEvery storages, and at
    // the end.
    std::atomic<std::uint32_t> progress{0};
    static constexpr std::uint32_t Finished = UINT32_MAX;
    static constexpr std::uint32_t WakeEvery = 16;
};

class CfbTreeReader {
public:
    CfbTreeReader(QByteArrayView bytes, TreeArena* arena, StreamBytes streams);
    ~CfbTreeReader();
    CfbTreeReader(const CfbTreeReader&) = delete;
    CfbTreeReader& operator=(const CfbTreeReader&) = delete;

    CfbReadResult open();
    // After open(): the entries the directory has room for.
    std::uint64_t directoryEntries() const;
    // After a successful open(): StgOk, or why the tree was not read whole (the message says
    // what is wrong with the bytes).
    HRESULT build(TreeBuildControl* control, QString* message = nullptr);

private:
    class Reader;
    std::unique_ptr<Reader> m_reader;
};

} // namespace platform::storage
