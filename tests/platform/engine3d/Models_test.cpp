// Part models in the engine: loading from memory, files and code, copies and placements of
// one file that share their meshes, insertion of a selected model, model bounds and damaged
// model data.
#include "platform/engine3d/ModelImport.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/m3d/M3dBuilder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

using namespace platform::engine3d;
namespace m3d = platform::m3d;

namespace {

// A desk: a top and two legs, 1200 x 600 x 700.
m3d::M3dModel desk()
{
    m3d::M3dModel model;
    model.name = "Desk";
    const int wood = m3d::addMaterial(model, "wood", 0x996633);
    const int root = m3d::addNode(model, "desk", -1, {0, 0, 0});
    m3d::addBox(model, "top", root, {0, 0, 680}, {1200, 600, 700}, wood);
    m3d::addBox(model, "left", root, {0, 0, 0}, {50, 600, 680}, wood);
    m3d::addBox(model, "right", root, {1150, 0, 0}, {1200, 600, 680}, wood);
    return model;
}

std::vector<MeshPtr> meshesUnder(const Scene& scene, Handle h)
{
    std::vector<MeshPtr> out;
    const SceneNode& n = scene.nodes.at(h);
    for (int s : n.shapes)
        out.push_back(scene.shapes.at(s).mesh);
    for (Handle c : n.children) {
        const auto more = meshesUnder(scene, c);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

}  // namespace

TEST(EngineModels, ALoadedModelHasItsTreeBoundsAndName)
{
    RecordingEngine e;
    const Handle node = e.EngineCreateChildGroup(kTop);
    std::string name;
    const Handle model = e.EngineLoadModelFromMemory(node, m3d::writeModelFile(desk()), &name);
    ASSERT_GT(model, 0);
    EXPECT_EQ(name, "Desk");
    EXPECT_EQ(e.EngineIsModelValid(model), 1);
    EXPECT_EQ(e.EngineIsModelValid(node), 0);
    EXPECT_EQ(e.EngineGetLastObject(), model);
    EXPECT_EQ(e.EngineGetParent(model), node);
    ASSERT_EQ(e.EngineGetChildCount(model), 1);
    const Handle deskNode = e.EngineGetChild(model, 0);
    EXPECT_EQ(e.EngineGetChildCount(deskNode), 3);
    e.EngineGetObjectName(e.EngineGetChild(deskNode, 0), name);
    EXPECT_EQ(name, "top");

    // The model's bounds are its own; the node's placement moves only the scene bounds.
    ASSERT_EQ(e.EnginePlaceModel(node, {{5000, 0, 0}, {0, 0, 0}, {2, 1, 1}}), kOk);
    Vec3f lo, hi;
    ASSERT_EQ(e.EngineGetModelBounds(model, 0, lo), kOk);
    ASSERT_EQ(e.EngineGetModelBounds(model, 1, hi), kOk);
    EXPECT_EQ(lo, (Vec3f{0, 0, 0}));
    EXPECT_EQ(hi, (Vec3f{1200, 600, 700}));
    ASSERT_EQ(e.EngineGetBounds(kTop, 1, hi), kOk);
    EXPECT_NEAR(hi.x, 5000 + 2400, 1e-2);
}

TEST(EngineModels, CopiesShareMeshesAndSurviveTheSceneBeingEmptied)
{
    RecordingEngine e;
    const Handle first = e.EngineCreateChildGroup(kTop);
    const Handle model = e.EngineLoadModel(first, desk());
    ASSERT_GT(model, 0);
    const Handle kept = e.EngineKeepModel(model);
    ASSERT_GT(kept, 0);
    EXPECT_EQ(e.EngineGetParent(kept), kNoGroup);  // outside the scene
    EXPECT_EQ(meshesUnder(e.scene(), kept), meshesUnder(e.scene(), model));

    ASSERT_EQ(e.EngineDeleteGroup(kTop), kOk);
    EXPECT_EQ(e.EngineIsModelValid(model), 0);
    EXPECT_EQ(e.EngineIsModelValid(kept), 1);

    // A copy put under a node by selection, as a part duplicates its master's model.
    const Handle node = e.EngineCreateChildGroup(kTop);
    const Handle copy = e.EngineCopyModel(kept);
    ASSERT_EQ(e.EngineSelectModel(copy, 1), kOk);
    EXPECT_EQ(e.EngineInsertSelected(node), copy);
    EXPECT_EQ(e.EngineGetParent(copy), node);
    EXPECT_EQ(e.EngineInsertSelected(node), kNoGroup);  // nothing selected any more
    // Selecting a model already in the scene inserts a copy of it.
    e.EngineSelectModel(copy, 1);
    const Handle second = e.EngineInsertSelected(e.EngineCreateChildGroup(kTop));
    EXPECT_GT(second, 0);
    EXPECT_NE(second, copy);
    EXPECT_EQ(e.EngineSelectModel(node, 1), kNoGroup);  // not a model
}

TEST(EngineModels, DamagedModelDataIsRefused)
{
    RecordingEngine e;
    const QByteArray good = m3d::writeModelFile(desk());
    const QByteArray cases[] = {QByteArray(), good.left(good.size() / 2), good.left(40), QByteArray(500, 'x')};
    for (const QByteArray& bytes : cases)
        EXPECT_EQ(e.EngineLoadModelFromMemory(kTop, bytes, nullptr), kBadModel);
    EXPECT_EQ(e.EngineGetChildCount(kTop), 0);
    EXPECT_EQ(e.EngineLoadModelFromMemory(9999, good, nullptr), kNoGroup);
    EXPECT_EQ(e.EngineLoadModelFile(kTop, "/nonexistent/desk.m3d", nullptr), kBadModel);

    QTemporaryDir dir;
    const QString path = dir.filePath("desk.m3d");
    ASSERT_TRUE(m3d::saveFileSafely(path, good));
    EXPECT_GT(e.EngineLoadModelFile(kTop, path, nullptr), 0);
}

TEST(EngineModels, NoParentMeansTheCurrentGroupAndTooDeepATreeIsRefused)
{
    RecordingEngine e;
    const Handle current = e.EngineCreateChildGroup(kTop);
    ASSERT_EQ(e.EngineSetCurrentGroup(current), kOk);
    const Handle model = e.EngineLoadModel(kCurrentGroup, desk());
    EXPECT_EQ(e.EngineGetParent(model), current);

    // A chain of nodes each under the one before, deeper than the engine walks.
    m3d::M3dModel chain = desk();
    for (int i = 0; i < kMaxModelDepth + 1; ++i)
        m3d::addNode(chain, "link", int(chain.nodes.size()) - 1, {0, 0, 1});
    EXPECT_EQ(e.EngineLoadModel(kTop, chain), kBadModel);
    EXPECT_EQ(e.EngineGetLastObject(), model);
}

TEST(EngineModels, TheLineQueryCountsTheEdgesWhereTheSurfaceFolds)
{
    RecordingEngine e;
    const Handle model = e.EngineLoadModel(kTop, desk());
    std::vector<std::pair<Vec3f, Vec3f>> lines;
    EXPECT_EQ(e.EngineQueryModelLines(model, 2, &lines), 36);  // twelve edges for each of three boxes
    EXPECT_EQ(lines.size(), 36u);
    EXPECT_EQ(e.EngineQueryModelLines(model, 1, nullptr), 0);
    EXPECT_EQ(e.EngineQueryModelLines(9999, 2, nullptr), kNoGroup);

    // A flat square: only its border.
    const Handle g = e.EngineCreateChildGroup(kTop);
    const int mesh = e.EngineCreateShape(g, IEngine3D::FreeMesh);
    e.EngineBeginMesh(g, mesh);
    e.EngineSetMeshVertices(g, mesh, std::vector<Vec3f>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const std::uint16_t face[] = {0, 1, 2, 3};
    e.EngineAddMeshFace(g, mesh, face);
    e.EngineEndMesh(g, mesh);
    EXPECT_EQ(e.EngineQueryModelLines(g, 2, nullptr), 4);
}

TEST(EngineModels, AnExportedSceneLoadsBackAsTheSameShapes)
{
    RecordingEngine e;
    const Handle wall = e.EngineCreateChildGroup(kTop);
    e.EngineSetObjectName(wall, "Wall");
    const int box = e.EngineCreateShape(wall, IEngine3D::Box);
    e.EnginePlaceShape(wall, box, {2000, 0, 1200}, {0, 0, 0}, {4000, 200, 2400});
    e.EngineCutBoxOpening(wall, box, {0.25f, 2000.0f / 2400, 0.25f, 0});
    const Handle colour = e.EngineCreateMaterial();
    e.EngineSetObjectColor(wall, colour, 0x00FF00);
    const Handle part = e.EngineCreateChildGroup(kTop);
    e.EngineLoadModel(part, desk());
    e.EnginePlaceModel(part, {{500, 1000, 0}, {0, 0, 90}, {1, 1, 1}});

    m3d::M3dModel saved;
    ASSERT_TRUE(e.EngineExportModel(kTop, saved));
    EXPECT_FALSE(e.EngineExportModel(9999, saved));
    RecordingEngine other;
    const Handle loaded = other.EngineLoadModelFromMemory(kTop, m3d::writeModelFile(saved), nullptr);
    ASSERT_GT(loaded, 0);
    Vec3f a, b;
    for (int corner = 0; corner < 2; ++corner) {
        ASSERT_EQ(e.EngineGetBounds(kTop, corner, a), kOk);
        ASSERT_EQ(other.EngineGetBounds(kTop, corner, b), kOk);
        EXPECT_NEAR(a.x, b.x, 1e-2);
        EXPECT_NEAR(a.y, b.y, 1e-2);
        EXPECT_NEAR(a.z, b.z, 1e-2);
    }
    // The door opening is still open, and the wall still wears its colour.
    RayHit hit;
    EXPECT_EQ(other.EngineRayCast(kTop, {1500, -1000, 1000}, {0, 1, 0}, &hit), kNotFound);
    ASSERT_GT(other.EngineRayCast(kTop, {500, -1000, 1000}, {0, 1, 0}, &hit), 0);
    MaterialRecord record;
    std::string name;
    ASSERT_EQ(other.EngineGetMaterial(hit.material, record, name), kOk);
    EXPECT_EQ(record.diffuse(), (Vec3f{0, 1, 0}));
}

TEST(EngineModels, AModelFileIsReadOnceWhileItsPlacementsLiveAndAgainWhenItChanges)
{
    RecordingEngine e;
    QTemporaryDir dir;
    const QString path = dir.filePath("desk.m3d");
    ASSERT_TRUE(m3d::saveFileSafely(path, m3d::writeModelFile(desk())));
    const auto place = [&] {
        const Handle model = e.EngineLoadModelFile(e.EngineCreateChildGroup(kTop), path, nullptr);
        EXPECT_GT(model, 0);
        return model;
    };
    // Every placement shares the meshes read the first time.
    const Handle first = place(), second = place();
    std::weak_ptr<const MeshData> kept;
    {
        const std::vector<MeshPtr> meshes = meshesUnder(e.scene(), first);
        ASSERT_EQ(meshes.size(), 3u);
        EXPECT_EQ(meshesUnder(e.scene(), second), meshes);

        // A file written again is read again; what was placed from it stays as it was.
        m3d::M3dModel wider = desk();
        m3d::addBox(wider, "shelf", 0, {0, 0, 300}, {1200, 600, 320}, 0);
        ASSERT_TRUE(m3d::saveFileSafely(path, m3d::writeModelFile(wider)));
        QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
        EXPECT_EQ(meshesUnder(e.scene(), place()).size(), 4u);
        EXPECT_EQ(meshesUnder(e.scene(), second), meshes);
        kept = meshes.front();
    }
    // When the last placement of the first reading goes, its meshes go with it.
    ASSERT_EQ(e.EngineDeleteGroup(e.EngineGetParent(first)), kOk);
    EXPECT_FALSE(kept.expired());
    ASSERT_EQ(e.EngineDeleteGroup(e.EngineGetParent(second)), kOk);
    EXPECT_TRUE(kept.expired());
}
