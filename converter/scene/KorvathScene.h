// The scene that is published: every item and top-level node it owns, the floor-plan
// pictures and the bounding box, written as the binary scene file.
#pragma once

#include "converter/scene/KorvathNode.h"

#include <QString>

#include <memory>
#include <vector>

namespace korvath {

class Scene {
public:
    // Each takes ownership of a newly created item or node and appends it; the item back,
    // for filling in.
    Image* AddImage(Image* item) { return add(images, item); }
    Material* AddMaterial(Material* item) { return add(materials, item); }
    Light* AddLight(Light* item) { return add(lights, item); }
    Camera* AddCamera(Camera* item) { return add(cameras, item); }
    Geometry* AddGeometry(Geometry* item) { return add(geometries, item); }
    Node* AddNode(Node* node) { return add(nodes, node); }

    int GetLightCount() const { return int(lights.size()); }
    int GetNodeCount() const { return int(nodes.size()); }
    Node* GetNode(int index) const { return nodes.at(std::size_t(index)).get(); }

    void AddFloorPicture(const FloorPicture& picture) { floorPictures.push_back(picture); }
    void SetBoundingBox(const BoundingBox& box) { boundingBox = box; }

    // The whole file built in memory, then written in one piece through a temporary file
    // that replaces `path` only when complete. Raises korvath::Exception on any failure,
    // leaving `path` as it was.
    void WriteBinary(const QString& path, const FileVersion& version) const;
    // The file's bytes, for writing elsewhere; raises as WriteBinary does.
    std::vector<std::uint8_t> BinaryImage(const FileVersion& version) const;

    std::vector<std::unique_ptr<Image>> images;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<Light>> lights;
    std::vector<std::unique_ptr<Camera>> cameras;
    std::vector<std::unique_ptr<Geometry>> geometries;
    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<FloorPicture> floorPictures;
    BoundingBox boundingBox;

private:
    template <class T>
    static T* add(std::vector<std::unique_ptr<T>>& list, T* item)
    {
        list.emplace_back(item);
        return item;
    }
    void build(BinaryBuffer& out, const FileVersion& version) const;
};

}  // namespace korvath
