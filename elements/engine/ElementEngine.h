// The 3D engine as the elements see it. Every element (walls, doors, floors,
// ceilings, beams, pillars, slopes, part files) builds its 3D body through this
// one wrapper over the platform engine, so that its tests run on the recording
// engine. It adds what the elements share on top of the raw calls: outlines
// scaled over their bounds, mesh faces of four corners, box openings by their
// four fractions, the model unit's scale, the 12-byte user data block and the
// application's material routine.
//
// The 3D window installs the engine it draws with as the current one
// (ElementEngine::Install) and withdraws it when it closes; an element reaches
// it through ElementEngine::Current(), which is null while there is no 3D
// window. A test or a private engine copy installs its own for a while with
// ElementEngineScope.
#pragma once

#include "core/geometry/skPoint.h"
#include "platform/engine3d/EngineTypes.h"
#include "platform/engine3d/ShapeBuilder.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace platform::engine3d {
class IEngine3D;
}

class ElementEngine;

// What building 3D bodies needs of the application: its material routine and its
// daily log. Without a host the engine applies plain colours and logs nothing.
class IElementEngineHost
{
public:
    virtual ~IElementEngineHost() = default;
    // Gives the shape the colour or texture of colour-table entry `color`; the
    // extent (mm) scales textures; with `angleFlag` set, `textureAngle` replaces
    // the entry's own; `mappingKind` goes to the engine with texture entries.
    virtual void ApplyMaterial(ElementEngine& engine, double extentX, double extentY,
                               platform::engine3d::Handle group, int shape, int color, int angleFlag,
                               int mappingKind, double textureAngle) = 0;
    // One trace line of the daily log.
    virtual void WriteLog(const QString& line) { (void)line; }
};

class ElementEngine
{
public:
    using Handle = platform::engine3d::Handle;
    using Vec3f = platform::engine3d::Vec3f;

    // Kinds of EngineCreateShape that the elements make.
    enum ShapeKind { FreeMesh = 0, ExtrudedOutline = 7, Box = 9 };
    // Array kinds of EngineSetArray.
    enum ArrayKind { Positions = 1, VertexFlags = 4, VertexTable = 256 };
    // The value every vertex carries in the kind-4 array.
    static constexpr std::int32_t kVertexFlag = 0x38;
    // The user-data block that tags an element's engine objects.
    static constexpr int kUserDataId = 331;
    static constexpr int kUserDataSize = 12;
    using UserData = std::array<std::uint8_t, kUserDataSize>;
    static constexpr int kMaxPolygonIndexes = 8;

    explicit ElementEngine(platform::engine3d::IEngine3D& engine, IElementEngineHost* host = nullptr);
    ElementEngine(const ElementEngine&) = delete;
    ElementEngine& operator=(const ElementEngine&) = delete;

    platform::engine3d::IEngine3D& Engine() const { return m_engine; }
    IElementEngineHost* Host() const { return m_host; }
    void SetHost(IElementEngineHost* host) { m_host = host; }

    // The engine the elements build into, or null without a 3D window.
    static ElementEngine* Current();
    // Makes an engine current over the installed ones (tests: null for none).
    static void SetCurrent(ElementEngine* engine);
    // Installs an engine as the current one until it is withdrawn. Withdrawn in any order, the
    // latest engine still installed is current again, or none: an engine that has gone never is.
    static void Install(ElementEngine* engine);
    static void Withdraw(ElementEngine* engine);

    // A shape handle that means the shape was not made: the caller skips the shape.
    static bool IsFailedShape(int shape);

    // --- shapes in an element's group ---------------------------------------------
    int EngineCreateShape(Handle group, int kind);
    // The third rotation value turns about the vertical axis.
    int EnginePlaceShape(Handle group, int shape, const Vec3f& centre, const Vec3f& rotation, const Vec3f& size);
    // The outline of a kind-7 shape, given in plan units and handed over scaled
    // into 0..1 over its bounding box; `boundsMin`/`boundsMax` receive that box,
    // which EnginePlaceShape then sizes. Fewer than three points: kBadArgument.
    int EngineSetOutline(Handle group, int shape, std::span<const skPoint> points, skPoint* boundsMin = nullptr,
                         skPoint* boundsMax = nullptr);
    // The outline scaled into 0..1 over its bounding box (a side of no extent maps to 0).
    static std::vector<platform::engine3d::Point2f> ScaleOutline(std::span<const skPoint> points, skPoint& boundsMin,
                                                                 skPoint& boundsMax);

    // A kind-0 shape built face by face. The platform engine takes mesh vertices
    // in the same plan millimetres as the placements of its shapes (its unit code
    // is kept, not applied), so elements give them in millimetres.
    int EngineBeginMesh(Handle group, int shape);
    int EngineSetMeshVertices(Handle group, int shape, std::span<const Vec3f> vertices);
    int EngineAddMeshFace(Handle group, int shape, const std::array<std::uint16_t, 4>& corners);
    int EngineEndMesh(Handle group, int shape);

    // Cuts a rectangle through a box: width, height, left and lower offsets as
    // fractions of the box's length and height.
    int EngineCutBoxOpening(Handle group, int shape, float width, float height, float left, float lower);

    // Indexed arrays: begin, arrays, polygons of at most eight indexes, end.
    int EngineBeginArrays(Handle group, int shape);
    int EngineSetArray(Handle group, int shape, int kind, int count, const void* data);
    int EngineSetPositions(Handle group, int shape, std::span<const Vec3f> positions);
    // The kind-4 array: kVertexFlag for each of `count` vertices.
    int EngineSetVertexFlags(Handle group, int shape, int count);
    // More than eight indexes: kBadArgument, nothing sent.
    int EngineAddPolygon(Handle group, int shape, std::span<const std::uint16_t> indexes);
    int EngineEndArrays(Handle group, int shape);

    // The engine's unit code, the metres one unit of a code is (codes 0 to 4: mm, cm, m,
    // inch, shaku; any other as mm), and how many engine units one millimetre is.
    int EngineGetUnit(int& code);
    static double UnitScale(int code);
    double MillimetreScale();

    // --- models -----------------------------------------------------------------------
    Handle EngineCreateChildGroup(Handle parent);
    // Model bytes into a group: the model's handle, negative on failure; `name`
    // receives the model's name.
    Handle LoadModelFromMemory(std::string& name, Handle group, const QByteArray& bytes);
    // 1 or more while the model is usable.
    int EngineIsModelValid(Handle model);
    Handle EngineCopyModel(Handle model);
    // A copy kept outside the scene (a catalogue entry's cache).
    Handle EngineKeepModel(Handle model);
    int EngineSelectModel(Handle model, int flag = 1);
    // The selected model inserted into the group; negative on failure.
    Handle EngineInsertSelected(Handle group);
    // Corner 0 minimum, 1 maximum, in the model's own coordinates.
    int EngineGetModelBounds(Handle model, int corner, Vec3f& point);
    int EnginePlaceModel(Handle model, const Vec3f& position, const Vec3f& rotation, const Vec3f& scale);
    int EngineSetUserData(Handle node, const UserData& data);

    // --- colours and the log --------------------------------------------------------
    // The application's material routine; without a host, the plain colour of the
    // colour-table entry (an entry outside the table does nothing).
    void ApplyMaterial(double extentX, double extentY, Handle group, int shape, int color, int angleFlag = 0,
                       int mappingKind = 0, double textureAngle = 0.0);
    // The plain colour (0x00BBGGRR) on a shape, through one engine material per colour.
    int ApplyPlainColor(Handle group, int shape, std::uint32_t rgb);
    void WriteLog(const char* line);

private:
    platform::engine3d::IEngine3D& m_engine;
    IElementEngineHost* m_host = nullptr;
    std::map<std::uint32_t, Handle> m_plainMaterials;
};

// Installs an engine for as long as it lives.
class ElementEngineScope
{
public:
    explicit ElementEngineScope(platform::engine3d::IEngine3D& engine, IElementEngineHost* host = nullptr);
    ~ElementEngineScope();
    ElementEngineScope(const ElementEngineScope&) = delete;
    ElementEngineScope& operator=(const ElementEngineScope&) = delete;
    ElementEngine& operator*() { return m_engine; }
    ElementEngine* operator->() { return &m_engine; }

private:
    ElementEngine m_engine;
};
