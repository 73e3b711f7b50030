/*
 * Collects plan pictures and storey heights from the floor-plan program over D-Bus. Loading
 * connects, walks the server's objects to find the floors, measures the scene with the engine,
 * sends that outline and asks for one picture per floor, then reads the heights. The results land
 * in two maps on the application object, and DeleteFloorPlanImages later removes the listed files.
 * Calls build on what earlier ones set on the server, such as the selected floor, so their order
 * matters.
 */
#include "converter/service/FloorPlanServer.h"

#include "platform/paths/ReplacingFile.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QImage>

using namespace platform::engine3d;

namespace {

constexpr int kPictureSize = 1024;

bool isFloorContent(quint32 kind)
{
    // Only the low 16 bits decide: 0x1000D counts as 13 and passes.
    const quint32 low = kind & 0xFFFF;
    return low == 5 || (low >= 12 && low <= 20);
}

template <class T>
T callFor(QDBusInterface& server, const char* method, const QList<QVariant>& arguments = {})
{
    const QDBusMessage reply = server.callWithArgumentList(QDBus::Block, QString::fromLatin1(method), arguments);
    // An error, a timeout or an empty reply gives T(), so callers see 0 for a failed call.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return T();
    return qdbus_cast<T>(reply.arguments().constFirst());
}

}  // namespace

std::unique_ptr<QDBusInterface> ConnectFloorPlanServer()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Asking the bus for the name does not start the program, whereas a call to an activatable
    // name could.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kFloorPlanService))
        return nullptr;
    auto server = std::make_unique<QDBusInterface>(kFloorPlanService, kFloorPlanPath, kFloorPlanInterface, bus);
    if (!server->isValid())
        return nullptr;
    // In milliseconds: one blocking call may wait up to 30 seconds.
    server->setTimeout(30000);
    return server;
}

void FloorPlanData::LoadFloorPlanData(const QString& scenePath)
{
    const std::unique_ptr<QDBusInterface> server = ConnectFloorPlanServer();
    if (!server)
        return;
    PrepareFloorPlanData(*server, scenePath);
    ReadFloorLevels(server.get());
}

std::set<int> FloorPlanData::CollectPlanFloors(QDBusInterface& server)
{
    std::set<int> floors;
    // A failed walk call also gives 0, so an error ends the loop. The set keeps each floor once,
    // in ascending order.
    for (int more = callFor<int>(server, "WalkFirst"); more != 0; more = callFor<int>(server, "WalkNext"))
        if (isFloorContent(callFor<uint>(server, "ObjectKind")))
            floors.insert(callFor<short>(server, "ObjectFloor"));
    return floors;
}

std::vector<double> FloorPlanData::ReadSceneExtent(const QString& scenePath)
{
    m_engine.EngineSetUnit(0);
    m_engine.EngineStart();
    m_engine.EngineSetStartOption(0);
    m_engine.EngineSetWorkFolder(m_workFolder);
    EngineFileInfo info;
    m_engine.EngineGetFileInfo(scenePath, info);
    std::string name;
    m_engine.EngineLoadModelFile(kCurrentGroup, scenePath, &name);
    Vec3f a, b;
    // The bounds are read while the scene is loaded, so before EngineReleaseScene. Index 0 fills
    // the minimum corner and 1 the maximum; z is not used.
    m_engine.EngineGetBounds(kTop, 0, a);
    m_engine.EngineGetBounds(kTop, 1, b);
    m_engine.EngineReleaseScene();
    m_engine.EngineEnd();
    return {a.x, a.y, b.x, b.y};
}

void FloorPlanData::PrepareFloorPlanData(QDBusInterface& server, const QString& scenePath)
{
    QDir().mkpath(m_dataFolder);
    const std::set<int> floors = CollectPlanFloors(server);
    // Without floor content the scene is not loaded and no outline is sent.
    if (floors.empty())
        return;
    const std::vector<double> extent = ReadSceneExtent(scenePath);
    int restore = callFor<ushort>(server, "ShownFloor");
    restore = callFor<ushort>(server, "ActiveFloor");
    // The four corners in turn round the rectangle: an extent of 0, 0, 10, 8 gives (0, 0), (10,
    // 0), (10, 8), (0, 8).
    const QList<double> outline = {extent[0], extent[1], extent[2], extent[1], extent[2], extent[3], extent[0], extent[3]};
    server.call(QStringLiteral("SetOutline"), QVariant::fromValue(outline));
    server.call(QStringLiteral("AfterOutline"));
    // Read before the loop changes the selection, so that this floor can be selected again
    // afterwards.
    restore = callFor<short>(server, "CurrentFloor");
    for (int floor : floors) {
        server.call(QStringLiteral("SelectFloor"), QVariant::fromValue(short(1)));
        server.call(QStringLiteral("SelectFloor"), QVariant::fromValue(short(2)));
        // The wanted floor is selected last, just before its picture is requested.
        server.call(QStringLiteral("SelectFloor"), QVariant::fromValue(short(floor)));
        const QString bitmap = QDir(m_dataFolder).filePath(QStringLiteral("Madori_%1.bmp").arg(floor));
        // A result of 0, which also stands for a failed call, skips this floor and goes on with
        // the others.
        if (callFor<int>(server, "WritePlanPicture",
                         {bitmap, QVariant::fromValue(ushort(kPictureSize)), QVariant::fromValue(ushort(kPictureSize))}) ==
            0)
            continue;
        // The constructor reads the whole picture into memory, so the bitmap can be deleted at
        // once.
        const QImage picture(bitmap);
        QFile::remove(bitmap);
        if (picture.isNull())
            continue;
        const QString png = QDir(m_dataFolder).filePath(QStringLiteral("Madori_%1.png").arg(floor));
        // A picture without an alpha channel gets a fully opaque one; a picture that has one is
        // saved as it is.
        const QImage opaque = picture.hasAlphaChannel() ? picture : picture.convertToFormat(QImage::Format_ARGB32);
        // Only a picture that was saved enters the map.
        if (opaque.save(png, "PNG"))
            m_app.floorPlanImages[floor] = png;
    }
    server.call(QStringLiteral("SelectFloor"), QVariant::fromValue(short(restore)));
    server.call(QStringLiteral("Finish"));
}

void FloorPlanData::ReadFloorLevels(QDBusInterface* server)
{
    // Emptied first, so a failed or short reply leaves no old heights behind.
    m_app.floorLevels.clear();
    if (!server)
        return;
    const QDBusMessage reply = server->call(QStringLiteral("StoreyDimensions"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    const QList<ushort> q = qdbus_cast<QList<ushort>>(reply.arguments().constFirst());
    // This check keeps the lookups below, which count from 1, inside the list.
    if (q.size() < 14)
        return;
    // q1..q14 in the server's order; q6..q11 are used.
    const auto at = [&q](int k) { return int(q[k - 1]); };
    // Heights add up from the base: with q11 = 500, q10 = 100, q9 = 2900, q8 = 2800, q7 = 2700 and
    // q6 = 2600, the levels are 400, 500, 3400, 6200, 8900 and 11500.
    const int base = at(11);
    m_app.floorLevels[0] = double(base - at(10));
    m_app.floorLevels[1] = double(base);
    m_app.floorLevels[2] = double(base + at(9));
    m_app.floorLevels[3] = double(base + at(9) + at(8));
    m_app.floorLevels[4] = double(base + at(9) + at(8) + at(7));
    m_app.floorLevels[5] = double(base + at(9) + at(8) + at(7) + at(6));
}

void DeleteFloorPlanImages(CQuilletApp& app)
{
    // The result of the removal is ignored, so a file already gone does not stop the rest.
    for (const auto& [floor, path] : app.floorPlanImages)
        QFile::remove(path);
    app.floorPlanImages.clear();
}
