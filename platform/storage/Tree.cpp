#include "platform/storage/Tree.h"

#include <vector>

namespace platform::storage {

QString elementName(const Element& element)
{
    return std::visit([](const auto& node) { return node->name; }, element);
}

const Element* StorageNode::find(QStringView name) const
{
    const auto it = children.find(foldElementName(name));
    return it == children.end() ? nullptr : &it->second;
}

void StorageNode::add(Element element)
{
    const QString key = foldElementName(elementName(element));
    children.insert_or_assign(key, std::move(element));
}

namespace {

// Marks a detached subtree so that handles still open on it report it gone.
void markRemoved(const Element& top)
{
    std::vector<Element> pending{top};
    while (!pending.empty()) {
        const Element element = std::move(pending.back());
        pending.pop_back();
        if (const auto* stream = std::get_if<std::shared_ptr<StreamNode>>(&element)) {
            (*stream)->removed = true;
            continue;
        }
        const auto& storage = std::get<std::shared_ptr<StorageNode>>(element);
        storage->removed = true;
        for (const auto& [key, child] : storage->children)
            pending.push_back(child);
    }
}

} // namespace

bool StorageNode::remove(QStringView name)
{
    const auto it = children.find(foldElementName(name));
    if (it == children.end())
        return false;
    markRemoved(it->second);
    children.erase(it);
    return true;
}

} // namespace platform::storage
