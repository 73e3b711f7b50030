// The engine's calls over its scene, camera and lights: everything but the drawing itself,
// which a subclass supplies (OpenGL in GlEngine, a recorder in RecordingEngine).
#pragma once

#include "platform/engine3d/AviWriter.h"
#include "platform/engine3d/Camera.h"
#include "platform/engine3d/IEngine3D.h"
#include "platform/engine3d/MeshPrimitives.h"
#include "platform/engine3d/ModelFileCache.h"
#include "platform/engine3d/RenderState.h"
#include "platform/engine3d/Scene.h"
#include "platform/engine3d/WalkPath.h"
#include "platform/m3d/M3dContainer.h"
#include "platform/m3d/M3dModel.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::engine3d {

// Keeps one scene, one camera and the settings around them in private fields and serves changes
// and questions about them as calls. A typical call locks m_mutex, reports itself to onCall,
// checks its arguments and only then touches the fields, so a refused call leaves them as they
// were. Outcomes travel as int codes, with answers written through reference parameters. A
// subclass is handed a RenderState to draw from, since the fields themselves are out of its reach.
// Some calls build on earlier ones: ray hits, for example, can be read only after a cast has
// stored them.
class SceneEngine : public IEngine3D {
public:
    SceneEngine();
    ~SceneEngine() override;

    int EngineStart() override;
    void EngineEnd() override;
    int EngineBindWindow(QWindow* window) override;
    int EngineBindOffscreen(int width, int height) override;
    void EngineUnbind() override;
    int EngineRender() override;
    int EngineSetViewport(int width, int height) override;
    int EngineRenderImage(int width, int height, QImage& image) override;
    int EngineSaveImageFile(const QString& path, int width, int height) override;
    void EngineSetInteraction(bool dragging) override;

    Handle EngineCreateChildGroup(Handle parent) override;
    Handle EngineCreateObject() override;
    int EngineAttachObject(Handle object, Handle group) override;
    int EngineDeleteGroup(Handle group) override;
    int EngineGetObjectName(Handle node, std::string& name) override;
    int EngineSetObjectName(Handle node, const std::string& name) override;
    Handle EngineGetParent(Handle node) override;
    int EngineGetChildCount(Handle node) override;
    Handle EngineGetChild(Handle node, int index) override;
    int EngineSetCurrentGroup(Handle group) override;
    Handle EngineGetCurrentGroup() override;
    Handle EngineGetLastObject() override;
    int EngineShowGroup(Handle group, bool show) override;
    bool EngineIsShown(Handle group) override;
    int EngineSetTransparency(Handle group, Handle materialOrCode, int on) override;
    int EngineSetHighlight(Handle group) override;
    int EnginePlaceModel(Handle node, const Placement& placement) override;
    int EngineGetPlacement(Handle node, Placement& placement) override;
    int EngineGetBounds(Handle group, int corner, Vec3f& point) override;

    int EngineCreateShape(Handle group, int kind) override;
    int EnginePlaceShape(Handle group, int shape, const Vec3f& centre, const Vec3f& rotation,
                         const Vec3f& size) override;
    int EngineSetOutline(Handle group, int shape, std::span<const Point2f> points) override;
    int EngineSetLinePoints(Handle group, int shape, const Vec3f& from, const Vec3f& to) override;
    int EngineCutBoxOpening(Handle group, int shape, const BoxOpening& opening) override;
    int EngineBeginArrays(Handle group, int shape) override;
    int EngineSetArray(Handle group, int shape, int kind, int count, const void* data) override;
    int EngineAddPolygon(Handle group, int shape, std::span<const std::uint16_t> indices) override;
    int EngineEndArrays(Handle group, int shape) override;
    int EngineSetShapeMaterial(Handle group, int shape, Handle material) override;
    int EngineSetUnit(int code) override;
    int EngineGetUnit(int& code) override;
    // Accepts a finite interval above 0 and up to 1e9; anything else gives kBadArgument and keeps
    // the earlier interval. The value is stored as a float, so 0.1 reads back as about
    // 0.1000000015 and should not be compared for equality with the double that was passed in.
    int EngineSetGridInterval(double interval) override;
    double EngineGetGridInterval() override;
    // Has the same range and the same rounding to float as the grid interval. The two lengths are
    // checked separately, so neither setter refuses a size that is smaller than the interval.
    int EngineSetBaseSize(double size) override;
    double EngineGetBaseSize() override;
    // Takes GridFloor::UnderScene or GridFloor::AtOrigin. Any other number gives kBadArgument and
    // leaves the mode unchanged.
    int EngineSetBaseMode(int mode) override;
    int EngineGetBaseMode() override;
    // Builds a new draw list from the scene and the highlight on each call, combines its bounds
    // with the grid through seenBounds and asks the camera for the planes that go with them. It is
    // therefore more than a plain read, and the answer holds only for the scene, grid and camera
    // as they are at that moment.
    int EngineGetClipPlanes(double& nearPlane, double& farPlane) override;

    Handle EngineLoadModelFromMemory(Handle parent, const QByteArray& bytes, std::string* name) override;
    Handle EngineLoadModelFile(Handle parent, const QString& path, std::string* name) override;
    Handle EngineLoadModel(Handle parent, const m3d::M3dModel& model) override;
    int EngineIsModelValid(Handle model) override;
    Handle EngineCopyModel(Handle model) override;
    int EngineSelectModel(Handle model, int flag) override;
    Handle EngineInsertSelected(Handle group) override;
    int EngineGetModelBounds(Handle model, int corner, Vec3f& point) override;
    int EngineQueryModelLines(Handle model, int kind, std::vector<std::pair<Vec3f, Vec3f>>* lines) override;
    bool EngineExportModel(Handle group, m3d::M3dModel& model) override;

    int EngineSetUserData(Handle node, int id, const void* data, int size) override;
    int EngineGetUserDataSize(Handle node, int id) override;
    int EngineGetUserData(Handle node, int id, void* buffer, int capacity) override;

    Handle EngineCreateMaterial() override;
    int EngineSetMaterial(Handle material, const MaterialRecord& record, const std::string& name) override;
    int EngineGetMaterial(Handle material, MaterialRecord& record, std::string& name) override;
    int EngineDeleteMaterial(Handle material) override;
    Handle EngineFirstMaterial() override;
    Handle EngineNextMaterial(Handle material) override;
    int EngineSetObjectColor(Handle object, Handle material, std::uint32_t rgb) override;
    int EngineLoadColorMaterialFile(const QString& path, int size, MaterialRecord& record, std::string& name) override;
    int EngineCreateTexture(const QString& path) override;
    int EngineCreateTextureFromImage(const QImage& image) override;
    int EngineDeleteTexture(int texture) override;
    int EngineSetTextureMapping(int texture, const TextureMapping& mapping) override;
    int EngineSetObjectTexture(Handle object, Handle material, int texture) override;
    int EngineEndObjectTexture(Handle object, Handle material) override;

    int EngineLightCount() override;
    int EngineFirstLight() override;
    int EngineNextLight(int light) override;
    int EngineSetCurrentLight(int light) override;
    int EngineCreateLight() override;
    int EngineSetLight(int light, const LightRecord& record, const std::string& name) override;
    int EngineGetLight(int light, LightRecord& record, std::string& name) override;
    int EngineDeleteLight(int light) override;
    int EngineSwitchLight(int light, bool on) override;
    int EngineIsLightOn(int light) override;
    int EngineSetLightOption(int light, int value) override;
    void EngineSetLightBoost(float ambient, float diffuse) override;
    int EngineAttachLight(Handle object, int light) override;
    int EngineGetAttachedLight(Handle object) override;
    int EngineDetachLight(Handle object) override;
    int EngineGetObjectLight(Handle object, ObjectLightDefinition& definition) override;

    int EngineGetCamera(CameraView& view) override;
    int EngineSetCamera(const CameraView& view) override;
    int EngineGetOrbit(OrbitView& orbit) override;
    int EngineSetOrbit(const OrbitView& orbit) override;
    int EngineSetProjection(bool parallel) override;
    bool EngineIsParallel() override;
    int EngineSetParallelSize(float width, float height) override;
    int EngineGetParallelSize(float& width, float& height) override;
    int EngineFitView(int mode, float viewAngle, float factor) override;
    int EngineNavigate(int kind, const CameraView& pressed, float dx, float dy) override;

    int EngineWindowToWorld(float x, float y, Vec3f& point) override;
    int EngineRayCast(Handle group, const Vec3f& origin, const Vec3f& direction, RayHit* first) override;
    int EngineGetRayHitCount() override;
    // Reads from the list that the last EngineRayCast stored, so a cast has to come first. Valid
    // indexes run from 0 to EngineGetRayHitCount() - 1; outside them the result is kNotFound and
    // hit is left untouched.
    int EngineGetRayHit(int index, RayHit& hit) override;

    int EngineSetOption(int number, int value) override;
    int EngineGetOption(int number) override;
    int EngineSetShadingMode(int mode) override;
    int EngineGetShadingMode() override;
    int EngineSetOutlineEdges(bool on) override;
    int EngineSetBackgroundColor(std::uint32_t rgb) override;
    int EngineLoadBackgroundImage(const QString& path) override;
    int EngineSetBackgroundImage(int flag, const QString& path) override;

    int EngineSetOutputSize(int context, int width, int height) override;
    int EngineGetOutputSize(int context, int& width, int& height) override;
    int EngineSetSubViewport(int index, int x, int y, int width, int height) override;
    int EngineGetSubViewport(int index, SubViewport& viewport) override;
    int EngineSwitchSubViewport(int index, bool on) override;
    int EngineIsSubViewportOn(int index) override;
    int EngineSetViewportEye(int index, int eye) override;

    void EngineSetAviCodecChooser(AviCodecChooser chooser) override;
    int EngineBeginAvi(const QString& path, int width, int height, int framesPerSecond, int& handle, QWindow* owner,
                       const QString& caption) override;
    int EngineWriteAviFrame(int handle, int context, int frame) override;
    int EngineEndAvi(int handle) override;

    int EngineOrbitAbout(const CameraView& pressed, const Vec3f& centre, float dx, float dy) override;
    int EngineNewView(int list) override;
    int EngineDeleteView(int list, int index) override;
    int EngineFirstView(int list, std::string& name) override;
    int EngineNextView(int list, std::string& name) override;
    int EngineGetView(int list, int index, CameraView& view) override;
    int EngineSetView(int list, int index, const CameraView& view) override;
    int EngineLookAround(float degrees) override;

    int EngineResetPaths() override;
    Handle EngineNewPath() override;
    int EngineDeletePath(Handle path) override;
    int EngineSetPathKey(Handle path, int key, const CameraView& view, double span) override;
    int EngineGetPathCamera(Handle path, double position, CameraView& view) override;

    int EngineBeginPicture() override;
    int EngineEndPicture() override;
    int EngineWritePicture(int context, const QString& path) override;
    int EngineSaveScene(const QString& path, const std::string& name, int thumbnailBytes) override;
    int EngineSetWorkFolder(const QString& folder) override;

    int EngineGetObjectShape(Handle node) override;
    int EngineSetMotion(Handle node, std::span<const MotionKey> keys) override;
    int EngineGetMotionKeyCount(Handle node) override;
    int EngineGetMotionState(Handle node) override;
    int EngineStartMotion(Handle node) override;
    int EngineStopMotion(Handle node) override;
    int EngineSetClock(double time) override;

    int EngineTextureSlotCount() override;
    int EngineTextureUseCount(int slot) override;
    int EngineGetTextureMapping(int slot, TextureMapping& mapping) override;
    int EngineGetTextureSource(int slot, QString& source) override;
    Handle EngineGetTextureColorMaterial(int slot) override;

    int EngineWriteLightFile(const QString& path) override;
    int EngineReadLightFile(const QString& path) override;
    int EngineGetFileInfo(const QString& path, EngineFileInfo& info) override;
    int EngineQueryModelFile(const QString& path, ModelFileSummary& summary) override;

    // The scene as built so far, for tests and tools (not thread-safe against writers).
    const Scene& scene() const { return m_scene; }

    int EngineSetStartOption(int value) override;
    int EngineReleaseScene() override;
    int EngineGetMeshCount(int shape) override;
    int EngineGetShapeName(int shape, std::string& name) override;
    int EngineGetMeshName(int shape, int mesh, std::string& name) override;
    int EngineSelectMesh(int shape, int mesh) override;
    int EngineDeleteMesh(int shape, int mesh) override;
    Handle EngineGetMeshMaterial(int shape, int mesh) override;
    int EngineGetMeshTexture(int shape, int mesh) override;
    int EngineGetPrimitiveCount(int shape, int mesh) override;
    int EngineGetPrimitiveName(int shape, int mesh, int primitive, std::string& name) override;
    int EngineGetPrimitiveTexture(int shape, int mesh, int primitive) override;
    int EngineGetPrimitiveType(int shape, int mesh, int primitive) override;
    int EngineGetPrimitiveArrange(int shape, int mesh, int primitive, PrimitiveCounts& counts) override;
    int EngineGetPrimitiveArrays(int shape, int mesh, int primitive, PrimitiveArrays& arrays) override;
    int EngineGetPolygonWordCount(int shape, int mesh, int primitive) override;
    int EngineGetPolygons(int shape, int mesh, int primitive, std::vector<std::uint16_t>& words) override;
    int EngineSetMeshBlock(int shape, int mesh, int block, const void* data, int size) override;
    int EngineGetMeshBlock(int shape, int mesh, int block, void* buffer, int capacity) override;

    int EngineSetTempPrefix(const std::string& prefix) override;
    int EngineCloseTempFiles() override;
    int EngineSetSmoothShading(int value) override;
    int EngineSetDepthCue(int value) override;
    int EngineGetOutlineEdges() override;
    int EngineSetDrawFlags(int flags) override;
    int EngineGetDrawFlags() override;
    int EngineSetLighting(int on) override;
    int EngineUpdateLights() override;
    int EngineMaterialUseCount(Handle material) override;
    int EngineSetMeshMaterial(int shape, int mesh, Handle material) override;
    int EngineSetMeshTexture(int shape, int mesh, int texture) override;
    int EngineApplyMeshTexture(int shape, int mesh) override;
    int EngineRemoveMeshTexture(int shape, int mesh) override;
    int EngineRemovePrimitiveTexture(int shape, int mesh, int primitive) override;
    int EngineTextureWearers(int texture) override;
    int EngineSetTextureReflection(int texture, int kind, int percent, double strength, int size) override;
    int EngineGetSceneBlockSize(Handle scene, int block) override;
    int EngineGetSceneBlock(Handle scene, int block, QByteArray& bytes) override;
    int EngineSetSceneBlock(Handle scene, int block, const QByteArray& bytes) override;
    int EngineGetSymbolHeader(Handle scene, QByteArray& header) override;
    int EngineSetSymbolHeader(Handle scene, const QByteArray& header) override;
    int EngineOpenSymbolWalk(Handle model) override;
    int EngineFirstSymbol(int walk, int& kind, QByteArray& record) override;
    int EngineNextSymbol(int walk, int& kind, QByteArray& record) override;
    int EngineCloseSymbolWalk(int walk) override;

protected:
    // Drawing, supplied by the subclass; called with the engine's lock held and the
    // calling thread checked.
    virtual int bindSurface(QWindow* window, int width, int height) = 0;
    // ~SceneEngine cannot reach an override of this, because the subclass part is already
    // destroyed when the base destructor runs. Whatever the surface holds has to be let go no
    // later than in the subclass's own destructor.
    virtual void releaseSurface() = 0;
    // The state is lent for the length of the call. renderState() returns by value, so a reference
    // kept past the return may dangle; an override copies what it needs later.
    virtual int drawFrame(const RenderState& state) = 0;
    virtual int drawImage(const RenderState& state, int width, int height, QImage& image) = 0;
    // Every call by its role and numeric arguments; the recording fake keeps them.
    virtual void onCall(const char* role, std::initializer_list<double> args);

private:
    using Lock = std::lock_guard<std::recursive_mutex>;
    // The most pixels a picture handed over or drawn may have on a side.
    static constexpr int kMaxImageSide = 16384;
    // The light a new scene starts with.
    static LightRecord defaultLight();

    // Compares the calling thread with the recorded one. A default-constructed thread id matches
    // no running thread, so this is false for every caller until m_drawThread has been set.
    bool ownsDrawing() const { return std::this_thread::get_id() == m_drawThread; }
    // Gathers the fields into a value of its own. EngineGetClipPlanes takes the grid from here and
    // not from m_grid, so the planes are worked out for the same grid that the drawing functions
    // are given.
    RenderState renderState() const;
    SceneNode* liveNode(Handle h);  // a node other than the top
    SceneShape* buildableShape(Handle group, int shape);
    void resetScene();
    // Mesh `mesh` of the object that holds `shape` (its shapes in order), or null.
    SceneShape* meshShape(int shape, int mesh);
    // The mesh's drawn primitive, or nothing for an unknown one.
    std::optional<MeshPrimitive> primitiveOf(int shape, int mesh, int primitive);
    Handle meshMaterial(const SceneShape& s) const;
    Handle placeModel(const PreparedModelPtr& model, Handle parent);
    void moveMotions();
    // The scene drawn at the output size (1844), or the viewport's when none is set.
    int renderPicture(QImage& picture);
    // Keys of walk paths through the view-list calls (1700, 1701, 1704, 1706).
    WalkPath* path(Handle handle);
    int newPathKey(Handle path);
    int deletePathKey(Handle path, int key);
    PathKey* pathKey(Handle path, int key);
    // Stored views and walk paths that came with a loaded scene file.
    void addSceneCameras(const m3d::M3dModel& model);
    // The blocks a scene save writes: the scene's own and the symbol header as block 0.
    m3d::BlockMap sceneFileBlocks() const;
    // The file a model's texture was written to in the work folder, or empty.
    QString writeModelTexture(int slot, SceneTexture& texture);

    // One open recording, stored in m_avis under its handle. The unique_ptr member makes a session
    // movable but not copyable, so code that looks one up has to hold it by reference or pointer.
    struct AviSession {
        // Sole owner of the writer: erasing the session from the map destroys the writer with it.
        std::unique_ptr<AviWriter> writer;
        int width = 0, height = 0;
        int nextFrame = 0;
        QImage last;
    };

    // Mutable so that const members can lock it too. It is recursive so that a call already
    // holding it can use another public call on the same thread; with a plain mutex that nested
    // lock would be undefined behaviour, in practice often a deadlock.
    mutable std::recursive_mutex m_mutex;
    // Matches no thread until it is assigned, which is what makes ownsDrawing() false at first.
    std::thread::id m_drawThread;
    bool m_bound = false;
    // Its nodes, shapes, materials, textures and lights are tables keyed by number and may have
    // gaps. Code here looks entries up with find or count first, because operator[] on a missing
    // key would quietly add an empty entry.
    Scene m_scene;
    Camera m_camera;
    // A number that was never set has no entry, which differs from an entry of 0. Reading through
    // operator[] would erase that difference by inserting a 0.
    std::map<int, int> m_options;
    int m_shadingMode = 1;
    bool m_outlineEdges = false;
    // Full value in all three colour bytes, hence white whichever order the bytes are read in.
    std::uint32_t m_background = 0xFFFFFF;
    // Goes into DrawList::update together with the scene, so the bounds behind the clip planes are
    // gathered with the same highlight in force.
    Handle m_highlight = -1;
    float m_ambientBoost = 0;
    float m_diffuseBoost = 0;
    int m_unit = 0;
    // The setters store nothing but finite lengths above 0 and at most 1e9, and one of the two
    // base modes, so code reading the grid after them need not guard against a zero or NaN
    // interval.
    GridFloor m_grid;  // shown by the drawing option flags, which the wizard's block keeps
    int m_startOption = 0;
    // Starts at the top of the scene, the same handle EngineFitView uses to measure everything.
    Handle m_currentGroup = kTop;
    // What the cabinet wizard's calls keep (see IEngine3D's wizard block).
    struct SymbolWalk {
        // The walk has a vector of its own, so adding to or removing from some other list of
        // definitions does not shift the position kept in next.
        std::vector<m3d::SymbolDef> defs;
        // An index and not an iterator, so it stays meaningful when defs reallocates or the walk
        // is moved into the map.
        std::size_t next = 0;
    };
    // Each plain member has its starting value here, so assigning a fresh WizardState resets the
    // whole group at once. That also puts nextWalk back to 1, so walk numbers handed out earlier
    // could then come up again. Lighting is the one switch that starts on.
    struct WizardState {
        std::string tempPrefix;
        int smoothShading = 0;
        int depthCue = 0;
        int drawFlags = 0;
        int lighting = 1;
        std::map<int, QByteArray> sceneBlocks;  // blocks of the current scene, saved by 2300
        QByteArray symbolHeader;
        std::map<Handle, QString> modelFiles;   // the file each loaded model came from
        std::map<int, SymbolWalk> walks;
        // Starts at 1, which leaves 0 free of any walk at the start.
        int nextWalk = 1;
    } m_wizard;
    // Holds kNoGroup while there is no such object, so it has to be tested before it is used as a
    // handle.
    Handle m_lastObject = kNoGroup;
    Handle m_selected = kNoGroup;
    // The value -1 stands for no current light. EngineReadLightFile puts it back to -1, because
    // the lights it loads get new ids and an old id could name a light that is gone or a different
    // one.
    int m_currentLight = -1;
    bool m_interaction = false;
    // Replaced as a whole by each EngineRayCast, including one that hits nothing, so an index
    // taken from an earlier cast means nothing after the next one.
    std::vector<RayHit> m_hits;
    QImage m_backgroundImage;
    QString m_backgroundPath;
    // Separate from the image, so a loaded picture can stay in memory while it is not shown.
    bool m_backgroundShown = false;
    quint64 m_backgroundSerial = 0;
    int m_outputWidth = 0, m_outputHeight = 0;
    // Four fixed entries, value-initialised by the braces. std::array does not check operator[],
    // so an index from a caller has to be tested against 0 to 3 before it is used here.
    std::array<SubViewport, 4> m_subViewports{};
    AviCodecChooser m_aviChooser;
    // A map keeps its entries in place, so a reference to one session stays valid while others are
    // opened or closed.
    std::map<int, AviSession> m_avis;
    // The first handle is 1, so a handle variable still at 0 does not name the first recording.
    int m_nextAvi = 1;
    // An index is a view's lasting name: with views 0, 1 and 2 stored, deleting 1 leaves 2
    // reachable as 2. Code going through the list has to skip the empty entries, and the vector's
    // size is not the number of views.
    std::vector<std::optional<CameraView>> m_storedViews;  // list 1; deleted entries stay empty
    // One position for each of the lists 0 and 1. The start value -1 lies just before the first
    // entry, so one step forward gives index 0.
    std::array<int, 2> m_viewCursor{-1, -1};
    double m_clock = 0;
    std::map<Handle, WalkPath> m_paths;
    // Path handles and list numbers share one parameter in the view-list calls. Starting at 2
    // keeps a path from being taken for list 0 or 1.
    Handle m_nextPath = 2;  // after the camera lists 0 and 1
    bool m_picture = false;  // picture output (1244 to 1245)
    QImage m_lastPicture;
    // Decides what EngineGetTextureSource answers. When it is empty, the call returns the recorded
    // source and writes nothing; when it is set, a texture with embedded data is written out and
    // the path of that file is returned.
    QString m_workFolder;
    ModelFileCache m_modelFiles;
};

}  // namespace platform::engine3d
