// The 3D engine as the program calls it, by role. One instance is one engine copy with its
// own scene, camera, lights and drawing binding (the part property window keeps a private
// copy); nothing is shared between instances.
//
// Each call names the ordinal the callers know it by. Handles and result codes are those of
// EngineTypes.h. Names of objects, materials and lights are narrow text that the engine keeps
// and returns as given; file paths are ordinary strings.
//
// Threads: the thread that binds the drawing (EngineBindWindow / EngineBindOffscreen) owns
// it until another thread binds; drawing calls (render, viewport, pictures) from any other
// thread return kWrongThread and draw nothing. Scene calls may come from any thread; the
// engine serialises them.
#pragma once

#include "platform/engine3d/EngineTypes.h"
#include "platform/engine3d/ShapeBuilder.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class QWindow;

namespace platform::m3d {
struct M3dModel;
}

namespace platform::engine3d {

class IEngine3D {
public:
    // The compression choice shown when an AVI begins (ordinal 2917): given the caption and
    // the owner window, it picks the codec and JPEG quality and answers false when the user
    // cancels. Without one, no choice is offered and frames are stored uncompressed.
    using AviCodecChooser = std::function<bool(const QString& caption, QWindow* owner, int& codec, int& quality)>;

    // Shape kinds of EngineCreateShape.
    enum ShapeKind { FreeMesh = 0, Cone = 1, Sphere = 3, ExtrudedOutline = 7, Box = 9, Line = 12 };
    // Array kinds of EngineSetArray.
    enum ArrayKind { Positions = 1, VertexColors = 4, VertexTable = 256 };

    virtual ~IEngine3D() = default;

    // --- life and drawing -------------------------------------------------------------
    virtual int EngineStart() = 0;  // 3, Mmi_Initialize: 0 on success
    virtual void EngineEnd() = 0;   // 4, Mmi_Terminate: empties the scene
    // 1241, Mmi_InitDrawEx: binds drawing to a window (on screen); the calling thread owns
    // the drawing. 0 on success.
    virtual int EngineBindWindow(QWindow* window) = 0;
    // 1241 without a window: drawing into an offscreen picture of the given size.
    virtual int EngineBindOffscreen(int width, int height) = 0;
    virtual void EngineUnbind() = 0;                                 // 1203, Mmi_TerminateDraw
    virtual int EngineRender() = 0;                                  // 1202 (3), Mmi_Draw
    virtual int EngineSetViewport(int width, int height) = 0;        // 1818, Mmi_SetClippingVolume
    // The scene drawn into a picture of the given size (offscreen binding or not).
    virtual int EngineRenderImage(int width, int height, QImage& image) = 0;
    virtual int EngineSaveImageFile(const QString& path, int width, int height) = 0;  // 2319
    virtual void EngineSetInteraction(bool dragging) = 0;            // 1822

    // --- scene tree -------------------------------------------------------------------
    virtual Handle EngineCreateChildGroup(Handle parent) = 0;        // 1504: kNoGroup on failure
    virtual Handle EngineCreateObject() = 0;                         // 1300: kFailedObject on failure
    virtual int EngineAttachObject(Handle object, Handle group) = 0; // 1508: kNoGroup on failure
    virtual int EngineDeleteGroup(Handle group) = 0;                 // 1507: 0 deletes the whole scene
    virtual int EngineGetObjectName(Handle node, std::string& name) = 0;         // 1500
    virtual int EngineSetObjectName(Handle node, const std::string& name) = 0;   // 1501
    virtual Handle EngineGetParent(Handle node) = 0;                 // 1510: kNoGroup at the top
    virtual int EngineGetChildCount(Handle node) = 0;                // 1511
    virtual Handle EngineGetChild(Handle node, int index) = 0;       // 1512
    // 1817, Mmi_SetCurrentParts: the group models load into when no parent is named;
    // kNoGroup when unknown.
    virtual int EngineSetCurrentGroup(Handle group) = 0;
    virtual Handle EngineGetCurrentGroup() = 0;
    virtual Handle EngineGetLastObject() = 0;                        // 1547: the last model loaded
    // 1525: showing a group also gives it its own look back (see 1580), so that a group made
    // translucent or transparent and then shown is shown as it is.
    virtual int EngineShowGroup(Handle group, bool show) = 0;
    virtual bool EngineIsShown(Handle group) = 0;
    // 1580 (group, material or kTransparent, switch): with the switch on (the callers pass
    // -1, any value but 0 will do) the group is drawn with the material in place of its own
    // (translucent display), or, for kTransparent, as lines only: the edges of its faces and
    // its line shapes in their own colours, seen through and passed by picking. With the
    // switch 0 the group gets its own look back, whatever the second value. kNoGroup for an
    // unknown group or, switching on, an unknown material.
    virtual int EngineSetTransparency(Handle group, Handle materialOrCode, int on) = 0;
    virtual int EngineSetHighlight(Handle group) = 0;                // 1516: -1 clears
    virtual int EnginePlaceModel(Handle node, const Placement& placement) = 0;   // 1503
    virtual int EngineGetPlacement(Handle node, Placement& placement) = 0;       // 1502
    // 1523: corner 0 minimum, 1 maximum of a group's placed shapes (group 0: whole scene;
    // corners 2 and 3 also give the whole scene). kNoGroup for an empty or unknown group.
    virtual int EngineGetBounds(Handle group, int corner, Vec3f& point) = 0;

    // --- shapes -----------------------------------------------------------------------
    virtual int EngineCreateShape(Handle group, int kind) = 0;       // kNoGroup or kFailedShape on failure
    virtual int EnginePlaceShape(Handle group, int shape, const Vec3f& centre, const Vec3f& rotation,
                                 const Vec3f& size) = 0;
    // Outline of an extruded shape: points scaled into 0..1 over its bounding box.
    virtual int EngineSetOutline(Handle group, int shape, std::span<const Point2f> points) = 0;
    // The two ends of a line shape (kind 12) in its own coordinates, which its placement
    // maps like any shape's (a new line shape's placement leaves them as given). A line is
    // drawn one pixel wide, unlit, in its material's colour, and is never hit by picking.
    virtual int EngineSetLinePoints(Handle group, int shape, const Vec3f& from, const Vec3f& to) = 0;
    virtual int EngineCutBoxOpening(Handle group, int shape, const BoxOpening& opening) = 0;
    // A free mesh or indexed arrays, built face by face: begin, arrays, polygons of at most
    // eight 16-bit indices, end. Indices are checked against the positions at the end.
    virtual int EngineBeginArrays(Handle group, int shape) = 0;
    virtual int EngineSetArray(Handle group, int shape, int kind, int count, const void* data) = 0;
    virtual int EngineAddPolygon(Handle group, int shape, std::span<const std::uint16_t> indices) = 0;
    virtual int EngineEndArrays(Handle group, int shape) = 0;
    virtual int EngineSetShapeMaterial(Handle group, int shape, Handle material) = 0;  // 1406 on a shape

    int EngineBeginMesh(Handle group, int shape) { return EngineBeginArrays(group, shape); }
    int EngineSetMeshVertices(Handle group, int shape, std::span<const Vec3f> vertices)
    {
        return EngineSetArray(group, shape, Positions, int(vertices.size()), vertices.data());
    }
    int EngineAddMeshFace(Handle group, int shape, std::span<const std::uint16_t> indices)
    {
        return EngineAddPolygon(group, shape, indices);
    }
    int EngineEndMesh(Handle group, int shape) { return EngineEndArrays(group, shape); }

    virtual int EngineSetUnit(int code) = 0;                         // 1833, Mmi_SetUnit
    virtual int EngineGetUnit(int& code) = 0;

    // --- the grid floor and the clipping planes -----------------------------------------
    // The grid floor (GridFloor.h) is drawn while the drawing option flags (1826) hold 2.
    // 1824: the distance between its lines, mm; above 0, else kBadArgument.
    virtual int EngineSetGridInterval(double interval) = 0;
    virtual double EngineGetGridInterval() = 0;
    // Its base: the side of the square it covers (mm, above 0) and where it lies (0 centred
    // under the scene, 1 on the origin); other values are kBadArgument.
    virtual int EngineSetBaseSize(double size) = 0;
    virtual double EngineGetBaseSize() = 0;
    virtual int EngineSetBaseMode(int mode) = 0;
    virtual int EngineGetBaseMode() = 0;
    // The distances from the eye of the near and far clipping planes the view draws with: they
    // wrap what is shown of the scene and the grid floor (in a parallel view the near plane
    // may lie behind the eye).
    virtual int EngineGetClipPlanes(double& nearPlane, double& farPlane) = 0;

    // --- models -----------------------------------------------------------------------
    // 2324: model data (a part model file without its thumbnail, or with it) loaded under a
    // parent (kCurrentGroup: the current group); the model's handle, or kBadModel. The
    // model's name comes back in `name`.
    virtual Handle EngineLoadModelFromMemory(Handle parent, const QByteArray& bytes, std::string* name) = 0;
    // 2301, Mmi_LoadFile: the same from a file. A file loaded again while an earlier placement
    // of it lives and the file is unchanged (size and modification time) is not read again:
    // the placements share its meshes.
    virtual Handle EngineLoadModelFile(Handle parent, const QString& path, std::string* name) = 0;
    // 4100: what a part model file holds before it is loaded; kNotFound when it cannot be
    // read, kBadModel when it is not a part model file. A bare picture (what a save writes to
    // its path before the scene) is a file without model: its byte count is the picture's.
    // So is a colour-material file (2316), whose byte count is its picture's, where its
    // colour data begins.
    virtual int EngineGetFileInfo(const QString& path, EngineFileInfo& info) = 0;
    // 9027: the summary of a part model file's model (names, unit, extent, counts).
    virtual int EngineQueryModelFile(const QString& path, ModelFileSummary& summary) = 0;
    virtual Handle EngineLoadModel(Handle parent, const m3d::M3dModel& model) = 0;
    virtual int EngineIsModelValid(Handle model) = 0;                // 1 while usable, 0 otherwise
    // A copy outside the scene, sharing the model's meshes; kept until deleted, so it
    // survives deletion of the scene.
    virtual Handle EngineCopyModel(Handle model) = 0;
    Handle EngineKeepModel(Handle model) { return EngineCopyModel(model); }
    virtual int EngineSelectModel(Handle model, int flag) = 0;
    // Puts the selected model under a group: a model outside the scene moves there, one in
    // the scene is copied. The inserted model's handle, or kNoGroup.
    virtual Handle EngineInsertSelected(Handle group) = 0;
    // Bounds of a model in its own coordinates (its placement not applied);
    // Mmi_GetPartsDefBoundary.
    virtual int EngineGetModelBounds(Handle model, int corner, Vec3f& point) = 0;
    // Line query: the number of a model's lines of a kind (2: the edges where its surface
    // folds), in its own coordinates; `lines` may be null. The lines belong to the caller,
    // so nothing is left to release. kNoGroup for an unknown node.
    virtual int EngineQueryModelLines(Handle model, int kind, std::vector<std::pair<Vec3f, Vec3f>>* lines) = 0;
    // The subtree as a part model (nodes, meshes, materials, textures) for the scene and
    // part file writers (2300); false for an unknown node.
    virtual bool EngineExportModel(Handle group, m3d::M3dModel& model) = 0;
    // 2300 (0, path, name, thumbnail bytes, 3): the whole scene written as a part model file
    // named `name`, with the stored views of list 1 and the walk paths, which loading the
    // file brings back. The first `thumbnailBytes` bytes already at the path are kept as the
    // file's thumbnail when they are a BMP picture of that length (0: a plain thumbnail).
    // The file is replaced only when complete; kWriteFailed otherwise.
    virtual int EngineSaveScene(const QString& path, const std::string& name, int thumbnailBytes) = 0;
    // 2303 (0, 0, folder): the engine's work folder. A texture that came inside a model is
    // written there when its source is asked for (2006), so that it can be read as a file.
    virtual int EngineSetWorkFolder(const QString& folder) = 0;

    // --- user data blocks (9036 size, 9037 read, 9038 write) ----------------------------
    virtual int EngineSetUserData(Handle node, int id, const void* data, int size) = 0;
    virtual int EngineGetUserDataSize(Handle node, int id) = 0;      // size, or kNoBlock
    virtual int EngineGetUserData(Handle node, int id, void* buffer, int capacity) = 0;

    // --- materials and textures ---------------------------------------------------------
    virtual Handle EngineCreateMaterial() = 0;                       // 1603
    virtual int EngineSetMaterial(Handle material, const MaterialRecord& record, const std::string& name) = 0;  // 1604
    virtual int EngineGetMaterial(Handle material, MaterialRecord& record, std::string& name) = 0;              // 1605
    virtual int EngineDeleteMaterial(Handle material) = 0;           // 1606
    virtual Handle EngineFirstMaterial() = 0;                        // 1601: -1 at the end
    virtual Handle EngineNextMaterial(Handle material) = 0;          // 1602
    // 1406: the material takes the plain colour (0x00BBGGRR) and the object wears it.
    virtual int EngineSetObjectColor(Handle object, Handle material, std::uint32_t rgb) = 0;
    // 2316 (record, path, size, name): the material record and name of a colour-material
    // file (.cwc, laid out in ColorMaterialFile.h). `size` is the byte count of its picture,
    // where the colour data begins, as the picture's header or file information (4100) gives
    // it; 0 lets the engine read it from the header. kNotFound when the file cannot be read,
    // kBadModel when it is no whole colour-material file, kBadArgument for a size that is
    // not the picture's; the outputs are left as they were on any failure.
    virtual int EngineLoadColorMaterialFile(const QString& path, int size, MaterialRecord& record,
                                            std::string& name) = 0;
    virtual int EngineCreateTexture(const QString& path) = 0;        // 2000: texture id or kNotFound
    virtual int EngineCreateTextureFromImage(const QImage& image) = 0;
    virtual int EngineDeleteTexture(int texture) = 0;                // 2001
    virtual int EngineSetTextureMapping(int texture, const TextureMapping& mapping) = 0;  // 2004
    // 2008: the object wears the material with the texture (-1 removes the texture).
    virtual int EngineSetObjectTexture(Handle object, Handle material, int texture) = 0;
    // 2009 (object, material): the textured material that 2008 began is complete, with the
    // texture's placement and reflection as set meanwhile. kNoGroup for an unknown object or
    // material.
    virtual int EngineEndObjectTexture(Handle object, Handle material) = 0;
    // The texture table, as the scene converter walks it.
    virtual int EngineTextureSlotCount() = 0;                        // 2041: one past the highest slot
    virtual int EngineTextureUseCount(int slot) = 0;                 // 2042: wearers (>= 0), kNotFound when empty
    virtual int EngineGetTextureMapping(int slot, TextureMapping& mapping) = 0;  // 2005
    // 2006: the picture file the texture was made from. A texture that came inside a model
    // is written into the work folder (2303) as a file of its own bytes, whose path is
    // given; without a work folder its name is given. kWriteFailed when it cannot be written.
    virtual int EngineGetTextureSource(int slot, QString& source) = 0;
    virtual Handle EngineGetTextureColorMaterial(int slot) = 0;      // 1611: kNoGroup when none

    // --- lights (the engine starts with one parallel light) ------------------------------
    virtual int EngineLightCount() = 0;                              // 1900
    virtual int EngineFirstLight() = 0;                              // 1901, Mmi_GetTopLightIndex: -1 when none
    virtual int EngineNextLight(int light) = 0;                      // 1902: -1 at the end
    virtual int EngineSetCurrentLight(int light) = 0;                // 1912, Mmi_SetCurrentLight
    virtual int EngineCreateLight() = 0;                             // 1903: -1 on failure
    virtual int EngineSetLight(int light, const LightRecord& record, const std::string& name) = 0;  // 1904
    virtual int EngineGetLight(int light, LightRecord& record, std::string& name) = 0;              // 1905
    virtual int EngineDeleteLight(int light) = 0;                    // 1906
    virtual int EngineSwitchLight(int light, bool on) = 0;           // 1907 / 1908, Mmi_OnLight
    virtual int EngineIsLightOn(int light) = 0;                      // 1910: 1 on, 0 off, -1 none
    virtual int EngineSetLightOption(int light, int value) = 0;      // 1920
    virtual void EngineSetLightBoost(float ambient, float diffuse) = 0;  // 1229
    virtual int EngineAttachLight(Handle object, int light) = 0;     // a model light follows its object
    virtual int EngineGetAttachedLight(Handle object) = 0;           // -1 when none
    virtual int EngineDetachLight(Handle object) = 0;
    // 9951: the light source a model object carries, kept in its user-data block
    // kObjectLightBlock (ObjectLightDefinition's bytes). kNoBlock when it carries none (or a
    // block of another size), kNoGroup for an unknown object.
    virtual int EngineGetObjectLight(Handle object, ObjectLightDefinition& definition) = 0;
    // 2325 / 2326 (path, -1, 0): every light written to / read from a settings file:
    // section [MLT] with number=<count>, then [Light<i>] with name, kind, on, option and the
    // twenty values. Reading replaces the lights; kNotFound for a missing or damaged file.
    virtual int EngineWriteLightFile(const QString& path) = 0;
    virtual int EngineReadLightFile(const QString& path) = 0;

    // --- camera -----------------------------------------------------------------------
    virtual int EngineGetCamera(CameraView& view) = 0;               // 1704
    virtual int EngineSetCamera(const CameraView& view) = 0;         // 1706
    // 1705 / 1707, Mmi_GetView2 / Mmi_SetView2 (the second of their values, the one the
    // property window turns, is the azimuth).
    virtual int EngineGetOrbit(OrbitView& orbit) = 0;
    virtual int EngineSetOrbit(const OrbitView& orbit) = 0;
    virtual int EngineSetProjection(bool parallel) = 0;              // 1741
    virtual bool EngineIsParallel() = 0;                             // 1742
    virtual int EngineSetParallelSize(float width, float height) = 0;    // 1743
    virtual int EngineGetParallelSize(float& width, float& height) = 0;  // 1744
    // 1711 (mode, view angle, factor), Mmi_ViewWholePerspective: the camera keeps its
    // direction and twist and moves back or forth so that the whole scene's enclosing
    // sphere sits in the middle of the view, which it then orbits about.
    //  - view angle: a perspective view angle in degrees taken first; 0 keeps the camera's.
    //  - mode 0: `factor` is the share of the view the scene fills, in either projection:
    //    1 fills it, 0.8 leaves a margin.
    //  - mode 1: a perspective view the same; a parallel view takes `factor` as its size
    //    in scene sizes: 1 fills it, 2.6 leaves room around the scene to build beside and
    //    above it.
    // In perspective the share counts the sphere in the narrower of the view's width and
    // height; in a parallel view it counts the scene's box as the view sees it, in whichever
    // of the view's width and height it reaches first (a room seen from above fills the view,
    // not the circle around it). kNoGroup for an empty scene, kBadArgument for another mode,
    // an angle outside 0..180 or a factor that is not positive.
    virtual int EngineFitView(int mode, float viewAngle, float factor) = 0;
    // 1708: camera from the camera saved at a button press and the pointer's offset.
    virtual int EngineNavigate(int kind, const CameraView& pressed, float dx, float dy) = 0;
    // 1710: the camera saved at a press turned about `centre` by the pointer's offset
    // (half a degree a pixel: across to turn about the vertical, up and down to tilt).
    virtual int EngineOrbitAbout(const CameraView& pressed, const Vec3f& centre, float dx, float dy) = 0;

    // 1716: the camera turns on the spot, about the vertical through its eye (the look-around
    // origin), by the angle in degrees, counter-clockwise seen from above; its tilt is kept.
    virtual int EngineLookAround(float degrees) = 0;

    // --- stored views (lists: 0 holds the live camera alone, 1 the stored views, a walk
    // path's handle its keys) --------------------------------------------------------------
    // 1700: a new entry of list 1 or a new key at the end of a walk path (the live camera,
    // without a name; a key's span 0); its index, or kNotFound.
    virtual int EngineNewView(int list) = 0;
    virtual int EngineDeleteView(int list, int index) = 0;           // 1701
    // 1702 / 1703: first / next view of a list with its name; kNotFound at the end.
    virtual int EngineFirstView(int list, std::string& name) = 0;
    virtual int EngineNextView(int list, std::string& name) = 0;
    // 1704 / 1706 with a list and an index (list 0 index 0: EngineGetCamera / EngineSetCamera).
    virtual int EngineGetView(int list, int index, CameraView& view) = 0;
    virtual int EngineSetView(int list, int index, const CameraView& view) = 0;

    // --- walk paths (see WalkPath.h for how a camera is found along one) -------------------
    // 1713: the path state is reset: every walk path goes with its keys. 0.
    virtual int EngineResetPaths() = 0;
    // 1718: a new walk path; its handle, which 1700, 1701, 1704 and 1706 take as their list,
    // or kNotFound when the engine holds as many paths as it can.
    virtual Handle EngineNewPath() = 0;
    virtual int EngineDeletePath(Handle path) = 0;                   // 1719: kNotFound when unknown
    // 1724: fills a key with a camera and the span to the next key (a walk play's
    // milliseconds, a saved scene's metres). kNotFound for an unknown path or key,
    // kBadArgument for a span that is negative or not finite.
    virtual int EngineSetPathKey(Handle path, int key, const CameraView& view, double span) = 0;
    // 1723: the camera at a position along the path (its spans added up from the first key).
    // kNotFound for an unknown path or one without keys, kBadArgument for a position that
    // is not finite.
    virtual int EngineGetPathCamera(Handle path, double position, CameraView& view) = 0;

    // --- part motions -------------------------------------------------------------------
    // 1513: the first shape an object holds, kNoGroup when it holds none.
    virtual int EngineGetObjectShape(Handle node) = 0;
    // Gives a node a motion (at least two keys, times ascending) and moves the node to its
    // first key; no keys removes it.
    virtual int EngineSetMotion(Handle node, std::span<const MotionKey> keys) = 0;
    virtual int EngineGetMotionKeyCount(Handle node) = 0;            // 1539: 0 without a motion
    // 1528: 0 at rest at its start, 1 running forward, 2 at rest at its end, 3 running
    // back; -1 without a motion.
    virtual int EngineGetMotionState(Handle node) = 0;
    // 1526: from rest at the start the motion runs forward, from its end back, from the
    // clock's present time.
    virtual int EngineStartMotion(Handle node) = 0;
    virtual int EngineStopMotion(Handle node) = 0;                   // 1527: 0 stops every motion
    // 2614: the engine clock; running motions move their nodes to it.
    virtual int EngineSetClock(double time) = 0;

    // --- picking ----------------------------------------------------------------------
    virtual int EngineWindowToWorld(float x, float y, Vec3f& point) = 0;  // 1800
    // 2102: hits of a ray into a group (0: the whole scene), nearest first; the number of
    // hits, or kNotFound (-1) when nothing is hit; `first` receives the nearest (group
    // kNoGroup and distance -1 when none).
    virtual int EngineRayCast(Handle group, const Vec3f& origin, const Vec3f& direction, RayHit* first) = 0;
    virtual int EngineGetRayHitCount() = 0;                          // 2103
    virtual int EngineGetRayHit(int index, RayHit& hit) = 0;         // 2111 / 2112

    // --- options and drawing style ----------------------------------------------------
    virtual int EngineSetOption(int number, int value) = 0;          // 1257
    virtual int EngineGetOption(int number) = 0;                     // 1258: 0 when never set (0x30001 starts at 1, 0x30002 at 4)
    virtual int EngineSetShadingMode(int mode) = 0;                  // 1835, Mmi_SetShadingMode: 1 shaded, 0 lines
    virtual int EngineGetShadingMode() = 0;
    virtual int EngineSetOutlineEdges(bool on) = 0;                  // 1243
    virtual int EngineSetBackgroundColor(std::uint32_t rgb) = 0;     // 1214
    // 2200: reads the picture drawn behind the scene; 0, or kNotFound when it cannot be read.
    virtual int EngineLoadBackgroundImage(const QString& path) = 0;
    // 2203 (flag, 1, path): flag 1 draws the picture of that path (read when not yet
    // loaded) over the whole view behind the scene, 0 goes back to the background colour.
    virtual int EngineSetBackgroundImage(int flag, const QString& path) = 0;

    // --- pictures of a drawing context ----------------------------------------------------
    // 1244: picture output begins: renders (1202) draw into a picture of the output size
    // (1844; the viewport's size when none is set) and leave the window as it is.
    virtual int EngineBeginPicture() = 0;
    virtual int EngineEndPicture() = 0;                              // 1245: renders go to the window again
    // 1246 (context, path): writes the picture last rendered during picture output, else the
    // scene rendered at the output size, to a file (BMP, or the format its extension names)
    // or, for the path "<clipboard>", to the clipboard. A drawing call; kWriteFailed when
    // the picture cannot be written.
    virtual int EngineWritePicture(int context, const QString& path) = 0;

    // --- output size and stereo viewports -----------------------------------------------
    // 1844 (context, width, height): the size of the output that sub-viewports divide and
    // pictures of the context are drawn at. 0 on success.
    virtual int EngineSetOutputSize(int context, int width, int height) = 0;
    virtual int EngineGetOutputSize(int context, int& width, int& height) = 0;
    // 1259 / 1260: a sub-viewport's rectangle in output pixels (index 0 to 3).
    virtual int EngineSetSubViewport(int index, int x, int y, int width, int height) = 0;
    virtual int EngineGetSubViewport(int index, SubViewport& viewport) = 0;
    virtual int EngineSwitchSubViewport(int index, bool on) = 0;     // 1261
    virtual int EngineIsSubViewportOn(int index) = 0;                // 1262: 1, 0, kBadArgument
    virtual int EngineSetViewportEye(int index, int eye) = 0;        // 1263: kLeftEye, kRightEye or 0

    // --- meshes and primitives, as the scene converter and the cabinet wizard walk them ----
    // An object's shape (1513) stands for all it holds: its meshes are the object's shapes in
    // order, each one primitive of indexed triangles (a mesh above 65535 corners is cut into
    // primitives of at most that many), or of lines for a line shape. Unknown shapes,
    // meshes or primitives give kNoGroup.
    enum PrimitiveType { PrimitivePolygonList = 0, PrimitiveIndexed = 1, PrimitiveLines = 4, PrimitivePoints = 5 };
    // What Mmi_GetPrimitiveArrange gives: array lengths in entries (positions and normals 3
    // floats each, texture coordinates 2, colours 4).
    struct PrimitiveCounts {
        int positions = 0, normals = 0, texCoords = 0, colors = 0;
    };
    struct PrimitiveArrays {
        std::vector<float> positions, normals, texCoords, colors;
    };
    virtual int EngineSetStartOption(int value) = 0;                 // 4010: kept; 0
    // 2306 (0, 0): the scene is released (nodes, shapes, materials, textures, views); the
    // engine stays started. 0.
    virtual int EngineReleaseScene() = 0;
    virtual int EngineGetMeshCount(int shape) = 0;                   // 1305
    virtual int EngineGetShapeName(int shape, std::string& name) = 0;  // 1314: the object's name
    // 1400: a mesh's name, that of the material it wears ("" for the default material).
    virtual int EngineGetMeshName(int shape, int mesh, std::string& name) = 0;
    virtual int EngineSelectMesh(int shape, int mesh) = 0;           // 1402: 0 when the mesh exists
    // Takes one mesh out of its object (the numbers of the later ones move down); kNoGroup when
    // there is no such mesh.
    virtual int EngineDeleteMesh(int shape, int mesh) = 0;
    virtual Handle EngineGetMeshMaterial(int shape, int mesh) = 0;   // 1405: 0 the default material
    virtual int EngineGetMeshTexture(int shape, int mesh) = 0;       // 2007: kNotFound when none
    virtual int EngineGetPrimitiveCount(int shape, int mesh) = 0;    // 1408
    virtual int EngineGetPrimitiveName(int shape, int mesh, int primitive, std::string& name) = 0;  // 1409
    // 2028: a primitive's own texture, kNotFound when it wears its mesh's.
    virtual int EngineGetPrimitiveTexture(int shape, int mesh, int primitive) = 0;
    virtual int EngineGetPrimitiveType(int shape, int mesh, int primitive) = 0;  // Mmi_GetPrimitiveType
    virtual int EngineGetPrimitiveArrange(int shape, int mesh, int primitive, PrimitiveCounts& counts) = 0;
    virtual int EngineGetPrimitiveArrays(int shape, int mesh, int primitive, PrimitiveArrays& arrays) = 0;  // 1460
    // Mmi_GetPrimtivePolygonArrange: the number of 16-bit words of the polygon list.
    virtual int EngineGetPolygonWordCount(int shape, int mesh, int primitive) = 0;
    // Mmi_GetPrimtivePolygon: the polygon list (type 0: one corner count a polygon; other
    // types: [count, index...] a polygon) and, as the result, the polygon count.
    virtual int EngineGetPolygons(int shape, int mesh, int primitive, std::vector<std::uint16_t>& words) = 0;
    // 1480 / 1484: numbered extension blocks of a mesh. Reading gives the block's length
    // (kNoBlock when it has none) and copies at most `capacity` bytes (`buffer` may be null).
    virtual int EngineSetMeshBlock(int shape, int mesh, int block, const void* data, int size) = 0;
    virtual int EngineGetMeshBlock(int shape, int mesh, int block, void* buffer, int capacity) = 0;

    // --- the cabinet wizard's calls ------------------------------------------------------
    // 2330 / 2332: the prefix of the engine's temporary files, and the closing step that
    // removes the files made with it from the work folder (2303).
    virtual int EngineSetTempPrefix(const std::string& prefix) = 0;
    virtual int EngineCloseTempFiles() = 0;
    // 1218 and 1231: drawing set-up switches of a page's view, kept as given.
    virtual int EngineSetSmoothShading(int value) = 0;                // 1218
    virtual int EngineSetDepthCue(int value) = 0;                     // 1231
    virtual int EngineGetOutlineEdges() = 0;                          // 1242: 1 on, 0 off
    // 1826 / 1827: the drawing option flags (a bit set; value 2 draws the grid floor).
    virtual int EngineSetDrawFlags(int flags) = 0;
    virtual int EngineGetDrawFlags() = 0;
    virtual int EngineSetLighting(int on) = 0;                        // 1909: 1 lights the scene
    virtual int EngineUpdateLights() = 0;                             // 1917: after the lights changed
    virtual int EngineMaterialUseCount(Handle material) = 0;          // 1609: meshes and objects wearing it
    // 1406 and 2008 on one mesh of an object (see 1305): its own material or texture.
    virtual int EngineSetMeshMaterial(int shape, int mesh, Handle material) = 0;
    virtual int EngineSetMeshTexture(int shape, int mesh, int texture) = 0;
    virtual int EngineApplyMeshTexture(int shape, int mesh) = 0;      // 2009: coordinates for its texture
    virtual int EngineRemoveMeshTexture(int shape, int mesh) = 0;     // 2010
    virtual int EngineRemovePrimitiveTexture(int shape, int mesh, int primitive) = 0;  // 2029
    virtual int EngineTextureWearers(int texture) = 0;                // 2043: kNotFound when unknown
    // 2049 (texture, kind, percent, strength, size): how the texture reflects (TextureReflection),
    // kept with the texture and drawn as a highlight on what wears it. kNotFound for an unknown
    // texture, kBadArgument for a percent outside 0 to 100 or a strength that is no number.
    virtual int EngineSetTextureReflection(int texture, int kind, int percent, double strength, int size) = 0;
    // Blocks and the symbol header of the current scene (handle -1), which the scene save
    // (2300) writes: 9003 size (kNoBlock when none), 9007 bytes, 9013 new bytes (empty
    // removes), 9025 / 9026 the 344-byte symbol header (laid out in WizardSymbolHeader.h).
    virtual int EngineGetSceneBlockSize(Handle scene, int block) = 0;
    virtual int EngineGetSceneBlock(Handle scene, int block, QByteArray& bytes) = 0;
    virtual int EngineSetSceneBlock(Handle scene, int block, const QByteArray& bytes) = 0;
    virtual int EngineGetSymbolHeader(Handle scene, QByteArray& header) = 0;
    virtual int EngineSetSymbolHeader(Handle scene, const QByteArray& header) = 0;
    // The plan symbol of a model loaded from a file (Mmi_GetSymbolBlockHandleEx2): a walk
    // handle, or kNotFound when the model has none. 9016 / 9017 give its definitions in
    // order (kind and record, as M3dSymbol.h lays them out), kNotFound after the last;
    // 9015 releases the walk.
    virtual int EngineOpenSymbolWalk(Handle model) = 0;
    virtual int EngineFirstSymbol(int walk, int& kind, QByteArray& record) = 0;
    virtual int EngineNextSymbol(int walk, int& kind, QByteArray& record) = 0;
    virtual int EngineCloseSymbolWalk(int walk) = 0;

    // --- AVI output ---------------------------------------------------------------------
    virtual void EngineSetAviCodecChooser(AviCodecChooser chooser) = 0;
    // 2917: begins the video file; `handle` receives its handle. kOk, kAviCancelled when the
    // compression choice was cancelled, kAviFailed when the file cannot be made.
    virtual int EngineBeginAvi(const QString& path, int width, int height, int framesPerSecond, int& handle,
                               QWindow* owner, const QString& caption) = 0;
    // 2915 (handle, context, frame number): draws the scene at the video's size and appends
    // it. Frame numbers start at 0; a number past the next repeats the previous picture to
    // keep the timing, one already written is refused (kBadArgument). A drawing call.
    virtual int EngineWriteAviFrame(int handle, int context, int frame) = 0;
    virtual int EngineEndAvi(int handle) = 0;                        // 2910: kAviFailed when incomplete
};

}  // namespace platform::engine3d
