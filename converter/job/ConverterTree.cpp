// The engine's object tree as the published scene's node tree: placements, one node and one
// geometry per primitive, floor numbers from the grouping objects' names, and the wall flags
// and directions from the meshes' extension blocks.
#include "converter/job/Converter.h"

#include "platform/text/CodePage.h"

#include <cmath>
#include <cstring>

using namespace platform::engine3d;

namespace {

// The object tree is walked in two main passes that must treat objects alike. CountPrimitives goes
// first: it counts what will be published, finds the highest floor and fills wallDirections and
// wallMembers from the wall records. AddObjectNode then builds the nodes and looks walls up in
// those maps, so the count has to be complete before it starts, and the material maps must be
// filled for AddGeometry. Both passes hand the floor down and let an object's name replace it.
// CollectFloorMask is a walk of its own that notes which floors have outer walls.
constexpr int kObjectIdBlock = 302;
constexpr int kPartLightBlock = 330;
constexpr int kWallRecordBlock = 301;
constexpr int kWallMarkBlock = 300;
// Least sizes, not exact ones. The last fixed field read from a wall record ends at byte 52 and
// the mark's kind at byte 12, so the fixed reads after the size checks stay inside the block.
constexpr int kWallRecordSize = 56;
constexpr int kWallMarkSize = 24;

// Object names are compared as bytes in the ANSI code page, so the prefixes must go through the
// same conversion before a comparison means anything.
QByteArray cp932(const char* utf8)
{
    return platform::text::toAnsi(QString::fromUtf8(utf8));
}

struct FloorRule {
    const char* prefix;
    int floor;  // -1: the handed-down floor + 1
};

const std::vector<FloorRule>& homeDesignRules()
{
    // A roof belongs to the floor above its walls: the second floor's roof gives 3 and the
    // basement's gives 1. The basement itself is floor 0, which is why -1 can mark the relative
    // rule.
    static const std::vector<FloorRule> rules = {
        {"4階外壁", 4}, {"▼4階インテリア", 4}, {"4階屋根", 5}, {"3階外壁", 3}, {"▼3階インテリア", 3},
        {"3階屋根", 4}, {"2階外壁", 2}, {"▼2階インテリア", 2}, {"2階屋根", 3}, {"1階外壁", 1},
        {"▼1階インテリア", 1}, {"1階屋根", 2}, {"地下外壁", 0}, {"▼地下インテリア", 0}, {"地下屋根", 1},
        {"基礎", 1}, {"敷地", 1}, {"天井", -1}};
    return rules;
}

// The object identifier: attribute 302 when it is four bytes long.
bool objectIdentifier(IEngine3D& engine, Converter::Handle object, int& id)
{
    // Another length counts as no identifier, and id is then left as it was.
    if (engine.EngineGetUserDataSize(object, kObjectIdBlock) != 4)
        return false;
    std::int32_t value = 0;
    if (engine.EngineGetUserData(object, kObjectIdBlock, &value, 4) < 0)
        return false;
    id = value;
    return true;
}

std::vector<char> meshBlock(IEngine3D& engine, int shape, int mesh, int block)
{
    // The first call asks only for the length. The second must return that same length, or the
    // block counts as absent.
    const int length = engine.EngineGetMeshBlock(shape, mesh, block, nullptr, 0);
    if (length <= 0)
        return {};
    std::vector<char> bytes(static_cast<std::size_t>(length));
    if (engine.EngineGetMeshBlock(shape, mesh, block, bytes.data(), length) != length)
        return {};
    return bytes;
}

template <class T>
T readAt(const std::vector<char>& bytes, std::size_t at)
{
    T value;
    // Copied rather than cast, since an offset taken from the data need not be aligned for T.
    // There is no bounds check here: the caller must know that the value lies inside the block.
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The object's shape: kNoGroup for an object the engine does not know, -1 for one that holds
// no shape of its own (a grouping object, whose children still count).
int objectShape(IEngine3D& engine, Converter::Handle object)
{
    const int shape = engine.EngineGetObjectShape(object);
    // A child count of 0 or more shows that the engine knows the object. Callers rely on the three
    // answers: kNoGroup ends the visit, -1 goes straight on to the children, and 0 or more has
    // meshes to read.
    if (shape == kNoGroup && engine.EngineGetChildCount(object) >= 0)
        return -1;
    return shape;
}

}  // namespace

float DegToRad(float degrees)
{
    return degrees / 180.0f * 3.1415927f;
}

int FloorOfName(const QByteArray& name, int productIndex, int handedDown)
{
    // These products name their floors with the Japanese prefixes, and the first match decides. A
    // ceiling under floor 1 gives 2; a name without a match stays on its parent's floor.
    if (productIndex == 0 || productIndex == 1 || productIndex == 4) {
        for (const FloorRule& rule : homeDesignRules())
            if (name.startsWith(cp932(rule.prefix)))
                return rule.floor < 0 ? handedDown + 1 : rule.floor;
        return handedDown;
    }
    // Here the names give fixed numbers whatever floor was handed down. Other product indices have
    // no rules and keep the handed-down floor.
    if (productIndex == 2 || productIndex == 3) {
        if (name.startsWith("Ceiling"))
            return 3;
        if (name.startsWith("Floor"))
            return 1;
        if (name.startsWith("Door"))
            return 2;
    }
    return handedDown;
}

bool ReadWallRecord(IEngine3D& engine, int shape, int mesh, WallRecord& record)
{
    const std::vector<char> block = meshBlock(engine, shape, mesh, kWallRecordBlock);
    // A short block returns before anything is written, so the caller's record keeps its earlier
    // contents.
    if (block.size() < std::size_t(kWallRecordSize))
        return false;
    record.listPosition = readAt<std::uint32_t>(block, 0);
    for (int i = 0; i < 3; ++i)
        record.direction[i] = readAt<double>(block, 16 + 8 * std::size_t(i));
    record.wallKind = readAt<std::int32_t>(block, 44);
    record.listCount = readAt<std::uint32_t>(block, 48);
    record.members.clear();
    // The bound in 64 bits, so that a large count cannot wrap past the check.
    const std::uint64_t end = std::uint64_t(record.listPosition) + 4 + 8 * std::uint64_t(record.listCount);
    // A list at 56 with 3 entries needs 56 + 4 + 24 = 84 bytes. In a shorter block the list is
    // dropped, but the result is still true because the direction and wall kind remain usable.
    if (end > block.size()) {
        record.listCount = 0;
        return true;
    }
    // Entries are eight bytes apart after a four-byte lead, and the first four bytes of each are
    // the identifier: for a list at 56 they stand at 60, 68 and 76.
    for (std::uint32_t i = 0; i < record.listCount; ++i)
        record.members.push_back(readAt<std::int32_t>(block, std::size_t(record.listPosition) + 4 + 8 * std::size_t(i)));
    return true;
}

bool ReadWallMark(IEngine3D& engine, int shape, int mesh, std::int32_t& kind)
{
    const std::vector<char> block = meshBlock(engine, shape, mesh, kWallMarkBlock);
    // On false, kind is not touched, so callers set it first and test the result before using it.
    if (block.size() < std::size_t(kWallMarkSize))
        return false;
    kind = readAt<std::int32_t>(block, 8);
    return true;
}

std::vector<korvath::Triangle> TriangulatePrimitive(int type, const std::vector<std::uint16_t>& words, int polygons)
{
    std::vector<korvath::Triangle> first, second;
    std::size_t at = 0;
    std::uint32_t start = 0;
    for (int i = 0; i < polygons && at < words.size(); ++i) {
        const std::uint32_t count = words[at];
        // Type 0 lists only vertex counts, and the vertices run on in order. Counts 4 and 3 give
        // (0,1,2) and (4,5,6), then (0,2,3) from the second list.
        if (type == 0) {
            ++at;
            if (count >= 3)
                first.emplace_back(start, start + 1, start + 2);
            if (count == 4)
                second.emplace_back(start, start + 2, start + 3);
            // Moves by the full count even when the polygon gave no triangle; otherwise every
            // later polygon would start at the wrong vertex.
            start += count;
            continue;
        }
        // Other types put the vertex indices after each count: 4, 7, 8, 9, 10 gives (7,8,9) and
        // (7,9,10). A record cut short ends the list, and the triangles found so far are kept.
        if (at + 1 + count > words.size())
            break;
        const std::uint16_t* index = &words[at + 1];
        if (count >= 3)
            first.emplace_back(index[0], index[1], index[2]);
        if (count == 4)
            second.emplace_back(index[0], index[2], index[3]);
        at += 1 + count;
    }
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

QByteArray Converter::nodeName(Handle object)
{
    std::string name;
    m_engine.EngineGetObjectName(object, name);
    return platform::text::toAnsi(QString::fromStdString(name));
}

// Bits are only added, so the caller chooses the starting mask. Outer walls on floors 1 and 2 add
// 2 and 4, which makes 6 from an empty mask.
int Converter::CollectFloorMask(Handle object, int& mask)
{
    static const std::pair<const char*, int> walls[] = {
        {"4階外壁", 16}, {"3階外壁", 8}, {"2階外壁", 4}, {"1階外壁", 2}, {"地下外壁", 1}};
    const QByteArray name = nodeName(object);
    for (const auto& [prefix, bit] : walls)
        if (name.startsWith(cp932(prefix).left(7))) {
            mask |= bit;
            return mask;
        }
    const int children = m_engine.EngineGetChildCount(object);
    for (int i = 0; i < children; ++i) {
        const Handle child = m_engine.EngineGetChild(object, i);
        if (child < 0)
            break;
        CollectFloorMask(child, mask);
    }
    return mask;
}

int Converter::CountPrimitives(Handle object, int floor, int& highest)
{
    floor = FloorOfName(nodeName(object), m_app.productIndex, floor);
    // Raised before the shape is known, so the name of an object that adds no primitives can still
    // set the highest floor.
    highest = std::max(highest, floor);
    const int shape = objectShape(m_engine, object);
    if (shape == kNoGroup)
        return 0;
    int count = 0;
    if (shape >= 0) {
        const int meshes = m_engine.EngineGetMeshCount(shape);
        // Leaves the children out as well. AddObjectNode does the same, which keeps the count
        // equal to what it publishes.
        if (meshes == kNoGroup)
            return 0;
        for (int m = 0; m < meshes; ++m) {
            const int primitives = m_engine.EngineGetPrimitiveCount(shape, m);
            for (int p = 0; p < primitives; ++p) {
                const int type = m_engine.EngineGetPrimitiveType(shape, m, p);
                // Lines and points are not published. This test must match the one in
                // AddObjectNode, which advances the progress once for each primitive counted here.
                if (type != IEngine3D::PrimitiveLines && type != IEngine3D::PrimitivePoints)
                    ++count;
            }
            WallRecord record;
            if (!ReadWallRecord(m_engine, shape, m, record))
                continue;
            std::int32_t mark = 0;
            // A mark of -1 or 20 takes the stored direction as it is. Without one, wall kinds 20,
            // 21 and -1 turn it round: (0,1,0) becomes (0,-1,0). Other kinds note only that the
            // object belongs to a wall.
            const bool marked = ReadWallMark(m_engine, shape, m, mark) && (mark == -1 || mark == 20);
            const std::array<float, 3> d{float(record.direction[0]), float(record.direction[1]),
                                         float(record.direction[2])};
            // The identifiers name other objects, which may come anywhere in the tree; that is why
            // this pass has to finish before nodes are built. A later record replaces the
            // direction of an identifier already listed.
            for (std::int32_t id : record.members) {
                if (marked)
                    wallDirections[id] = d;
                else if (record.wallKind == 20 || record.wallKind == 21 || record.wallKind == -1)
                    wallDirections[id] = {-d[0], -d[1], -d[2]};
                else
                    wallMembers[id] = {0, 0, 0};
            }
        }
    }
    const int children = m_engine.EngineGetChildCount(object);
    for (int i = 0; i < children; ++i) {
        const Handle child = m_engine.EngineGetChild(object, i);
        if (child < 0)
            break;
        count += CountPrimitives(child, floor, highest);
    }
    return count;
}

// Returns 0 on a stop, an unknown object and a complete visit alike, so a caller learns of a stop
// from the flag, not from the result. A stop leaves the nodes built so far in the scene.
int Converter::AddObjectNode(korvath::Scene& scene, korvath::Node* parent, Handle object, int floor,
                             const C3DMatrix& parentMatrix, int group)
{
    // Each node carries its own placement; the parent's matrix is handed on, not folded in.
    (void)parentMatrix;
    if (stopped())
        return 0;
    int id = 0;
    // An object takes its own identifier as the group only when a wall record listed it. Otherwise
    // it keeps its parent's, so parts nested in a wall object share that wall's direction.
    if (objectIdentifier(m_engine, object, id) && (wallDirections.count(id) || wallMembers.count(id)))
        group = id;
    const int shape = objectShape(m_engine, object);
    const int childCount = m_engine.EngineGetChildCount(object);
    const QByteArray name = nodeName(object);
    floor = FloorOfName(name, m_app.productIndex, floor);
    if (shape == kNoGroup)
        return 0;

    korvath::Node* node = parent->AddChild(
        new korvath::Node(QStringLiteral("Part_%1").arg(object).toStdString(), name.toStdString()));
    Placement placement;
    m_engine.EngineGetPlacement(object, placement);
    // Built from translation, then the Z, Y and X rotations, then scaling. The order matters, as
    // neither the rotations nor an uneven scaling can be swapped without changing the placement.
    C3DMatrix scaling, rx, ry, rz, m;
    scaling.SetScaling(C3DVector(placement.scale.x, placement.scale.y, placement.scale.z, 1));
    rx.SetRotation(DegToRad(placement.rotation.x), C3DVector(1, 0, 0));
    ry.SetRotation(DegToRad(placement.rotation.y), C3DVector(0, 1, 0));
    rz.SetRotation(DegToRad(placement.rotation.z), C3DVector(0, 0, 1));
    m.SetTranslation(C3DVector(placement.position.x, placement.position.y, placement.position.z, 1));
    m = m.Multiply(rz);
    m = m.Multiply(ry);
    m = m.Multiply(rx);
    m = m.Multiply(scaling);
    korvath::Matrix44 transposed;
    // The published matrix has the position in column 3, as the light nodes do, so rows and
    // columns are exchanged: m.Get(3, 0) lands in row 0, column 3. The untransposed m is what the
    // lamp and the children receive.
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c)
            transposed.Set(r, c, m.Get(int(c), int(r)));
    node->SetMatrix(transposed);

    if (shape >= 0) {
        const int meshes = m_engine.EngineGetMeshCount(shape);
        if (meshes == kNoGroup)
            return 0;
        std::string shapeName;
        m_engine.EngineGetShapeName(shape, shapeName);
        korvath::Node* model = node->AddChild(new korvath::Node(
            QStringLiteral("Part_%1_Model").arg(object).toStdString(),
            platform::text::toAnsi(QString::fromStdString(shapeName)).toStdString()));
        for (int mesh = 0; mesh < meshes; ++mesh) {
            if (stopped())
                return 0;
            m_engine.EngineSelectMesh(shape, mesh);
            std::string meshName;
            m_engine.EngineGetMeshName(shape, mesh, meshName);
            const std::string meshNameBytes = platform::text::toAnsi(QString::fromStdString(meshName)).toStdString();
            const int defaultTexture = m_engine.EngineGetMeshTexture(shape, mesh);
            const int primitives = m_engine.EngineGetPrimitiveCount(shape, mesh);
            for (int p = 0; p < primitives; ++p) {
                if (stopped())
                    return 0;
                IEngine3D::PrimitiveArrays arrays;
                m_engine.EngineGetPrimitiveArrays(shape, mesh, p, arrays);
                const int type = m_engine.EngineGetPrimitiveType(shape, mesh, p);
                int texture = m_engine.EngineGetPrimitiveTexture(shape, mesh, p);
                // A primitive without a texture takes the mesh's. If that is -1 too, AddGeometry
                // turns to the colour material.
                if (texture < 0)
                    texture = defaultTexture;
                const Handle colorMaterial = m_engine.EngineGetMeshMaterial(shape, mesh);

                bool wallFlag = false;
                std::optional<std::array<float, 3>> direction;
                // A direction known for the group comes before the mesh's own record, which is
                // then not read. Otherwise the mesh's record decides by the same mark and kind
                // tests as CountPrimitives, and the two must be changed together.
                if (!wallDirections.count(group)) {
                    WallRecord record;
                    wallFlag = ReadWallRecord(m_engine, shape, mesh, record);
                    std::int32_t mark = 0;
                    const bool marked = ReadWallMark(m_engine, shape, mesh, mark) && (mark == -1 || mark == 20);
                    const std::array<float, 3> d{float(record.direction[0]), float(record.direction[1]),
                                                 float(record.direction[2])};
                    if (wallFlag && marked)
                        direction = d;
                    else if (wallFlag && (record.wallKind == -1 || record.wallKind == 20 || record.wallKind == 21))
                        direction = std::array<float, 3>{-d[0], -d[1], -d[2]};
                } else {
                    direction = wallDirections[group];
                }
                // A group listed only in wallMembers is flagged as a wall even when this mesh has
                // no record; it then has no direction.
                if (wallDirections.count(group) || wallMembers.count(group))
                    wallFlag = true;

                if (type == IEngine3D::PrimitiveLines || type == IEngine3D::PrimitivePoints)
                    continue;
                std::vector<std::uint16_t> words;
                const int polygons = m_engine.EngineGetPolygons(shape, mesh, p, words);
                const std::vector<korvath::Triangle> triangles = TriangulatePrimitive(type, words, polygons);
                // Taken after lines and points are skipped, so the numbers have no gaps. The
                // counter belongs to the converter and runs on across objects, which keeps the ids
                // unique in the scene: node 12_primitive holds geometry 12.
                const int k = primitiveCounter++;
                korvath::Node* primitive =
                    model->AddChild(new korvath::Node(std::to_string(k) + "_primitive", meshNameBytes));
                primitive->SetAttribute(kFloorNo, korvath::Extra(std::int32_t(floor)));
                std::string primitiveName;
                m_engine.EngineGetPrimitiveName(shape, mesh, p, primitiveName);
                AddGeometry(std::to_string(k), platform::text::toAnsi(QString::fromStdString(primitiveName)).toStdString(),
                            primitive, scene, arrays, triangles, colorMaterial, texture);
                if (wallFlag)
                    primitive->SetAttribute(kWallFlag, korvath::Extra(true));
                // The three attributes are written together or not at all, so a missing direction
                // can be told from a zero one.
                if (direction) {
                    const std::string key = kWallDirection;
                    primitive->SetAttribute(key + "_X", korvath::Extra((*direction)[0]));
                    primitive->SetAttribute(key + "_Y", korvath::Extra((*direction)[1]));
                    primitive->SetAttribute(key + "_Z", korvath::Extra((*direction)[2]));
                }
                advance(m_progressStep);
            }
        }
    }
    // Outside the shape branch, so a grouping object without meshes can carry a lamp too.
    if (m_engine.EngineGetUserDataSize(object, kPartLightBlock) > 0)
        AddPartLight(scene, object, node, m);
    for (int i = 0; i < childCount; ++i) {
        const Handle child = m_engine.EngineGetChild(object, i);
        if (child < 0)
            break;
        // The floor and group passed on are the ones settled for this object, not those it was
        // given.
        AddObjectNode(scene, node, child, floor, m, group);
        if (stopped())
            return 0;
    }
    return 0;
}

int Converter::AddGeometry(const std::string& id, const std::string& name, korvath::Node* node, korvath::Scene& scene,
                           const IEngine3D::PrimitiveArrays& arrays, const std::vector<korvath::Triangle>& triangles,
                           Handle colorMaterial, int texture)
{
    auto* geometry = new korvath::Geometry(id, name);
    // A texture is looked up only among the texture materials. When its slot has none, the
    // geometry stays without a material instead of taking the colour material.
    if (texture != -1) {
        const auto it = textureMaterials.find(texture);
        if (it != textureMaterials.end())
            geometry->SetMaterial(it->second);
    } else {
        const auto it = colorMaterials.find(colorMaterial);
        if (it != colorMaterials.end())
            geometry->SetMaterial(it->second);
    }
    std::vector<korvath::Vector3> positions, normals;
    // Only whole triples are taken: seven floats give two positions and the last float is dropped.
    // The pairs of texture coordinates follow the same rule.
    for (std::size_t i = 0; i + 2 < arrays.positions.size(); i += 3)
        positions.push_back({arrays.positions[i], arrays.positions[i + 1], arrays.positions[i + 2]});
    for (std::size_t i = 0; i + 2 < arrays.normals.size(); i += 3) {
        const float x = arrays.normals[i], y = arrays.normals[i + 1], z = arrays.normals[i + 2];
        const float length = std::sqrt(x * x + y * y + z * z);
        // Normals are brought to unit length, so (3,0,4) becomes (0.6,0,0.8). A zero normal stays
        // zero, since dividing by its length would give NaN, and it keeps its place so that later
        // normals still match their vertices.
        normals.push_back(length == 0 ? korvath::Vector3{0, 0, 0} : korvath::Vector3{x / length, y / length, z / length});
    }
    std::vector<korvath::Vector2> texCoords;
    for (std::size_t i = 0; i + 1 < arrays.texCoords.size(); i += 2)
        texCoords.push_back({arrays.texCoords[i], arrays.texCoords[i + 1]});
    geometry->SetPositions(positions);
    geometry->SetNormals(normals);
    geometry->SetTexCoords(texCoords);
    geometry->SetTriangles(triangles);
    scene.AddGeometry(geometry);
    node->SetItem(geometry);
    return 0;
}
