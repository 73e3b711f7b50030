#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "platform/storage/Result.h"
#include "platform/storage/Tree.h"

namespace platform::storage {

// Takes a compound file's bytes in order as the writer makes them, so that a
// large image goes to its file without being gathered in memory first.
class ImageSink {
public:
    virtual ~ImageSink() = default;
    // The image's size in bytes, given once before any bytes; false stops the writing.
    virtual bool begin(std::uint64_t size) = 0;
    // The next bytes; false stops the writing.
    virtual bool write(const char* data, std::size_t size) = 0;
};

// Writes the tree as a compound file of version 3: 512-byte sectors, streams
// under 4096 bytes in the mini stream, each storage's elements in a balanced
// red-black tree, class ids and timestamps zero. The whole layout is planned
// before the first byte, so the sink learns the size first and then gets the
// sectors in file order. StgMediumFull when the tree does not fit the format,
// StgWriteFault when the sink refuses bytes. `elements`, when known, is about
// how many elements the tree has (the writer lists them all before it writes).
HRESULT writeCompoundFile(const StorageNode& root, ImageSink& sink, std::size_t elements = 0);

// The same into a byte array.
HRESULT writeCompoundFile(const StorageNode& root, QByteArray& image, std::size_t elements = 0);

} // namespace platform::storage
