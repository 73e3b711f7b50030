#pragma once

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

} // namespace platform::storage
