#pragma once
// The in-memory part model: what a .m3d file holds between its thumbnail and its extension
// blocks. Named nodes with local transforms form the object tree; nodes refer to meshes, meshes
// to materials, materials to textures. The 2D symbol records are the definitions that the
// symbol walk of the file access library hands out (see M3dSymbol.h for their layouts).
//
// Coordinates are in the model's own unit (unitCode: 0 mm, 1 cm, 2 m, 3 inch, 4 shaku),
// x and y in the plan, z up.

#include "platform/m3d/M3dContainer.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace platform::m3d {

struct Vec2f
{
    float x = 0, y = 0;
    bool operator==(const Vec2f&) const = default;
};

struct Vec3f
{
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3f&) const = default;
};

struct Rgba
{
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Rgba&) const = default;
};

// The 68-byte colour record that the colour table hands whole to the 3D engine: sixteen floats
// and one flag word. The colour triple is the displayed colour (each channel 0..1).
struct ColorRecord
{
    float first[3] = {0.5f, 0.5f, 0.5f};
    float color[3] = {0.8f, 0.8f, 0.8f};
    float third[3] = {0.5f, 0.5f, 0.5f};
    float fourth[3] = {0, 0, 0};
    float scalars[4] = {0, 0, 0, 0};
    std::int32_t flags = 0;
    bool operator==(const ColorRecord&) const = default;
};
static_assert(sizeof(ColorRecord) == 68, "the colour record is stored and passed as 68 bytes");

struct Material
{
    QString name;
    ColorRecord record;
    int texture = -1; // index into M3dModel::textures, -1 none
    bool operator==(const Material&) const = default;
};

// A picture file kept whole: its bytes and their format as a file extension ("bmp", "png",
// "jpg"...), decoded by whoever draws it.
struct Texture
{
    QString name;
    QByteArray format;
    QByteArray picture;
    bool operator==(const Texture&) const = default;
};

// Triangles over shared vertices. normals, texCoords and colors are either empty or as long as
// positions; every index is below positions.size() and indices.size() is a multiple of 3.
struct Mesh
{
    int material = -1; // index into M3dModel::materials, -1 the default material
    std::vector<Vec3f> positions;
    std::vector<Vec3f> normals;
    std::vector<Vec2f> texCoords;
    std::vector<Rgba> colors;
    std::vector<std::uint32_t> indices;
    bool operator==(const Mesh&) const = default;
};

// Column-major 4x4 matrix (element [column * 4 + row]), as OpenGL and QMatrix4x4 take it.
using Matrix4 = std::array<float, 16>;
constexpr Matrix4 identityMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// One named object. A parent always comes before its children (parent < own index), so the
// nodes can be walked in order with every parent already placed.
struct Node
{
    QString name;
    int parent = -1;
    Matrix4 transform = identityMatrix();
    std::vector<int> meshes; // indexes into M3dModel::meshes
    bool operator==(const Node&) const = default;
};

// One 2D symbol definition: its kind and its record (layouts in M3dSymbol.h).
struct SymbolDef
{
    int kind = 0;
    QByteArray record;
    bool operator==(const SymbolDef&) const = default;
};

struct Box3f
{
    Vec3f min{1, 1, 1};
    Vec3f max{-1, -1, -1}; // empty until something is added
    bool isEmpty() const { return min.x > max.x; }
    void add(const Vec3f& p);
    bool operator==(const Box3f&) const = default;
};

// A named camera kept with a scene (a stored view, or a key of a walk path): eye, view
// direction, view angle in degrees, twist and the distance to the orbit centre.
struct SceneCamera
{
    QByteArray name; // narrow
    Vec3f eye;
    Vec3f direction{0, 1, 0};
    float viewAngle = 30;
    float twist = 0;
    float distance = 1000;
    bool operator==(const SceneCamera&) const = default;
};

// A key of a walk path: its camera and the span to the next key (finite, not negative).
struct WalkPathKey
{
    SceneCamera camera;
    double span = 0;
    bool operator==(const WalkPathKey&) const = default;
};

struct M3dModel
{
    // Narrow texts in the ANSI code page, as the file access library returns them.
    QByteArray name;
    QByteArray attribute; // product name (48 chars), number (48), price (16), remarks
    QByteArray maker;
    std::uint8_t unitCode = 0;

    std::vector<Material> materials;
    std::vector<Texture> textures;
    std::vector<Mesh> meshes;
    std::vector<Node> nodes;
    std::vector<SymbolDef> symbols;
    // What a saved scene carries besides its objects.
    std::vector<SceneCamera> views;
    std::vector<std::vector<WalkPathKey>> walkPaths;

    // The node's transform composed with its parents' (parent first).
    Matrix4 worldTransform(int node) const;
    // Bounds of every mesh as its nodes place it.
    Box3f bounds() const;
    // Bounds of one node's own meshes, placed (children not included).
    Box3f nodeBounds(int node) const;

    bool operator==(const M3dModel&) const = default;
};

Matrix4 multiply(const Matrix4& a, const Matrix4& b);
Vec3f transformPoint(const Matrix4& m, const Vec3f& p);

// The model section of a part model file (see M3dModel.cpp for its layout).
QByteArray writeM3dModel(const M3dModel& model);
M3dError readM3dModel(const QByteArray& section, M3dModel& model);

// The model data of a file (everything after the thumbnail) or a whole file, parsed into the
// model; the blocks are checked but not returned (M3dContainer has them).
M3dError readModelData(const QByteArray& modelData, M3dModel& model);
M3dError readModelFile(const QByteArray& fileBytes, M3dModel& model);

// A whole file: the thumbnail (a BMP file; empty gives a 1x1 white picture), the model and the
// blocks.
QByteArray writeModelFile(const M3dModel& model, const QByteArray& thumbnailBmp = {},
                          const BlockMap& blocks = {});

} // namespace platform::m3d
