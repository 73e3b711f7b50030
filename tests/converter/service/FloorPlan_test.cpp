// The floor-plan server's client against a stand-in service on a private session bus: the
// floors with content get plan pictures, the storeys' heights are read, and without the
// service there is no data and no message.
#include "converter/service/FloorPlanServer.h"
#include "platform/engine3d/RecordingEngine.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using namespace platform::engine3d;

namespace {

// A saved scene of one box from (-1000, -2000) to (3000, 4000).
QString savedScene(const QTemporaryDir& dir)
{
    RecordingEngine engine;
    const Handle g = engine.EngineCreateChildGroup(kTop);
    const int box = engine.EngineCreateShape(g, IEngine3D::Box);
    // The box is placed by its centre and full size: x runs from 1000 - 2000 to 1000 + 2000, y
    // from 1000 - 3000 to 1000 + 3000.
    engine.EnginePlaceShape(g, box, {1000, 1000, 500}, {0, 0, 0}, {4000, 6000, 1000});
    const QString path = dir.filePath("scene.m3d");
    // This is an EXPECT because a failing ASSERT returns without a value, which does not compile
    // in a function that has a result.
    EXPECT_EQ(engine.EngineSaveScene(path, "scene", 0), kOk);
    return path;
}

class MadoriService {
public:
    explicit MadoriService(const QStringList& objects, const QString& log)
    {
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        QStringList{QStringLiteral(TESSARO_SOURCE_TESTS "/converter/service/madori_server.py"), log} +
                            objects);
        // The process starts in parallel, so the connection is tried up to 100 times with pauses
        // of 50 ms. After that the constructor ends without a failure, and a test must check the
        // connection itself.
        for (int i = 0; i < 100 && !ConnectFloorPlanServer(); ++i)
            QThread::msleep(50);
    }
    ~MadoriService()
    {
        // Waiting for the end takes the service off the bus, which the test without a service
        // depends on.
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

}  // namespace

TEST(FloorPlanServer, FloorsWithContentGetPicturesAndTheStoreysTheirHeights)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "runs on the private session bus of with_keyring.sh";
    QTemporaryDir dir;
    const QString log = dir.filePath("calls.log");
    // 65541 is 65536 + 5. Floors 1 and 2 have content that counts, while the object on floor 3
    // brings no picture.
    MadoriService service({"12:1", "12:2", "3:3", "65541:2"}, log);  // 65541: kind 5 in the low bits
    ASSERT_TRUE(ConnectFloorPlanServer());
    CQuilletApp app;
    RecordingEngine engine;
    FloorPlanData data(app, engine, dir.filePath("quilletData"), dir.filePath("work"));
    data.LoadFloorPlanData(savedScene(dir));

    ASSERT_EQ(app.floorPlanImages.size(), 2u);
    EXPECT_EQ(app.floorPlanImages.begin()->first, 1);
    const QImage first(app.floorPlanImages.at(1));
    EXPECT_EQ(first.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 255);
    EXPECT_TRUE(app.floorPlanImages.at(2).endsWith("Madori_2.png"));
    EXPECT_FALSE(QFile::exists(dir.filePath("quilletData/Madori_1.bmp")));
    // Pictures are filed from floor 1 and heights from 0; heights come for six storeys although
    // two have pictures.
    EXPECT_EQ(app.floorLevels.at(0), 1700);
    EXPECT_EQ(app.floorLevels.at(1), 2100);
    EXPECT_EQ(app.floorLevels.at(2), 4900);
    EXPECT_EQ(app.floorLevels.at(3), 7600);
    EXPECT_EQ(app.floorLevels.at(4), 10100);
    EXPECT_EQ(app.floorLevels.at(5), 12700);

    QFile calls(log);
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(calls.readAll());
    EXPECT_TRUE(text.contains("outline -1000 -2000 3000 -2000 3000 4000 -1000 4000")) << text.toStdString();
    // The order is part of the check: each write directly follows the selection of its own floor.
    EXPECT_TRUE(text.contains("select 1\nselect 2\nselect 1\nwrite 1 1024 1024\nselect 1\nselect 2\nselect 2\nwrite 2"));
    EXPECT_TRUE(text.trimmed().endsWith("select 2\nfinish"));  // the floor to restore, then the end

    // Removes the picture files from the folder as well as the entries from the map.
    DeleteFloorPlanImages(app);
    EXPECT_TRUE(app.floorPlanImages.empty());
    EXPECT_FALSE(QFile::exists(dir.filePath("quilletData/Madori_1.png")));
}

TEST(FloorPlanServer, WithoutTheServiceThereIsNoData)
{
    QTemporaryDir dir;
    CQuilletApp app;
    RecordingEngine engine;
    FloorPlanData data(app, engine, dir.filePath("quilletData"), dir.filePath("work"));
    data.LoadFloorPlanData(dir.filePath("none.m3d"));
    EXPECT_TRUE(app.floorPlanImages.empty());
    EXPECT_TRUE(app.floorLevels.empty());
    // The missing service ends the loading before the engine is used, so the scene file, which
    // does not exist either, is not asked for.
    EXPECT_TRUE(engine.calls().empty());
}
