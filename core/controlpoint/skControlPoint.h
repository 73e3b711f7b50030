// A connection point of wiring lines: a marked position that knows which
// wires end on it (by their wire numbers) and with which of their ends.
// Drawing objects own their connection points; a point may also stand alone
// in the document. When its owner moves, the point moves and drags the ends
// of its wires along. Every geometric operation moves only the position.
#pragma once

#include "core/skPositionPrimitive.h"

#include <memory>
#include <vector>

namespace platform::storage {
class Stream;
}

// The two settings of the connection point dialog, each set when its flag is.
struct skControlPointChange
{
    bool setMarkerKind = false;
    std::int32_t markerKind = 0;
    bool setMarkerSize = false;
    std::int32_t markerSize = 0;
};

class skControlPoint : public skPositionPrimitive
{
    TESSARO_DECLARE_SERIAL(skControlPoint)
public:
    enum MarkerKind : std::int32_t { MarkerDiagonalCross = 0, MarkerUprightCross = 1, MarkerHidden = 2 };
    // Which end of a wire lies on the point.
    enum WireEnd : std::int32_t { WireStart = 0, WireEndPoint = 1 };
    static constexpr std::int32_t kDefaultMarkerSize = 3;

    skControlPoint();
    // The point input mode's point: on a layer, in no group, without links.
    skControlPoint(const skPoint& position, std::int32_t layer);
    // A point with links (the two arrays are parallel; CInvalidArgException
    // when their lengths differ).
    skControlPoint(const skPoint& position, std::int32_t layer, std::int32_t group, std::int32_t markerKind,
                   const std::vector<std::int32_t>& wireNumbers, const std::vector<std::int32_t>& wireEnds);
    skControlPoint(const skControlPoint& other);

    void Serialize(CArchive& ar) override;                                              // 2
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;         // 5
    skPrimitive* Clone() const override;                                                // 23
    // Connection points are not written in the older formats.
    std::vector<skPrimitive*> ConvertForOldFormat(int selector) override;               // 25
    void CalcBounds(skRect& out, const skMatrix2D* matrix) override;                    // 26
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;                                             // 32
    std::uint32_t GetKindMask() const override;                                         // 67
    std::uint32_t GetKindId() const override;                                           // 68
    void WriteShapeBlock(CMemFile& block) override;                                     // 177

    // How many points the current storage holds (the streams of its
    // "ControlPoint" storage): what bounds a stored count of points.
    static int CountStored(CCompoundStorage& storage);

    // --- links ---
    qsizetype GetLinkCount() const { return qsizetype(m_wireNumbers.size()); }
    // Both throw CInvalidArgException outside 0..count-1.
    std::int32_t GetLinkedId(qsizetype index) const;
    std::int32_t GetLinkedEnd(qsizetype index) const;
    const std::vector<std::int32_t>& GetWireNumbers() const { return m_wireNumbers; }
    const std::vector<std::int32_t>& GetWireEnds() const { return m_wireEnds; }
    void AddLink(std::int32_t wireNumber, std::int32_t wireEnd);
    // Every link to the old number names the new one; answers how many (0 when equal).
    int ReplaceLinkedId(std::int32_t oldNumber, std::int32_t newNumber);
    // The first index of the number.
    bool FindLinkedId(std::int32_t number, qsizetype& index) const;
    bool FindLinkedId(std::int32_t number) const;
    // A wire end moved from the point to position: at the point's own
    // position the link is dropped; elsewhere a point with one link names the
    // new number, and a point with several gives the link up to a new point
    // (handed out, linked to the new number with the same end code).
    bool SplitOffLink(std::unique_ptr<skControlPoint>& newPoint, std::int32_t oldNumber, std::int32_t newNumber,
                      const skPoint& position);
    // Drops every link whose wire is not among the live ones; answers how many stay.
    int RemoveIdsNotIn(const std::vector<std::int32_t>& liveNumbers);
    // The union of the cached bounds of the live wires of the document that
    // the point names; the zero rectangle without links, out left as given
    // when no linked wire is live.
    void GetLinkedBounds(skRect& out) const;
    // Moves the point by to - from and the ends of its wires with it; the
    // owner's bounds and the three connection values go to the wires.
    void MoveWithWires(const skPrimitive* owner, int flagA, int flagB, int kind, const skPoint& from,
                       const skPoint& to);

    void ApplyChange(const skControlPointChange& change);

    std::int32_t m_markerKind = MarkerDiagonalCross;
    std::int32_t m_markerSize = kDefaultMarkerSize; // half the marker in pixels, half the bounds in plan units

private:
    void RemoveLinkAt(qsizetype index);
    void SaveStream(platform::storage::Stream& stream) const;
    void LoadStream(platform::storage::Stream& stream);

    std::vector<std::int32_t> m_wireNumbers;
    std::vector<std::int32_t> m_wireEnds; // parallel: 0 the wire's start, 1 its end
};

// Moves the end at oldPosition of every live wire of the document that the
// point names to newPosition (with the owner's cached bounds, none without an
// owner, and the three connection values); answers how many wires there were.
int MoveLinkedWireEnds(const skControlPoint& point, const skPrimitive* owner, int flagA, int flagB, int kind,
                       const skPoint& oldPosition, const skPoint& newPosition);
