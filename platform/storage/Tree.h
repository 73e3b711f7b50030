#pragma once

#include <map>
#include <memory>
#include <variant>

#include <QByteArray>
#include <QString>

#include "platform/storage/ElementName.h"

// The in-memory tree of a compound file: storages holding storages and
// streams. Handles (Storage, Stream) point into it; the reader builds it from
// bytes and the writer turns it back into bytes.
namespace platform::storage {

struct StreamNode;
struct StorageNode;

using Element = std::variant<std::shared_ptr<StorageNode>, std::shared_ptr<StreamNode>>;

struct StreamNode {
    QString name;
    QByteArray data;
    bool removed = false; // set when the stream was destroyed or replaced
};

struct StorageNode {
    QString name;
    // Keyed by the folded name, in the order of the file's directory tree.
    std::map<FoldedName, Element, FoldedNameOrder> children;
    bool removed = false;

    const Element* find(QStringView name) const;
    // Adds a child; false, adding nothing, when an element has the name
    // already or the name is too long for the format.
    bool add(Element element);
    // Removes the named child and marks it (and everything below) removed.
    bool remove(QStringView name);
};

QString elementName(const Element& element);

} // namespace platform::storage
