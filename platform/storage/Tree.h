#pragma once

#include <map>
#include <memory>
#include <variant>

#include <QByteArray>
#include <QStringView>

#include "platform/storage/ElementName.h"

// The in-memory tree of a compound file: storages holding storages and
// streams. Handles (Storage, Stream) point into it; the reader builds it from
// bytes and the writer turns it back into bytes.
namespace platform::storage {

struct StreamNode;
struct StorageNode;

using Element = std::variant<std::shared_ptr<StorageNode>, std::shared_ptr<StreamNode>>;

struct StreamNode {
    QByteArray data;
    bool removed = false; // set when the stream was destroyed or replaced
};

struct StorageNode {
    // Keyed by name, in the order of the file's directory tree; an element's
    // name is its key.
    std::map<ElementName, Element, ElementNameOrder> children;
    bool removed = false;

    const Element* find(QStringView name) const;
    // Adds a child; false, adding nothing, when an element has the name
    // already or the name is too long for the format.
    bool add(QStringView name, Element element);
    // Removes the named child and marks it (and everything below) removed.
    bool remove(QStringView name);
};

} // namespace platform::storage
