// A node of the scene's tree: its matrix, the item it shows, its attributes in ascending
// byte order of their keys, and the children it owns.
#pragma once

#include "converter/scene/KorvathItems.h"
#include "converter/scene/Matrix44.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korvath {

class Node {
public:
    Node() = default;
    Node(std::string id, std::string name) : id(std::move(id)), name(std::move(name)) {}

    void SetId(const std::string& text) { id = text; }
    void SetName(const std::string& text) { name = text; }
    void SetMatrix(const Matrix44& m) { matrix = m; }
    const Matrix44& GetMatrix() const { return matrix; }
    void SetItem(const Item* shown) { item = shown; }
    const Item* GetItem() const { return item; }
    // The first value given for a key stays; later ones are ignored.
    void SetAttribute(const std::string& key, const Extra& value) { attributes.try_emplace(key, value); }
    // Takes ownership; the child, for filling in.
    Node* AddChild(Node* child);

    // The record and, depth first, those of the children; raises korvath::Exception for an
    // item outside the scene.
    void Write(BinaryBuffer& out, const ItemIndex& index) const;

    std::string id;
    std::string name;
    Matrix44 matrix;
    const Item* item = nullptr;
    std::map<std::string, Extra> attributes;  // std::string orders by bytes, shorter first
    std::vector<std::unique_ptr<Node>> children;
};

}  // namespace korvath
