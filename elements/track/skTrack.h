// A walk-through track: a polyline on the plan along which the 3D window walks, with one
// camera per vertex. A camera stands on its vertex at its eye height, looks along the segment
// to the next vertex (the last one along the last segment) and views half that segment's
// length ahead; every geometric edit keeps the cameras on their vertices. On the plan the
// active vertex shows its camera's view field as a cone, which turns the camera when dragged.
//
// Storage: storage "Track" holds the polyline part, "3DViewPointArray" with the cameras, and
// the stream "Track" (index -1) or "Track.%d" with the name. A version-25 image keeps only the
// first track, without its name. Archive: polyline part, cameras, name (schema 28 and up).
#pragma once

#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/viewpoint/sk3DViewPoint.h"

#include <QString>

#include <cstdint>
#include <vector>

#include <memory>
#include <optional>

#include "core/skPrimitiveID.h"

class skTrack : public skPolyline
{
    TESSARO_DECLARE_SERIAL(skTrack)
public:
    static constexpr double kEyeHeight = 1500.0;
    static constexpr double kViewAngle = 80.0;
    static constexpr double kLoneDistance = 6000.0;
    static constexpr double kConeDepth = 2000.0;
    static constexpr std::uint32_t kSchemaWithName = 28;

    skTrack();
    // The pen and points of an input polyline, a camera at each vertex.
    explicit skTrack(const skPolyline& input);
    skTrack(const skTrack& other);
    ~skTrack() override;

    // --- overrides of the drawing object and the polyline ---
    void Serialize(CArchive& ar) override;
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;
    skPrimitive* Clone() const override;
    // The oldest format has no tracks: nothing stands for one there.
    std::vector<skPrimitive*> ConvertForOldFormat(int selector) override;
    void CalcBounds(skRect& out, const skMatrix2D* matrix) override;
    void GetDrawRect(skRect& out) const override;
    void DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int finePattern, int style,
                    const skMatrix2D* matrix, std::int32_t color) override;
    std::uint32_t GetKindMask() const override;
    std::uint32_t GetKindId() const override;
    void SetActiveHandle(std::int32_t index) override;
    void SetPointAt(int index, const skPoint& point) override;
    void MoveActiveHandle(const skPoint& point) override;
    // The vertices' handles, then the active camera's cone as handle -1 (the camera's direction).
    skPrimitive* HitTestHandle(DC& dc, const ViewTransform& view, const platform::gdi::Point& point,
                               int& index) override;
    skPrimitive* CopyWithHandleMoved(const skPoint& point) override;
    void DrawHandleDragFeedback(const ViewTransform& view, DC& dc, const skPoint& point) override;
    // The polyline's rubber band with the dragged vertex's grip, as the active vertex, at the pointer.
    void DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point,
                                int argument) override;
    int AddPoint(const skPoint& point) override;
    void InsertPoints(int index, const skPoint& point, int count) override;
    void RemovePoints(int index, int count) override;
    void ExportDxf(CDxfFile& file, const skMatrix2D& matrix) override;
    void WriteCbsSection(CFile& writer) override;
    bool IsPlainPolyline() const override;

    // --- cameras ---
    // A camera at (x, y) looking along the heading (radians), named empty; eye height, view
    // angle and twist from the first camera, or 1500, 80 and 0 without one.
    std::unique_ptr<sk3DViewPoint> MakeViewPoint(double x, double y, double heading, double distance) const;
    std::unique_ptr<sk3DViewPoint> MakeSegmentViewPoint(int vertex, int next) const;
    void RebuildViewPoints();
    // Camera i from the geometry, keeping its eye height, view angle and twist.
    void RebuildViewPoint(int index);
    void SyncViewPointPositions();
    std::unique_ptr<skPolygon> BuildViewCone(int index) const;
    void UpdateViewCone();
    const QString& GetName() const { return Name; }
    // One camera per vertex, as every edit keeps it (a read track without them is damaged).
    bool HasCameraAtEachVertex() const { return ViewPoints.GetSize() == GetPointCount(); }

    sk3DViewPointArray ViewPoints;
    QString Name;
    std::unique_ptr<skPolygon> ViewCone;
    std::unique_ptr<skPolygon> PreviousViewCone;

protected:
    // The polyline's transforms, the cameras following: moved, turned and
    // mirrored with the track (the point reflections and axis mirrors flip
    // their directions), rebuilt from the geometry by the other scales, the
    // matrix and the division.
    void ApplyMap(const PlanMap& map) override;

private:
    // The grip square at a device point in the handle colour of vertex index (yellow when active).
    void DrawActiveGrip(const platform::gdi::Point& at, int index, DC& dc) const;
    // The heading (degrees) and distance of vertex i's camera from the geometry.
    void GeometryOf(int index, double& heading, double& distance) const;
    void TurnHeadings(double radians);
    // Each camera's heading mirrored across a line of that direction (radians).
    void MirrorHeadings(double lineRadians);
    // Each camera rebuilt from the geometry where the track has a vertex for it.
    void RebuildEachViewPoint();
    void SetHeading(sk3DViewPoint& camera, double radians);
};

// The polar angle in degrees of b - a; nullopt when the points coincide.
std::optional<double> HeadingBetween(const skPoint& a, const skPoint& b);

// How many live tracks of the list a save in the format would leave out (the oldest format
// keeps none, version 25 only the first): the document warns before such a save.
int CountTracksLeftOutBySave(const skPrimitiveList& list, std::int32_t saveFormatSelector);

// The first live track of the open document's list with that ID, or null.
skTrack* FindTrackByID(std::uint64_t id);

// The document's tracks in the order of the 3D window's track list, and the current one.
class skTrackIDArray : public CObject
{
    TESSARO_DECLARE_SERIAL(skTrackIDArray)
public:
    // Keeps the IDs whose track still lives, in their order, then appends the live tracks not
    // yet listed in list order. Nothing without a document.
    void RemoveMissing();
    void Serialize(CArchive& ar) override;
    // Storage "TrackIDArray" with "Size" and each ID's storage form; reading empties first
    // and answers 0 when the list is damaged (its IDs that could be read are kept).
    int LoadSaveOle(CCompoundStorage& storage, bool save, int index);

    std::vector<std::uint64_t> IDs;
    std::uint64_t CurrentID = 0; // not stored

private:
    std::vector<std::unique_ptr<skPrimitiveID>> m_written;
};

// The document's track list, for the 3D window and the track input mode. The document's
// IPrimitiveListDocument::GetCurrentTrackID answers the list's CurrentID.
class ITrackDocument
{
public:
    virtual ~ITrackDocument() = default;
    virtual skTrackIDArray& GetTrackIDs() = 0;
    // The open document's track list; null without one.
    static skTrackIDArray* OpenTrackIDs();
};
