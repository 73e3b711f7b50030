// The scene file (ordinal 2300) with its stored views and walk paths, read back by loading
// it as the scene converter does, and the textures inside models handed out as files of the
// work folder (2303, 2006).
#include "platform/engine3d/RecordingEngine.h"
#include "platform/m3d/M3dBitmap.h"
#include "platform/m3d/M3dBuilder.h"
#include "platform/m3d/M3dContainer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

using namespace platform::engine3d;
namespace m3d = platform::m3d;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

CameraView view(const char* name, Vec3f eye, Vec3f direction)
{
    CameraView v;
    v.name = name;
    v.eye = eye;
    v.direction = direction;
    v.viewAngle = 50;
    v.twist = 0;
    v.distance = 4000;
    return v;
}

// A scene as the 3D window leaves it before its save: a box, two named views and a track's
// walk path whose first key carries the path's name.
void buildScene(IEngine3D& e)
{
    m3d::M3dModel box;
    m3d::addBox(box, "box", -1, {0, 0, 0}, {1000, 1000, 1000}, m3d::addMaterial(box, "grey", 0x808080));
    ASSERT_GT(e.EngineLoadModel(kTop, box), 0);
    for (const CameraView& v : {view("現在の視点", {0, -5000, 1500}, {0, 1, 0}), view("真上から", {0, 0, 9000}, {0, 0, -1})}) {
        const int index = e.EngineNewView(1);
        ASSERT_GE(index, 0);
        ASSERT_EQ(e.EngineSetView(1, index, v), kOk);
    }
    const Handle path = e.EngineNewPath();
    const CameraView keys[] = {view("ウォークスルー", {0, 0, 1500}, {1, 0, 0}), view("", {3000, 0, 1500}, {0, 1, 0})};
    const double spans[] = {3.0, 0.0};  // metres to the next key
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(e.EngineNewView(path), i);
        ASSERT_EQ(e.EngineSetPathKey(path, i, keys[i], spans[i]), kOk);
    }
}

QByteArray pngOf(Qt::GlobalColor color)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

}  // namespace

TEST(EngineSceneFile, StoredViewsAndWalkPathsTravelWithTheSceneFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scene.m3d");
    // The 3D window writes the view's picture to the path first and hands over its length.
    const QByteArray picture = m3d::makeBmp(4, 4, std::vector<std::uint32_t>(16, 0xFF336699));
    ASSERT_TRUE(writeAll(path, picture));

    RecordingEngine saver;
    buildScene(saver);
    ASSERT_EQ(saver.EngineSaveScene(path, "house", int(picture.size())), kOk);
    const QByteArray file = readAll(path);
    EXPECT_TRUE(file.startsWith(picture));
    EngineFileInfo info;
    ASSERT_EQ(saver.EngineGetFileInfo(path, info), kOk);
    EXPECT_EQ(info.modelOffset, picture.size());

    // The converter loads the file into a fresh engine and walks list 1 by name.
    RecordingEngine loader;
    std::string name;
    ASSERT_GT(loader.EngineLoadModelFile(kCurrentGroup, path, &name), 0);
    EXPECT_EQ(name, "house");
    std::vector<std::string> names;
    for (int i = loader.EngineFirstView(1, name); i >= 0; i = loader.EngineNextView(1, name)) {
        names.push_back(name);
        CameraView v;
        ASSERT_EQ(loader.EngineGetView(1, i, v), kOk);
        if (name == "真上から") {
            EXPECT_EQ(v.eye, (Vec3f{0, 0, 9000}));
            EXPECT_EQ(v.direction, (Vec3f{0, 0, -1}));
            EXPECT_EQ(v.viewAngle, 50);
            EXPECT_EQ(v.distance, 4000);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"現在の視点", "真上から"}));

    // The walk path came back too: saved again, the file holds the same path.
    const QString again = dir.filePath("again.m3d");
    ASSERT_EQ(loader.EngineSaveScene(again, "house", 0), kOk);
    m3d::M3dModel first, second;
    ASSERT_EQ(m3d::readModelFile(file, first), m3d::M3dError::None);
    ASSERT_EQ(m3d::readModelFile(readAll(again), second), m3d::M3dError::None);
    ASSERT_EQ(first.walkPaths.size(), 1u);
    ASSERT_EQ(first.walkPaths[0].size(), 2u);
    EXPECT_EQ(first.walkPaths[0][0].camera.name, QByteArray("ウォークスルー"));
    EXPECT_EQ(first.walkPaths[0][0].span, 3.0);
    EXPECT_EQ(second.walkPaths, first.walkPaths);
    EXPECT_EQ(second.views, first.views);
}

TEST(EngineSceneFile, TheInformationOfAPictureGivesTheByteCountThatTheSaveKeeps)
{
    // The cabinet wizard writes the part's picture to the path, asks the engine what the file
    // holds and hands the byte count it answers to the save, which keeps that many bytes.
    QTemporaryDir dir;
    const QString path = dir.filePath("cabinet.m3d");
    const QByteArray picture = m3d::makeBmp(10, 6, std::vector<std::uint32_t>(60, 0xFF8080));
    ASSERT_TRUE(writeAll(path, picture));

    RecordingEngine engine;
    buildScene(engine);
    EngineFileInfo info;
    ASSERT_EQ(engine.EngineGetFileInfo(path, info), kOk);
    EXPECT_EQ(info.byteCount, picture.size());
    EXPECT_EQ(info.modelOffset, picture.size());
    EXPECT_EQ(info.modelBytes, 0);
    EXPECT_EQ(info.blockCount, 0);
    ASSERT_EQ(engine.EngineSaveScene(path, "", info.byteCount), kOk);
    EXPECT_TRUE(readAll(path).startsWith(picture));

    // A file that is neither a picture nor a part model file is still refused.
    EXPECT_EQ(engine.EngineGetFileInfo(dir.filePath("text.m3d"), info), kNotFound);
    ASSERT_TRUE(writeAll(dir.filePath("text.m3d"), "not a picture"));
    EXPECT_EQ(engine.EngineGetFileInfo(dir.filePath("text.m3d"), info), kBadModel);
}

TEST(EngineSceneFile, APictureThatIsNoBitmapGivesAPlainThumbnailAndAFailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scene.m3d");
    ASSERT_TRUE(writeAll(path, "not a picture"));
    RecordingEngine e;
    buildScene(e);
    ASSERT_EQ(e.EngineSaveScene(path, "house", 13), kOk);
    m3d::M3dModel model;
    EXPECT_EQ(m3d::readModelFile(readAll(path), model), m3d::M3dError::None);

    EXPECT_EQ(e.EngineSaveScene(dir.filePath("missing/scene.m3d"), "house", 0), kWriteFailed);
    EXPECT_EQ(e.EngineSaveScene(path, "house", -1), kBadArgument);
    EXPECT_EQ(m3d::readModelFile(readAll(path), model), m3d::M3dError::None);
}

TEST(EngineSceneFile, TexturesInsideModelsAreWrittenToTheWorkFolderForTheConverter)
{
    QTemporaryDir dir;
    const QString work = dir.filePath("work");
    ASSERT_TRUE(QDir().mkpath(work));
    m3d::M3dModel model;
    const QByteArray png = pngOf(Qt::red);
    // A name from a file may hold anything; it must not lead the write out of the folder.
    model.textures.push_back({"../../escape.png", "png", png});
    const int material = m3d::addMaterial(model, "painted", 0xFFFFFF);
    model.materials[std::size_t(material)].texture = 0;
    m3d::addBox(model, "box", -1, {0, 0, 0}, {10, 10, 10}, material);

    RecordingEngine e;
    ASSERT_GT(e.EngineLoadModel(kTop, model), 0);
    const int slot = e.EngineTextureSlotCount() - 1;
    QString source;
    ASSERT_EQ(e.EngineGetTextureSource(slot, source), kOk);
    EXPECT_EQ(source, "../../escape.png");  // without a work folder: the model's name

    ASSERT_EQ(e.EngineSetWorkFolder(work), kOk);
    ASSERT_EQ(e.EngineGetTextureSource(slot, source), kOk);
    EXPECT_EQ(QFileInfo(source).absolutePath(), QFileInfo(work).absoluteFilePath());
    EXPECT_EQ(readAll(source), png);
    EXPECT_FALSE(QImage(source).isNull());
    QString twice;
    ASSERT_EQ(e.EngineGetTextureSource(slot, twice), kOk);
    EXPECT_EQ(twice, source);

    // A texture made from a picture file keeps naming that file.
    const QString file = dir.filePath("wood.png");
    ASSERT_TRUE(writeAll(file, pngOf(Qt::darkYellow)));
    const int fromFile = e.EngineCreateTexture(file);
    ASSERT_EQ(e.EngineGetTextureSource(fromFile, source), kOk);
    EXPECT_EQ(source, file);

    // A work folder that cannot be written to is reported, not passed off as a source.
    ASSERT_EQ(e.EngineSetWorkFolder(dir.filePath("no/such/folder")), kOk);
    EXPECT_EQ(e.EngineGetTextureSource(slot, source), kWriteFailed);
}
