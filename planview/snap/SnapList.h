// The candidate record of one snap query: the segments and points that the
// drawing objects near a point offer, counted per kind, and the three searches
// over them (nearest point, nearest crossing, nearest point on a segment).
// One fixed record with no heap allocation; the caller owns it for one query.
#pragma once

#include "core/geometry/skPoint.h"

#include <array>

class skPrimitive;
struct GridSettings;

// The snap modes (the document's snap mode word and the list's mode).
namespace SnapMode {
inline constexpr int Automatic = 0;
inline constexpr int Grid = 1;
inline constexpr int WallFaceEnds = 2;
inline constexpr int WallCentreEnds = 3;
inline constexpr int OnWallFaces = 4;
inline constexpr int OnWallCentres = 5;
inline constexpr int None = 6;
inline constexpr int Connection = 7;
inline constexpr int ElementAutomatic = 8;
} // namespace SnapMode

// What a candidate is; a candidate matches a mask when their AND is non-zero.
namespace SnapKind {
inline constexpr int Ordinary = 1;
inline constexpr int WallFace = 2;
inline constexpr int WallCentre = 4;
inline constexpr int PartBox = 8;
inline constexpr int Reserved = 16;
inline constexpr int PartSymbol = 32;
inline constexpr int MovableArea = 64;
inline constexpr int WorkArea = 128;
inline constexpr int Transformed = 255;
} // namespace SnapKind

class SnapList
{
public:
    static constexpr int kCapacity = 48;
    static constexpr double kNone = 1e308;

    struct Segment
    {
        skPoint a;
        skPoint b;
        skPrimitive* primitive = nullptr;
        skPrimitive* owner = nullptr;
        int index = 0;
        int kind = 0;
    };
    struct Point
    {
        skPoint p;
        skPrimitive* primitive = nullptr;
        skPrimitive* owner = nullptr;
        int index = 0;
        int kind = 0;
    };

    // Counter slots in the order of the kinds 1, 2, 4, 8, 32, 64, 128, 16.
    static int CounterSlot(int kind);

    void Init(int mode, int filter);
    void Reset();

    int AddSegmentCandidate(const skPoint& a, const skPoint& b, int kind, skPrimitive* primitive, int index,
                            skPrimitive* owner);
    // The owner is the list member whose collection offered the candidate (null when none).
    int AddPointCandidate(const skPoint& p, int kind, skPrimitive* primitive, int index,
                          skPrimitive* owner = nullptr);
    // Empty one half of the list (the collectors do so before they gather).
    void ClearSegments();
    void ClearPoints();

    // Always 1; the point result takes the nearest matching point (distance 1e308 when none).
    int FindNearestPoint(const skPoint& point, int mask, double* distance);
    // 1 when two matching segments cross; the nearest crossing goes to the intersection result.
    int FindIntersection(const skPoint& point, int mask, double* distance);
    // Always 1; the segment result takes the nearest point on a matching segment.
    int ProjectToSegments(const skPoint& point, int mask, double* distance);
    // The crossing of the segment result's segment with the grid lines through the point's lattice point.
    int CrossGridLines(skPoint& out, const GridSettings& grid, const skPoint& point, double* distance) const;
    // A candidate of about the drawn segment's length (within 10 %) whose midpoint is nearer than the best.
    bool FindSameLengthSegment(const skPoint& a, const skPoint& b, double& best, int mask);

    // Segment and point counters of one kind (the counter kinds only).
    int SegmentsOf(int kind) const { return m_segmentCounters[std::size_t(CounterSlot(kind))]; }
    int PointsOf(int kind) const { return m_pointCounters[std::size_t(CounterSlot(kind))]; }
    int SegmentCount() const { return m_segmentCount; }
    int PointCount() const { return m_pointCount; }
    const Segment& SegmentAt(int i) const { return m_segments[std::size_t(i)]; }
    const Point& PointAt(int i) const { return m_points[std::size_t(i)]; }

    int mode = 0;
    int filter = 0;
    // The layer of the input in progress (the collectors read it).
    int inputLayer = -1;

    // Results.
    skPrimitive* crossingFirst = nullptr;
    skPrimitive* crossingSecond = nullptr;
    skPoint crossing;
    skPrimitive* segmentPrimitive = nullptr;
    skPoint segmentA;
    skPoint segmentB;
    skPoint segmentPoint;
    int segmentIndex = 0;
    skPrimitive* segmentOwner = nullptr;
    skPoint drawnB;
    skPoint drawnA;
    skPoint drawnMid;
    skPrimitive* pointPrimitive = nullptr;
    skPrimitive* pointOwner = nullptr;
    skPoint pointResult;
    skPrimitive* connected = nullptr;

private:
    void ClearResults();

    int m_segmentCount = 0;
    std::array<int, 8> m_segmentCounters{};
    std::array<Segment, kCapacity> m_segments{};
    int m_pointCount = 0;
    std::array<int, 8> m_pointCounters{};
    std::array<Point, kCapacity> m_points{};
};

// Installs the list's access for the drawing objects' candidate operations (idempotent).
void InstallSnapListAccess();
// Starts a search of the guides' same-length matcher: the best distance it shares becomes 1e308.
void BeginSameLengthSearch();
