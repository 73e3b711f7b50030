#pragma once

#include <QByteArray>

#include "platform/storage/Result.h"
#include "platform/storage/Tree.h"

namespace platform::storage {

// Writes the tree as a compound file of version 3: 512-byte sectors, streams
// under 4096 bytes in the mini stream, each storage's elements in a balanced
// red-black tree, class ids and timestamps zero. StgMediumFull when the tree
// does not fit the format.
HRESULT writeCompoundFile(const StorageNode& root, QByteArray& image);

} // namespace platform::storage
