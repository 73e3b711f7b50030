/*
 * Lays out the whole scene file in one pass over a buffer: version, items by kind, node trees,
 * floor pictures, bounding box. The item kinds come in dependency order, since materials look up
 * images and geometries look up materials by number. BinaryImage and WriteBinary share build and
 * differ only in where the bytes go.
 */
#include "converter/scene/KorvathScene.h"

namespace korvath {

void Scene::build(BinaryBuffer& out, const FileVersion& version) const
{
    // The geometries make most of the file: room for them up front, so that the image is not
    // copied again and again as it grows.
    std::size_t estimate = 1024 + 256 * nodes.size();
    // Three 4-byte values per position, normal and triangle, two per texture coordinate: 100
    // positions, 100 normals, 50 triangles and 100 coordinates add 128 + 3000 + 800 = 3928.
    for (const auto& g : geometries)
        estimate += 128 + 12 * (g->m_positions.size() + g->m_normals.size() + g->m_triangles.size()) +
                    8 * g->m_texCoords.size();
    out.Reserve(estimate);
    out.WriteU32(version.major);
    out.WriteU32(version.minor);
    out.WriteU32(version.revision);

    ItemIndex index;
    std::uint32_t counter = 0;
    // One counter runs through all kinds: with 2 images and 3 materials, the images get 0 and 1,
    // the materials 2 to 4 and the first light 5. Reordering the sections would renumber the
    // items.
    const auto numbered = [&](const Item& item) { index[&item] = counter++; };

    out.WriteU32(std::uint32_t(images.size()));
    for (const auto& image : images) {
        out.WriteString(image->id);
        out.WriteString(image->name);
        out.WriteString(image->fileName);
        numbered(*image);
    }
    out.WriteU32(std::uint32_t(materials.size()));
    for (const auto& material : materials) {
        material->Write(out, index);
        numbered(*material);
    }
    out.WriteU32(std::uint32_t(lights.size()));
    for (const auto& light : lights) {
        light->Write(out);
        numbered(*light);
    }
    out.WriteU32(std::uint32_t(cameras.size()));
    for (const auto& camera : cameras) {
        out.WriteString(camera->id);
        out.WriteString(camera->name);
        out.WriteFloat(camera->fieldOfView);
        out.WriteFloat(camera->nearClip);
        out.WriteFloat(camera->farClip);
        numbered(*camera);
    }
    out.WriteU32(std::uint32_t(geometries.size()));
    for (const auto& geometry : geometries) {
        geometry->Write(out, index);
        numbered(*geometry);
    }

    // Nodes may show an item of any kind, so they follow once the index is complete. Only
    // top-level nodes are counted; each writes its own children.
    out.WriteU32(std::uint32_t(nodes.size()));
    for (const auto& node : nodes)
        node->Write(out, index);
    out.WriteU32(std::uint32_t(floorPictures.size()));
    for (const FloorPicture& picture : floorPictures) {
        out.WriteString(picture.fileName);
        out.WriteU32(std::uint32_t(picture.floorNumber));
    }
    for (float f : {boundingBox.min.x, boundingBox.min.y, boundingBox.min.z, boundingBox.max.x, boundingBox.max.y,
                    boundingBox.max.z})
        out.WriteFloat(f);
}

std::vector<std::uint8_t> Scene::BinaryImage(const FileVersion& version) const
{
    BinaryBuffer out;
    build(out, version);
    return out.bytes();
}

void Scene::WriteBinary(const QString& path, const FileVersion& version) const
{
    BinaryFileWriter writer;
    // An exception raised in build ends the call before WriteFile is reached.
    build(writer, version);
    writer.WriteFile(path);
}

}  // namespace korvath
