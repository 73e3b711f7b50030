// The cabinet wizard's calls: per-mesh materials and textures with their use counts, the
// current scene's blocks and symbol header as a saved part file carries them, the plan
// symbol walk of a loaded model and the temporary files of a run.
#include "platform/engine3d/RecordingEngine.h"
#include "platform/engine3d/WizardSymbolHeader.h"
#include "platform/m3d/CCWSDKApi.h"
#include "platform/m3d/M3dContainer.h"
#include "platform/m3d/M3dSymbol.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>

using namespace platform::engine3d;

namespace {

// One object holding a quad mesh that wears a named material.
struct Cabinet {
    RecordingEngine engine;
    // Handles and the shape index start at values that stand for nothing, and the constructor
    // replaces them one after another, since each call needs the result of an earlier one.
    Handle object = kNoGroup;
    int quad = -1;
    Handle material = kNoGroup;

    // No call here is checked, so the use count of 1 expected at the start of the first test is
    // what shows that the material really reached the quad.
    Cabinet()
    {
        object = engine.EngineCreateChildGroup(kTop);
        quad = engine.EngineCreateShape(object, IEngine3D::FreeMesh);
        // An upright rectangle in the plane y = 0, 600 wide and 900 high. The single face below
        // names all four corners, so the shape has one mesh, index 0.
        const Vec3f corners[] = {{0, 0, 0}, {600, 0, 0}, {600, 0, 900}, {0, 0, 900}};
        engine.EngineBeginMesh(object, quad);
        engine.EngineSetMeshVertices(object, quad, corners);
        const std::uint16_t face[] = {0, 1, 2, 3};
        engine.EngineAddMeshFace(object, quad, face);
        engine.EngineEndMesh(object, quad);
        material = engine.EngineCreateMaterial();
        engine.EngineSetMaterial(material, MaterialRecord::fromRgb(0x336699), "door");
        engine.EngineSetShapeMaterial(object, quad, material);
    }
};

// Fills a header by byte offset and leaves everything else zero. The same `box` always gives the
// same bytes, so the saving test can call this again to compare what it reads back.
QByteArray symbolHeader(const float box[6])
{
    QByteArray header(kSymbolHeaderSize, '\0');
    // Four 4-byte numbers take up bytes 0 to 15. The saving test gets 1 back as `version`, 10 as
    // `kind` and -1 as `symbolCode`.
    const qint32 ints[] = {1, 10, 2, -1};
    std::memcpy(header.data(), ints, sizeof ints);
    // Six floats are 24 bytes, so the box written at 16 ends at 40, where its second copy starts,
    // and that one ends at 64, where the text starts.
    std::memcpy(header.data() + 16, box, 6 * sizeof(float));
    std::memcpy(header.data() + 40, box, 6 * sizeof(float));
    // The 19 characters are copied without a terminator; the zero fill after them ends the text.
    std::memcpy(header.data() + 64, "Cabinet Wizard Data", 19);
    header[336] = 3;
    // Differs from the byte before it, so a reader that is one byte off would not return the 4
    // expected as `placementCode`.
    header[337] = 4;
    return header;
}

}  // namespace

TEST(EngineWizard, MeshMaterialsAndTexturesCountTheirWearers)
{
    Cabinet c;
    // The calls go through the interface; `c.engine` is used further down where the recorder's own
    // `scene()` is needed.
    IEngine3D& e = c.engine;
    EXPECT_EQ(e.EngineMaterialUseCount(c.material), 1);
    const Handle other = e.EngineCreateMaterial();
    // The quad's only mesh changes material, so the counts go from 1 and 0 to 0 and 1. Index 5
    // below names no mesh and is refused.
    ASSERT_EQ(e.EngineSetMeshMaterial(c.quad, 0, other), kOk);
    EXPECT_EQ(e.EngineGetMeshMaterial(c.quad, 0), other);
    EXPECT_EQ(e.EngineMaterialUseCount(c.material), 0);
    EXPECT_EQ(e.EngineMaterialUseCount(other), 1);
    EXPECT_EQ(e.EngineSetMeshMaterial(c.quad, 5, other), kNoGroup);

    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const int texture = e.EngineCreateTextureFromImage(picture);
    ASSERT_GE(texture, 0);
    // Creating a texture gives it no wearer; the count rises to 1 only once a mesh has been given
    // it.
    EXPECT_EQ(e.EngineTextureWearers(texture), 0);
    ASSERT_EQ(e.EngineSetMeshTexture(c.quad, 0, texture), kOk);
    EXPECT_EQ(e.EngineApplyMeshTexture(c.quad, 0), kOk);
    EXPECT_EQ(e.EngineGetMeshTexture(c.quad, 0), texture);
    EXPECT_EQ(e.EngineTextureWearers(texture), 1);
    EXPECT_EQ(e.EngineSetTextureReflection(texture, 1, 70, 0.5, 3), kOk);
    EXPECT_EQ(e.EngineSetTextureReflection(texture, 1, 170, 0.5, 3), kBadArgument);
    // NaN needs a case of its own because every ordered comparison with it is false, so a check
    // for "too small or too large" would let it pass.
    EXPECT_EQ(e.EngineSetTextureReflection(texture, 1, 70, std::nan(""), 3), kBadArgument);
    EXPECT_EQ(e.EngineSetTextureReflection(999, 1, 70, 0.5, 3), kNotFound);
    EXPECT_EQ(c.engine.scene().textures.at(texture).reflection, (TextureReflection{1, 70, 0.5, 3}))
        << "the texture keeps the values it was last given";
    ASSERT_EQ(e.EngineRemoveMeshTexture(c.quad, 0), kOk);
    EXPECT_EQ(e.EngineGetMeshTexture(c.quad, 0), kNotFound);
    EXPECT_EQ(e.EngineTextureWearers(texture), 0);
    // Removing succeeds even though the mesh's texture is already gone, whereas asking about an
    // unknown texture gives kNotFound.
    EXPECT_EQ(e.EngineRemovePrimitiveTexture(c.quad, 0, 0), kOk);
    EXPECT_EQ(e.EngineTextureWearers(999), kNotFound);
}

TEST(EngineWizard, DrawingSwitchesAreKept)
{
    RecordingEngine e;
    EXPECT_EQ(e.EngineGetDrawFlags(), 0);
    e.EngineSetDrawFlags(6);
    EXPECT_EQ(e.EngineGetDrawFlags(), 6);
    e.EngineSetOutlineEdges(true);
    EXPECT_EQ(e.EngineGetOutlineEdges(), 1);
    // The recorder keeps arguments as doubles, so the integer 6 is compared as a one-element
    // vector of double.
    EXPECT_EQ(e.callsOf("EngineSetDrawFlags").front().args, std::vector<double>{6});
}

TEST(EngineWizard, ASavedSceneCarriesItsBlocksAndTheSymbolHeaderAsItsDefinition)
{
    Cabinet c;
    IEngine3D& e = c.engine;
    EXPECT_EQ(e.EngineGetSceneBlockSize(-1, 107), kNoBlock);
    const QByteArray size(68, '\x07');
    ASSERT_EQ(e.EngineSetSceneBlock(-1, 107, size), kOk);
    ASSERT_EQ(e.EngineSetSceneBlock(-1, 1, "MSYM"), kOk);
    EXPECT_EQ(e.EngineSetSceneBlock(-1, 0, "x"), kBadArgument);  // the header's place
    // Scene 5 does not exist here, which is reported differently from a bad block number.
    EXPECT_EQ(e.EngineSetSceneBlock(5, 107, size), kNoGroup);
    EXPECT_EQ(e.EngineGetSceneBlockSize(-1, 107), 68);
    QByteArray read;
    // A successful read returns the block's size, not kOk.
    EXPECT_EQ(e.EngineGetSceneBlock(-1, 107, read), 68);
    EXPECT_EQ(read, size);
    const float box[6] = {0, -450, 0, 600, 0, 900};
    EXPECT_EQ(e.EngineSetSymbolHeader(-1, "short"), kBadArgument);
    ASSERT_EQ(e.EngineSetSymbolHeader(-1, symbolHeader(box)), kOk);
    QByteArray header;
    ASSERT_EQ(e.EngineGetSymbolHeader(-1, header), kOk);
    EXPECT_EQ(header, symbolHeader(box));

    QTemporaryDir dir;
    const QString path = dir.filePath("cabinet.m3d");
    ASSERT_EQ(e.EngineSaveScene(path, "", 0), kOk);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    platform::m3d::M3dContainer saved;
    ASSERT_EQ(platform::m3d::parseM3dFile(file.readAll(), saved), platform::m3d::M3dError::None);
    EXPECT_EQ(saved.blocks.at({-1, 107}), size);
    EXPECT_EQ(saved.blocks.at({-1, 1}), QByteArray("MSYM"));

    CCWSDKApi api;
    Mmt_PartsDefInfo info;
    // Reads the saved file through a separate interface, so the header must have reached the disk
    // and not just the engine's memory.
    ASSERT_EQ(api.Mmi_GetPartsDefInfo(path, -1, &info), 0);
    EXPECT_EQ(info.version, 1);
    EXPECT_EQ(info.kind, 10);
    EXPECT_EQ(info.symbolCode, -1);
    // The six box values come back as two corners: 0, -450, 0 is `boundary[0]` and 600, 0, 900 is
    // `boundary[1]`.
    EXPECT_FLOAT_EQ(info.boundary[0].y, -450.0f);
    EXPECT_FLOAT_EQ(info.boundary[1].x, 600.0f);
    EXPECT_FLOAT_EQ(info.boundary[1].z, 900.0f);
    EXPECT_EQ(info.placementCode, 4);
    EXPECT_EQ(info.unitCode, 0);

    // Releasing the scene drops its blocks and header.
    e.EngineReleaseScene();
    EXPECT_EQ(e.EngineGetSceneBlockSize(-1, 107), kNoBlock);
    EXPECT_EQ(e.EngineGetSymbolHeader(-1, header), kNoBlock);
}

TEST(EngineWizard, ThePlanSymbolOfALoadedModelIsWalkedInOrder)
{
    QTemporaryDir dir;
    platform::m3d::M3dModel model;
    model.symbols = {platform::m3d::symbolLine({{0, 0}, {600, 0}, {600, 450}, {0, 450}}, true, false),
                     platform::m3d::symbolText(10, 10, "A")};
    const QString path = dir.filePath("piece.m3d");
    {
        // The inner scope closes the file, and so flushes it, before the engine loads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(platform::m3d::writeModelFile(model));
    }
    RecordingEngine e;
    const Handle h = e.EngineLoadModelFile(kTop, path, nullptr);
    ASSERT_GE(h, 0);
    const int walk = e.EngineOpenSymbolWalk(h);
    ASSERT_GT(walk, 0);
    int kind = 0;
    QByteArray record;
    // The first call starts the walk and each next call moves on by one. With two symbols the
    // third read gives kNotFound, while a closed walk gives kNoGroup.
    ASSERT_EQ(e.EngineFirstSymbol(walk, kind, record), kOk);
    EXPECT_EQ(kind, platform::m3d::SymbolLine);
    EXPECT_EQ(record, model.symbols[0].record);
    ASSERT_EQ(e.EngineNextSymbol(walk, kind, record), kOk);
    EXPECT_EQ(kind, platform::m3d::SymbolText);
    EXPECT_EQ(e.EngineNextSymbol(walk, kind, record), kNotFound);
    EXPECT_EQ(e.EngineCloseSymbolWalk(walk), kOk);
    EXPECT_EQ(e.EngineNextSymbol(walk, kind, record), kNoGroup);
    EXPECT_EQ(e.EngineOpenSymbolWalk(12345), kNoGroup);
}

TEST(EngineWizard, ClosingRemovesOnlyTheRunsTemporaryFiles)
{
    QTemporaryDir dir;
    // Two names start with the prefix, one with an extension and one without, so matching must not
    // depend on the ending.
    for (const char* name : {"~KVPCWizTmp1.bmp", "~KVPCWizTmpA", "keep.txt"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    RecordingEngine e;
    // Folder and prefix are both set before the closing call, which takes no arguments and has to
    // find the files by them.
    e.EngineSetWorkFolder(dir.path());
    e.EngineSetTempPrefix("~KVPCWizTmp");
    EXPECT_EQ(e.EngineCloseTempFiles(), kOk);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"});
}
