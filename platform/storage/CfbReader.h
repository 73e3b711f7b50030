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
// a thread of its own. A storage stands Pending (StorageNode::built) until a thread begins on its
// elements, Building while it reads them, then Yes; Failed when the file is found broken, or the
// building is stopped, before they were in. A thread that needs a Pending storage's elements reads
// them itself (readClaimed); build() leaves a storage alone once another thread has begun on it,
// and ends when every storage is in, none is being read, or the reading failed.
struct TreeBuildControl {
    // Told by the reader, looked at between storages: ends the building as failed.
    std::atomic<bool> stop{false};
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
    // While build() runs: reads a Pending storage's elements on the calling thread, unless
    // another thread has begun on them; a broken file stops build(), which then tells why.
    void readClaimed(StorageNode& node, TreeBuildControl& control);

private:
    class Reader;
    std::unique_ptr<Reader> m_reader;
};

} // namespace platform::storage
