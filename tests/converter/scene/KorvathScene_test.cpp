// The scene model and its binary scene file: byte cases, running numbers of references, the
// checks that abort a file, and whole files read back by the independent reader.
#include "converter/scene/KorvathException.h"
#include "converter/scene/KorvathScene.h"
#include "converter/AerReader.h"
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

using namespace korvath;
using converter_test::readAer;

namespace {

const FileVersion kVersion{1, 0, 0};

// Texts of the scene are CP932 bytes.
std::string sjis(const char* utf8)
{
    return platform::text::toAnsi(QString::fromUtf8(utf8)).toStdString();
}

// Going through memcpy allows an offset that is no multiple of four, as happens once texts of odd
// length stand before a number. The bytes are taken in the machine's own order, and at + 4 must
// not pass the end of the vector.
std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Turns the outcome into text, so that one comparison covers success and failure. An exception
// that is not a korvath::Exception passes through and fails the test.
std::string thrownBy(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

// Three positions, three normals, no texture coordinates and indexes 0 to 2 pass the checks made
// on writing. A test starts from this valid geometry and spoils one thing through the returned
// pointer.
Geometry* triangleGeometry(Scene& scene, const char* id)
{
    Geometry* g = scene.AddGeometry(new Geometry(id, "g"));
    g->SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    g->SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    g->SetTriangles({{0, 1, 2}});
    return g;
}

// The condition and the line number are compared letter for letter, so a check that changes its
// wording or its number breaks the tests.
QString assertion(const char* condition, int line)
{
    return QString::asprintf("Assertion failed: ASSERT_EXCEPTION(%s), file = .\\Geometry(line %d).", condition, line);
}

}  // namespace

TEST(KorvathScene, AnEmptySceneIsItsHeaderSevenZeroCountsAndAZeroBox)
{
    // 12 bytes of version, seven counts of 4 bytes and a box of six 4-byte numbers make 12 + 28 +
    // 24 = 64. The box is written even when it is not valid.
    const std::vector<std::uint8_t> bytes = Scene().BinaryImage(kVersion);
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(u32At(bytes, 0), 1u);
    for (std::size_t at = 4; at < 64; at += 4)
        EXPECT_EQ(u32At(bytes, at), 0u) << at;
}

TEST(KorvathScene, NewNodesAndItemsStartEmpty)
{
    const Node node;
    EXPECT_EQ(node.GetMatrix().m, Matrix44().m);
    EXPECT_EQ(node.GetItem(), nullptr);
    EXPECT_TRUE(node.attributes.empty());
    EXPECT_TRUE(node.children.empty());
    EXPECT_EQ(Material("m", "").texture, nullptr);
    EXPECT_EQ(Camera("c", "").GetType(), ItemCamera);
    EXPECT_EQ(Scene().boundingBox.valid, 0);
    EXPECT_EQ(BoundingBox({1, 2, 3}, {4, 5, 6}).valid, 1);
}

TEST(KorvathScene, ReferencesAreRunningNumbersThroughAllSections)
{
    // The images are 0 and 1, the materials 2, 3 and 4, and with no light or camera in the scene
    // the geometry is 5. One more image would therefore shift the references to materials and
    // geometries.
    Scene scene;
    Image* image = scene.AddImage(new Image("image0", ""));
    scene.AddImage(new Image("image1", ""));
    scene.AddMaterial(new Material("color0material", ""));
    Material* second = scene.AddMaterial(new Material("color1material", ""));
    second->SetTexture(image);
    scene.AddMaterial(new Material("color2material", ""));
    Geometry* g = triangleGeometry(scene, "0");
    g->SetMaterial(second);
    scene.AddNode(new Node("n", ""))->SetItem(g);

    // Counted from the end, the box takes 24 bytes and the count of floor pictures 4. The node
    // section takes 89: its count, the id "n" as a length and one byte, the empty name's length,
    // the matrix of 64, the item index and the counts of attributes and children. The word before
    // all this is the geometry's last, its material.
    const std::vector<std::uint8_t> bytes = scene.BinaryImage(kVersion);
    // The geometry's material is the second material: 2 images + 1.
    const std::size_t geometryEnd = bytes.size() - 24 - 4 /*floor pictures*/ - (4 + 5 + 4 + 64 + 4 + 4 + 4) /*node*/;
    EXPECT_EQ(u32At(bytes, geometryEnd - 4), 3u);

    QTemporaryDir dir;
    const QString path = dir.filePath("house.aer");
    scene.WriteBinary(path, kVersion);
    const auto read = readAer(path);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const QJsonArray materials = read.scene["materials"].toArray();
    // A missing texture reads back as null and not as 0, because 0 is a real reference to the
    // first image.
    EXPECT_TRUE(materials[0].toObject()["texture"].isNull());
    EXPECT_EQ(materials[1].toObject()["texture"].toObject()["index"].toInt(), 0);
    EXPECT_EQ(read.scene["geometrys"].toArray()[0].toObject()["material"].toObject()["index"].toInt(), 3);
    // The node refers to the geometry: 2 images + 3 materials.
    EXPECT_EQ(read.scene["nodes"].toArray()[0].toObject()["item"].toObject()["index"].toInt(), 5);
}

TEST(KorvathScene, ANodeShowingACameraCountsImagesMaterialsAndLightsBeforeIt)
{
    Scene scene;
    scene.AddImage(new Image("i", ""));
    scene.AddMaterial(new Material("m", ""));
    scene.AddLight(new Light("Light_001", ""));
    scene.AddLight(new Light("Light_002", ""));
    // One image, one material and two lights come first, so the camera's running number is 1 + 1 +
    // 2 = 4.
    Camera* camera = scene.AddCamera(new Camera("cameraShape0", ""));
    scene.AddNode(new Node("camera0", ""))->SetItem(camera);
    const std::vector<std::uint8_t> bytes = scene.BinaryImage(kVersion);
    // The node's item index stands after its id, name and matrix; the node is the last record
    // before its attribute and child counts, the floor pictures and the box.
    EXPECT_EQ(u32At(bytes, bytes.size() - 24 - 4 - 4 - 4 - 4), 4u);
    // A material without texture ends in FF FF FF FF; a nine-byte id is 09 00 00 00 and its bytes.
    const std::string image(bytes.begin(), bytes.end());
    // The length is given because the text holds zero bytes and would otherwise end after the 09:
    // four bytes of length and nine of id make 13.
    EXPECT_NE(image.find(std::string("\x09\0\0\0Light_001", 13)), std::string::npos);
}

TEST(KorvathScene, GeometryChecksAbortTheWholeFile)
{
    // A case spoils at most one input, so the expected message can come from one check alone.
    struct Case {
        const char* what;
        std::vector<Vector3> normals;
        std::vector<Vector2> texCoords;
        Triangle triangle;
        QString message;  // empty: accepted
    };
    const std::vector<Vector3> three{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // Normals must be as many as positions, texture coordinates as many or none. With three
    // positions, index 3 is the smallest that fails, and the cases for the first and third index
    // sit on that edge.
    const Case cases[] = {
        {"no texture coordinates", three, {}, {0, 1, 2}, {}},
        {"texture coordinates for every position", three, {{0, 0}, {1, 0}, {0, 1}}, {0, 1, 2}, {}},
        {"two normals", {{0, 0, 1}, {0, 0, 1}}, {}, {0, 1, 2}, assertion("m_positions.size() == m_normals.size()", 201)},
        {"two texture coordinates", three, {{0, 0}, {1, 1}}, {0, 1, 2},
         assertion("m_positions.size() == m_texCoords.size() || m_texCoords.empty()", 202)},
        {"first index beyond", three, {}, {3, 1, 2}, assertion("m_triangles[i].vertex0() < m_positions.size()", 206)},
        {"second index beyond", three, {}, {0, 7, 2}, assertion("m_triangles[i].vertex1() < m_positions.size()", 207)},
        {"third index beyond", three, {}, {0, 1, 3}, assertion("m_triangles[i].vertex2() < m_positions.size()", 208)},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("house.aer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An accepted case leaves its file behind, and a later case that expects no file would
        // find it.
        QFile::remove(path);
        Scene scene;
        Geometry* g = triangleGeometry(scene, "0");
        // The setters replace what the helper put in; if they appended, the accepted cases would
        // have six normals for three positions.
        g->SetNormals(c.normals);
        g->SetTexCoords(c.texCoords);
        g->SetTriangles({c.triangle});
        const std::string thrown = thrownBy([&] { scene.WriteBinary(path, kVersion); });
        if (c.message.isEmpty()) {
            EXPECT_EQ(thrown, "(nothing thrown)");
            EXPECT_TRUE(readAer(path).ok);
        } else {
            EXPECT_EQ(QString::fromStdString(thrown), c.message);
            EXPECT_FALSE(QFile::exists(path));
        }
    }
}

TEST(KorvathScene, AttributesKeepTheirFirstValueAndAreWrittenInByteOrder)
{
    Scene scene;
    Node* node = scene.AddNode(new Node("n", ""));
    node->SetAttribute("WALL_FLAG", Extra(true));
    node->SetAttribute("FLOOR_NO", Extra(std::int32_t(2)));
    // A second value for the same key is dropped: 2 stays and 5 is lost.
    node->SetAttribute("FLOOR_NO", Extra(std::int32_t(5)));
    node->SetAttribute("NAME", Extra(sjis("東 wing")));
    node->SetAttribute("NORTH_DIRECTION", Extra(90.5));
    node->SetAttribute("WALL_DIRECTION_X", Extra(-1.5f));
    // The tag decides how the raw bits are read. Under tag 2, 0xFE is a signed byte and gives -2;
    // under tag 3, 0xFFFE is a signed 16-bit number and gives -2 too. Tags 6, 7 and 8 keep 200,
    // 60000 and 4000000000 positive, and tag 0 has no value. T0 is set last, so the order of
    // setting is not the order in the file.
    for (auto [key, tag, bits] : {std::tuple{"T2", 2, 0xFEu}, {"T3", 3, 0xFFFEu}, {"T6", 6, 200u}, {"T7", 7, 60000u},
                                  {"T8", 8, 4000000000u}, {"T0", 0, 0u}})
        node->SetAttribute(key, Extra::Raw(tag, bits));
    QTemporaryDir dir;
    const QString path = dir.filePath("a.aer");
    scene.WriteBinary(path, kVersion);
    const auto read = readAer(path);
    ASSERT_TRUE(read.ok) << read.error.toStdString();  // the reader also checks the order
    const QJsonObject a = read.scene["nodes"].toArray()[0].toObject()["attributes"].toObject();
    EXPECT_EQ(a["FLOOR_NO"].toObject()["value"].toInt(), 2);
    EXPECT_EQ(a["WALL_FLAG"].toObject()["value"].toBool(), true);
    EXPECT_EQ(a["NAME"].toObject()["value"].toString(), QString::fromUtf8("東 wing"));
    EXPECT_EQ(a["NORTH_DIRECTION"].toObject()["value"].toDouble(), 90.5);
    EXPECT_EQ(a["WALL_DIRECTION_X"].toObject()["value"].toDouble(), -1.5);
    EXPECT_EQ(a["T2"].toObject()["value"].toInt(), -2);
    EXPECT_EQ(a["T3"].toObject()["value"].toInt(), -2);
    EXPECT_EQ(a["T6"].toObject()["value"].toInt(), 200);
    EXPECT_EQ(a["T7"].toObject()["value"].toInt(), 60000);
    // 4000000000 does not fit a signed 32-bit int, for which toInt would return its default of 0,
    // so it is read as a double.
    EXPECT_EQ(a["T8"].toObject()["value"].toDouble(), 4000000000.0);
    EXPECT_TRUE(a["T0"].toObject()["value"].isNull());

    Scene bad;
    // The setting stands outside thrownBy: an unknown tag is accepted there and refused when the
    // scene is turned into bytes.
    bad.AddNode(new Node("n", ""))->SetAttribute("X", Extra::Raw(13, 0));
    EXPECT_EQ(thrownBy([&] { bad.BinaryImage(kVersion); }), "ASSERT_EXCEPTION_FALSE .\\Extra, 546");
}

TEST(KorvathScene, NodesAreWrittenDepthFirstWithTheirItemsMatricesAndFloorPictures)
{
    Scene scene;
    Light* light = scene.AddLight(new Light("Light_000", sjis("ライト")));
    light->SetType(2);
    light->SetParam1(180);
    Geometry* g = triangleGeometry(scene, "0");
    Node* root = scene.AddNode(new Node("Part_1", sjis("机")));
    // Depth first, a1 comes directly after a, and b follows. The later check that b has no
    // children shows that a1 stayed below a.
    Node* first = root->AddChild(new Node("a", ""));
    first->AddChild(new Node("a1", ""))->SetItem(g);
    Node* second = root->AddChild(new Node("b", ""));
    second->SetItem(light);
    Matrix44 m;
    // Row 0, column 3 is the x translation; stored row by row it is element 0 * 4 + 3 = 3 of the
    // matrix read back.
    m.Set(0, 3, 100);
    second->SetMatrix(m);
    scene.AddFloorPicture({"floor1.png", 1});
    scene.SetBoundingBox(BoundingBox({-1, -2, -3}, {4, 5, 6}));
    QTemporaryDir dir;
    const QString path = dir.filePath("t.aer");
    scene.WriteBinary(path, kVersion);
    const auto read = readAer(path);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const QJsonObject top = read.scene["nodes"].toArray()[0].toObject();
    EXPECT_EQ(top["name"].toString(), QString::fromUtf8("机"));
    const QJsonArray children = top["children"].toArray();
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[0].toObject()["children"].toArray()[0].toObject()["item"].toObject()["kind"], "geometry");
    EXPECT_EQ(children[1].toObject()["item"].toObject()["kind"], "light");
    EXPECT_EQ(children[1].toObject()["matrix"].toArray()[3].toDouble(), 100);
    EXPECT_TRUE(children[1].toObject()["children"].toArray().isEmpty());
    EXPECT_EQ(read.scene["lights"].toArray()[0].toObject()["params"].toArray()[1].toDouble(), 180);
    EXPECT_EQ(read.scene["floorPictures"].toArray()[0].toObject()["floorNumber"].toInt(), 1);
    // The box is stored as one corner and then the other, so element 5 is the z of the second
    // corner.
    EXPECT_EQ(read.scene["box"].toArray()[5].toDouble(), 6);
}

TEST(KorvathScene, AReferenceOutsideTheSceneNamesTheItemAndWritesNothing)
{
    // Both items belong to another scene and have no running number in the one being written. This
    // scene stands outside the blocks so that its items outlive the scenes that point to them.
    Scene elsewhere;
    Material* foreign = elsewhere.AddMaterial(new Material("color9material", ""));
    Camera* lostCamera = elsewhere.AddCamera(new Camera("cameraShape9", ""));
    QTemporaryDir dir;
    const QString path = dir.filePath("house.aer");
    {
        Scene scene;
        triangleGeometry(scene, "7")->SetMaterial(foreign);
        const std::string thrown = thrownBy([&] { scene.WriteBinary(path, kVersion); });
        EXPECT_NE(thrown.find("color9material"), std::string::npos) << thrown;
        EXPECT_NE(thrown.find("7"), std::string::npos);
    }
    {
        Scene scene;
        scene.AddNode(new Node("camera9", ""))->SetItem(lostCamera);
        const std::string thrown = thrownBy([&] { scene.WriteBinary(path, kVersion); });
        EXPECT_NE(thrown.find("cameraShape9"), std::string::npos) << thrown;
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(KorvathScene, AFileThatCannotBeWrittenLeavesTheOldOneAndSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("house.aer");
    Scene scene;
    // The empty scene gives 64 bytes, fewer than a scene with a geometry needs, so the size check
    // below recognizes the old content.
    scene.WriteBinary(path, kVersion);
    // A failed check leaves the file that was there.
    Scene bad;
    triangleGeometry(bad, "0")->SetTriangles({{0, 0, 9}});
    EXPECT_NE(thrownBy([&] { bad.WriteBinary(path, kVersion); }), "(nothing thrown)");
    EXPECT_EQ(QFile(path).size(), 64);
    // A folder that does not exist cannot take the file.
    const QString missing = dir.filePath("no/such/house.aer");
    EXPECT_EQ(QString::fromStdString(thrownBy([&] { scene.WriteBinary(missing, kVersion); })),
              missing + QString::fromUtf8("のオープンに失敗しました"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"house.aer"});  // no temporary left
}

TEST(KorvathException, MessagesAreCutAt1023Bytes)
{
    // The text is passed through "%s", so the limit applies to the formatted message: 3000 bytes
    // become 1023, and the rest is lost without a further error.
    const std::string long_(3000, 'x');
    EXPECT_EQ(thrownBy([&] { ThrowException("%s", long_.c_str()); }).size(), 1023u);
}
