// The items of a scene: pictures, materials, lights, cameras and geometries, and the
// attribute values of its nodes. Each item knows how to write its record of the binary
// scene file, where references to other items are their running numbers.
#pragma once

#include "converter/scene/BinaryBuffer.h"
#include "converter/scene/KorvathValues.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace korvath {

enum ItemType { ItemCamera = 0, ItemGeometry = 1, ItemImage = 2, ItemLight = 3, ItemMaterial = 4 };

class Item;
// The running number of every item written so far.
using ItemIndex = std::map<const Item*, std::uint32_t>;

class Item {
public:
    Item(std::string id, std::string name) : id(std::move(id)), name(std::move(name)) {}
    virtual ~Item() = default;
    virtual ItemType GetType() const = 0;

    std::string id;
    std::string name;
};

// The running number of a referenced item, -1 for none; raises korvath::Exception naming
// both items when the reference leads outside the scene.
std::uint32_t ReferenceIndex(const ItemIndex& index, const Item* item, const Item& from);

class Camera : public Item {
public:
    using Item::Item;
    ItemType GetType() const override { return ItemCamera; }
    void SetFieldOfView(float v) { fieldOfView = v; }
    void SetNearClip(float v) { nearClip = v; }
    void SetFarClip(float v) { farClip = v; }

    float fieldOfView = 0, nearClip = 0, farClip = 0;
};

class Image : public Item {
public:
    using Item::Item;
    ItemType GetType() const override { return ItemImage; }
    void SetFileName(const std::string& file) { fileName = file; }

    std::string fileName;
};

class Material : public Item {
public:
    using Item::Item;
    ItemType GetType() const override { return ItemMaterial; }
    void SetColorA(const Color& c) { colorA = c; }
    void SetColorB(const Color& c) { colorB = c; }
    void SetColorC(const Color& c) { colorC = c; }
    void SetColorD(const Color& c) { colorD = c; }
    void SetShininess(float v) { shininess = v; }
    void SetTexture(const Image* image) { texture = image; }
    void Write(BinaryBuffer& out, const ItemIndex& index) const;

    Color colorA, colorB, colorC, colorD;
    float shininess = 0;
    const Image* texture = nullptr;
};

class Light : public Item {
public:
    using Item::Item;
    ItemType GetType() const override { return ItemLight; }
    void SetType(std::int32_t type) { lightType = type; }
    void SetColor1(const Color& c) { color1 = c; }
    void SetColor2(const Color& c) { color2 = c; }
    void SetColor3(const Color& c) { color3 = c; }
    void SetDirection(const Vector3& v) { direction = v; }
    void SetParam0(float v) { param[0] = v; }
    void SetParam1(float v) { param[1] = v; }
    void SetParam2(float v) { param[2] = v; }
    void SetParam3(float v) { param[3] = v; }
    void SetParam4(float v) { param[4] = v; }
    void Write(BinaryBuffer& out) const;

    std::int32_t lightType = 0;
    Color color1, color2, color3;
    Vector3 direction;
    float param[5] = {0, 0, 0, 0, 0};
};

class Geometry : public Item {
public:
    using Item::Item;
    ItemType GetType() const override { return ItemGeometry; }
    void SetPositions(const std::vector<Vector3>& v) { m_positions = v; }
    void SetNormals(const std::vector<Vector3>& v) { m_normals = v; }
    void SetTexCoords(const std::vector<Vector2>& v) { m_texCoords = v; }
    void SetTriangles(const std::vector<Triangle>& v) { m_triangles = v; }
    void SetMaterial(const Material* m) { material = m; }
    // Raises the assertion messages when the lists do not match or a triangle names a
    // position that does not exist.
    void Write(BinaryBuffer& out, const ItemIndex& index) const;

    std::vector<Vector3> m_positions;
    std::vector<Vector3> m_normals;
    std::vector<Vector2> m_texCoords;
    std::vector<Triangle> m_triangles;
    const Material* material = nullptr;
};

enum ExtraType {
    ExtraNone = 0, ExtraBool, ExtraChar, ExtraShort, ExtraInt, ExtraLong, ExtraUChar, ExtraUShort, ExtraUInt,
    ExtraULong, ExtraFloat, ExtraDouble, ExtraString
};

// A node attribute's value: a tag and the value in one 8-byte slot, or a text.
class Extra {
public:
    Extra() = default;
    explicit Extra(bool v) : type(ExtraBool) { value.b = v; }
    explicit Extra(std::int32_t v) : type(ExtraInt) { value.i = v; }
    explicit Extra(float v) : type(ExtraFloat) { value.f = v; }
    explicit Extra(double v) : type(ExtraDouble) { value.d = v; }
    explicit Extra(std::string t) : type(ExtraString), text(std::move(t)) {}
    // Any tag with a raw value slot (the integer tags take its low bytes).
    static Extra Raw(std::int32_t tag, std::uint64_t bits);

    // The tag, then the value; a tag outside 0..12 raises the unreachable message after the
    // tag was written.
    void Write(BinaryBuffer& out) const;

    std::int32_t type = ExtraNone;
    union {
        bool b;
        std::int32_t i;
        float f;
        double d;
        std::uint64_t bits;
    } value{.bits = 0};
    std::string text;
};

}  // namespace korvath
