// The floor-plan program's document server, reached on the session bus: when it runs, it
// writes a plan picture of every floor that holds floor content and tells the storeys'
// heights; the two maps land on the application object. No service on the bus: no data and
// no message.
#pragma once

#include "converter/service/QuilletApp.h"
#include "platform/engine3d/IEngine3D.h"

#include <QDBusInterface>

#include <memory>
#include <set>
#include <vector>

inline const QString kFloorPlanService = QStringLiteral("com.korvath.HearthwiseMadori");
inline const QString kFloorPlanPath = QStringLiteral("/MadoriDoc");
inline const QString kFloorPlanInterface = QStringLiteral("com.korvath.HearthwiseMadori.MadoriDoc");

// The server's connection, or null when it does not run.
std::unique_ptr<QDBusInterface> ConnectFloorPlanServer();

class FloorPlanData {
public:
    // The data folder for the pictures; the engine and its work folder for the scene's extent.
    FloorPlanData(CQuilletApp& app, platform::engine3d::IEngine3D& engine, QString dataFolder, QString workFolder)
        : m_app(app), m_engine(engine), m_dataFolder(std::move(dataFolder)), m_workFolder(std::move(workFolder))
    {
    }

    void LoadFloorPlanData(const QString& scenePath);
    std::set<int> CollectPlanFloors(QDBusInterface& server);
    // Minimum x, minimum y, maximum x, maximum y of the scene file's contents.
    std::vector<double> ReadSceneExtent(const QString& scenePath);
    void PrepareFloorPlanData(QDBusInterface& server, const QString& scenePath);
    void ReadFloorLevels(QDBusInterface* server);

private:
    CQuilletApp& m_app;
    platform::engine3d::IEngine3D& m_engine;
    QString m_dataFolder;
    QString m_workFolder;
};

// Deletes every picture of the map and empties it.
void DeleteFloorPlanImages(CQuilletApp& app);
