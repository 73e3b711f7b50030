// One conversion run: the saved scene loaded into an engine of the run's own, walked into a
// published scene, written as house.aer with property.txt beside it, packed and uploaded, or
// copied beside the source for a local output. Runs on the job's thread; the window hears of
// it only through JobWindow.
#pragma once

#include "converter/job/JobWindow.h"
#include "converter/service/QuilletApp.h"
#include "converter/job/UploadJob.h"
#include "converter/scene/C3DMatrix.h"
#include "converter/scene/KorvathScene.h"
#include "platform/engine3d/IEngine3D.h"

#include <QByteArray>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// One view of the published scene (the engine's stored views and the computed ones).
struct ViewRecord {
    QString name;
    C3DVector eye;
    C3DVector direction;
    float viewAngle = 0;
    float values[2] = {0, 0};
    int index = 0;
    int exterior = 0;
    int shownFloor = 5;
};

// A wall record of a mesh (block 301): its first 56 bytes and the identifiers it lists.
struct WallRecord {
    std::uint32_t listPosition = 0;
    double direction[3] = {0, 0, 0};
    std::int32_t wallKind = 0;
    std::uint32_t listCount = 0;
    std::vector<std::int32_t> members;
};

// The floor an object's name puts it on (the floor rules by product index).
int FloorOfName(const QByteArray& cp932Name, int productIndex, int handedDown);
// Block 301 of a mesh; false when it has none or a shorter one. A list that does not lie in
// the block counts as empty.
bool ReadWallRecord(platform::engine3d::IEngine3D& engine, int shape, int mesh, WallRecord& record);
// Block 300 of a mesh: its mark kind; false when it has none or a shorter one.
bool ReadWallMark(platform::engine3d::IEngine3D& engine, int shape, int mesh, std::int32_t& kind);
// The triangles of a primitive from its polygon list: the polygons' first triangles in order,
// then the second triangles of the four-sided ones. Records that run past the list end it.
std::vector<korvath::Triangle> TriangulatePrimitive(int type, const std::vector<std::uint16_t>& words, int polygons);
float DegToRad(float degrees);
// A node matrix whose columns are the right, up and forward axes made from a forward
// direction, and the position.
korvath::Matrix44 CameraAxesMatrix(const C3DVector& forward, const C3DVector& position);

class Converter {
public:
    using Handle = platform::engine3d::Handle;
    // Sends the packed archive and the thumbnail: true on success, else the service's message
    // (empty when it gave none). Area 0 of application type 2 writes the returned file id
    // and access code into the job.
    using Uploader = std::function<bool(UploadJob& job, const QString& madoriFlag, QString& message)>;
    // Packs the staging folder into the archive; false on failure.
    using Packer = std::function<bool(const QString& folder, const QString& archive)>;

    Converter(const CQuilletApp& app, platform::engine3d::IEngine3D& engine);

    // The whole run; ends by JobWindow::End. 0.
    int Run(UploadJob& job, JobWindow& window, const Uploader& upload, const Packer& pack);
    // The preset view names filled, then the thumbnail picture made from the source. 1 or 0.
    int PrepareThumbnail(const QString& source, const QString& target);

    // --- the object tree and meshes ---------------------------------------------------
    int CountPrimitives(Handle object, int floor, int& highest);
    int CollectFloorMask(Handle object, int& mask);
    int AddObjectNode(korvath::Scene& scene, korvath::Node* parent, Handle object, int floor,
                      const C3DMatrix& parentMatrix, int group);
    int AddGeometry(const std::string& id, const std::string& name, korvath::Node* node, korvath::Scene& scene,
                    const platform::engine3d::IEngine3D::PrimitiveArrays& arrays,
                    const std::vector<korvath::Triangle>& triangles, Handle colorMaterial, int texture);
    // --- pictures and materials ------------------------------------------------------------
    int AddTexturePictures(korvath::Scene& scene, const QString& sceneFilePath);
    int AddMaterials(korvath::Scene& scene);
    // --- lights ----------------------------------------------------------------------------
    int AddSceneLights(korvath::Scene& scene, korvath::Node* parent, const QString& lightFilePath);
    int AddLight(korvath::Scene& scene, int index, const std::string& name,
                 const platform::engine3d::LightRecord& record, korvath::Node* parent);
    int AddPartLight(korvath::Scene& scene, Handle object, korvath::Node* partNode, const C3DMatrix& partMatrix);
    // --- cameras and views -------------------------------------------------------------------
    void BuildViewList(std::vector<ViewRecord>& views, const platform::engine3d::Vec3f& min,
                       const platform::engine3d::Vec3f& max, const C3DVector& centre, int floorMask, int highest);
    int AddViewCamera(korvath::Scene& scene, const ViewRecord& view, korvath::Node* parent);
    int AddCameraNode(korvath::Scene& scene, const ViewRecord& view, korvath::Node* parent);
    // The two camera nodes of application type 2, after the object tree.
    void AddQuickShareCameras(korvath::Scene& scene, const C3DVector& centre);

    // The whole part of the progress after each advance, and the stop flag, for the builders.
    void SetStop(const StopFlag* stop) { m_stop = stop; }
    void SetProgressSink(std::function<void(int)> sink) { m_progressSink = std::move(sink); }
    void SetProgressStep(double step) { m_progressStep = step; }

    QStringList presetViewNames;
    std::map<QString, QString> textureFileNames;
    std::map<QString, korvath::Image*> picturesBySource;
    std::map<int, korvath::Material*> textureMaterials;
    std::map<Handle, korvath::Material*> colorMaterials;
    std::map<int, korvath::Camera*> viewCameras;
    std::map<int, std::array<float, 3>> wallDirections;
    std::map<int, std::array<float, 3>> wallMembers;
    int primitiveCounter = 0;

private:
    bool stopped() const { return m_stop && m_stop->IsSet(); }
    void advance(double by);
    int shownFloorByProduct(int highest) const;
    int floorOfHeight(float z) const;
    // Walks list 0 then list 1 with each view's data until `visit` answers true; false when
    // it never did. The last view read is kept in m_lastView.
    bool walkViews(const std::function<bool(const std::string& name, const platform::engine3d::CameraView&)>& visit);
    QByteArray nodeName(Handle object);

    const CQuilletApp& m_app;
    platform::engine3d::IEngine3D& m_engine;
    const StopFlag* m_stop = nullptr;
    std::function<void(int)> m_progressSink;
    double m_progress = 0;
    double m_progressStep = 0;
    bool m_haveLastView = false;
    platform::engine3d::CameraView m_lastView;
};

// The thread routine: a Converter over an engine of the thread's own, one run. 0.
int ConversionThreadProc(UploadJob& job, JobWindow& window, const Converter::Uploader& upload);
