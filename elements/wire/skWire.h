// A wire: a plan line standing for a cable between two objects. Its points are
// its path; a free wire (type 0) keeps the points it was drawn with, a routed
// wire (type 1) takes axis-parallel runs from the wire routing. The objects at
// its ends hold connection points that name the wire by its number and move
// its ends with them (MoveEndPoint).
//
// Storage: storage "Wire" holds the polyline part and the stream "Wire.%d"
// ("Wire" for index -1) with the wire's own fields; the archive writes the
// same fields after the polyline part.
#pragma once

#include "core/controlpoint/WireLink.h"
#include "elements/polyline/skPolyline.h"
#include "elements/wire/WireRouting.h"

#include <cstdint>
#include <vector>

class skWire : public skPolyline, public IWireLink
{
    TESSARO_DECLARE_SERIAL(skWire)
public:
    static constexpr std::int32_t kFree = 0;
    static constexpr std::int32_t kRouted = 1;

    // The run-time creation before loading: no number is drawn.
    skWire();
    // A routed or free wire from start to end with the pen, the exit sides and the rectangles of
    // the objects at the ends; radius 0, a new number.
    skWire(COLORREF lineColor, std::uint8_t lineWidth, std::uint8_t lineStyle, std::int32_t wireType,
           std::int32_t startSide, std::int32_t endSide, std::int32_t layer, std::int32_t group,
           const skPoint& start, const skPoint& end, const skRect& startRect, const skRect& endRect);
    // The pen and points of a polyline; the sides and bends follow its segments. A new number.
    skWire(const skPolyline& line, std::int32_t wireType);
    // Everything but the number, which is new.
    skWire(const skWire& other);
    ~skWire() override;
    // The same wire, number included: a wire written out, not a new one. The caller owns it.
    skWire* CopyKeepingNumber() const;

    // --- overrides of the drawing object and the polyline ---
    void Serialize(CArchive& ar) override;
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;
    skPrimitive* Clone() const override;
    // The oldest format: a plain polyline; the others: a free wire that keeps this number.
    std::vector<skPrimitive*> ConvertForOldFormat(int selector) override;
    // The line with rounded corners where a radius is set, and the grips of a selected wire.
    void DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int finePattern, int style,
                    const skMatrix2D* matrix, std::int32_t color) override;
    bool IsEditable() const override;
    // The first and the last point only, while selected.
    skPrimitive* HitTestHandle(DC& dc, const ViewTransform& view, const platform::gdi::Point& point,
                               int& index) override;
    void DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point,
                                int argument) override;
    std::uint32_t GetKindMask() const override;
    std::uint32_t GetKindId() const override;
    // Ties the start (index 0) or the end (any other index) to the object (or none) at the point.
    void SetPointAtEx(int index, const skPoint& point, skPrimitive* target) override;
    void SetPointAt(int index, const skPoint& point) override;
    // Every segment and every point, as candidates of kind 16.
    int CollectSnapEdges(SnapList& snap, const skRect& rect) override;
    int CollectSnapPoints(SnapList& snap, const skRect& rect) override;
    void WriteCbsSection(CFile& writer) override;
    void WriteCbsKeys(CFile& writer) override;

    // --- IWireLink ---
    std::int32_t GetWireNumber() const override { return m_number; }
    // flipX, flipY and the rotation code (1 a quarter turn counter-clockwise, 3 clockwise) turn
    // the exit side of the end that moved.
    void MoveEndPoint(const skRect* connectionRect, int flipX, int flipY, int rotation, const skPoint& from,
                      const skPoint& to) override;
    bool IsEndConnected() const override;
    skPoint GetWirePoint(int index) const override;
    void ApplyWireChange(const skWireChange& change) override;

    // --- the wire's own operations ---
    // The points and bends become the routed path (type 1) or the straight line (type 0).
    void BuildPath(const skPoint& start, const skPoint& end);
    // The recorded ends from the first and last point, one bend per segment, the sides from the
    // first and last segment.
    void InitBendsFromPoints();
    void AddBend(std::int32_t kind, double value);
    void DrawEndDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point);

    // A side turned as the object at the end was flipped and turned.
    static std::int32_t TurnSide(std::int32_t side, int flipX, int flipY, int rotation);

    std::int32_t m_wireType = kFree;
    double m_radius = 0.0;
    std::int32_t m_number = 0;
    std::vector<skWireSub> m_bends;
    std::int32_t m_startSide = WireExitSide::Right;
    std::int32_t m_endSide = WireExitSide::Right;
    skRect m_startRect, m_endRect;
    std::int32_t m_startRectFlag = 0, m_endRectFlag = 0;
    skPoint m_startPoint, m_endPoint;

private:
    bool m_olderImageCopy = false;
    struct OlderImageCopy
    {
    };
    skWire(const skWire& other, std::int32_t number);
    // What the older formats keep of the wire: a free wire of its pen and points with its object
    // ID and its number, which the connection points name.
    skWire(const skWire& wire, OlderImageCopy);
    // The polyline's transforms, which map the recorded ends as they map the points.
    void ApplyMap(const PlanMap& map) override;
    // The recorded ends from the first and the last point (after loading).
    void RecordEndsFromPoints();
    // The device points of the plan points with rounded corners where a horizontal and a
    // vertical segment meet, drawn through the painter.
    void DrawRoundedPath(DC& dc, LinePainter& painter, const std::vector<platform::gdi::Point>& device,
                         const std::vector<skPoint>& points, const ViewTransform& view) const;
};

// The next wire number of the open document, which then grows by one (a document that keeps no
// counter: a process-wide one, reset by ResetWireNumbersForTests).
std::int32_t TakeNextWireNumber();
void ResetWireNumbersForTests(std::int32_t next = 1);
// The highest number of the list's wires (live or not), 0 without one.
std::int32_t HighestWireNumber(const skPrimitiveList& list);
