/*
 * Writes a scene tree recursively, each node ahead of its children.
 */
#include "converter/scene/KorvathNode.h"

#include "converter/scene/KorvathException.h"

namespace korvath {

Node* Node::AddChild(Node* child)
{
    // The unique_ptr will delete the child, so it must come from new and have no other owner.
    children.emplace_back(child);
    return child;
}

void Node::Write(BinaryBuffer& out, const ItemIndex& index) const
{
    out.WriteString(id);
    out.WriteString(name);
    for (float f : matrix.m)
        out.WriteFloat(f);
    // Tested before index.at so that the exception names both node and item.
    if (item && !index.count(item))
        ThrowException("node %s shows %s, which is not in the scene", id.c_str(), item->id.c_str());
    out.WriteU32(item ? index.at(item) : 0xFFFFFFFFu);
    out.WriteU32(std::uint32_t(attributes.size()));
    for (const auto& [key, value] : attributes) {
        out.WriteString(key);
        value.Write(out);
    }
    out.WriteU32(std::uint32_t(children.size()));
    for (const auto& child : children)
        child->Write(out, index);
}

}  // namespace korvath
