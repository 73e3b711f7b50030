// The plan symbol of a door or window type: rectangles, lines and arcs whose points are given
// relative to the fitting's width, so that one symbol serves every width. A placed fitting draws
// its catalogue entry's symbol at its base point P, width s, angle a (radians), mirrored when
// r = 1, and fitted to the thicknesses tl and tr of the wall on its left and right. Opening
// lines become white bands that blank out the wall, the door's mask polygon and bounds.
#pragma once

#include "core/ModelServices.h"
#include "core/geometry/skMatrix2D.h"
#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"
#include "elements/symbol/skSymbolRecords.h"
#include "platform/classlib/Object.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CCompoundStorage;
class CDxfFile;
class QDebug;
class skPolygon;
namespace platform::gdi {
class DeviceContext;
}

// Where a symbol is put: base point, size, angle (radians), mirror flag and the wall's left
// and right thicknesses.
struct skSymbolPlacement
{
    skPoint origin;
    double size = 0;
    double angle = 0;
    int mirror = 0;
    double left = 50;
    double right = 50;
};

// One point of a symbol on the plan: its local position at size s (x negated when mirrored),
// added to P and turned about P by a.
skPoint SymbolPointToPlan(int mirror, double size, double angle, const skPoint& origin, const skSymbolPoint& point);

class skSymbol : public CObject
{
    TESSARO_DECLARE_SERIAL(skSymbol)
public:
    using DC = platform::gdi::DeviceContext;

    // Symbol types with a text label.
    static constexpr std::int32_t TypeInsideOutside = 2;
    static constexpr std::int32_t TypeNumbered = 4;

    skSymbol() = default;
    skSymbol(const skSymbol&) = default;
    skSymbol& operator=(const skSymbol&) = default;

    // Slots in order after the run-time class query.
    ~skSymbol() override = default;
    void Serialize(CArchive& ar) override;
    virtual void AssertValid() const;
    virtual void Dump(QDebug& dc) const;
    virtual skSymbol* Clone() const;
    virtual void ExportDxf(CDxfFile& file, const skMatrix2D& matrix, const skPoint& origin, double size,
                           double angle, int mirror, std::int32_t layer);
    virtual bool LoadSaveOle(CCompoundStorage& storage, bool save, int index);
    // The "Symbols" element for the rectangle's width as the size.
    virtual XmlElementPtr WriteXml(const XmlElementPtr& parent, IXmlWriter& writer, const skRect& rect);
    virtual void XmlHook(int argument, XmlElementPtr node);
    virtual QString GetXmlName() const;

    // colour -1 draws every element in its own colour.
    void Draw(const ViewTransform& view, int dimmed, const skMatrix2D* matrix, const skSymbolPlacement& place,
              int openings, std::int32_t color, DC& dc) const;
    // False (rect untouched) without the openings flag; else every opening band's box merged
    // into rect, true when there was one.
    bool GetOpeningBounds(skRect& rect, int openings, const skSymbolPlacement& place) const;
    // The four corners of the band of the last opening line at the full size; false without one.
    bool GetOpeningPolygonPoints(const skSymbolPlacement& place, std::array<skPoint, 4>& corners) const;
    // That band as a new solid polygon on layer 0 with its bounds (the caller owns it); null
    // without an opening line.
    skPolygon* MakeOpeningPolygon(const skSymbolPlacement& place) const;
    // The type label: "外" or "内" for type 2 (value1 == value2 gives "外"), value1 for type 4.
    void DrawLabel(int mirror, std::int32_t color, int value1, int value2, double size, double angle,
                   const skPoint& origin, const ViewTransform& view, DC& dc) const;
    // The label's rectangle on the plan; false (nothing written) for the types without one.
    bool GetLabelRect(const ViewTransform& view, DC& dc, int mirror, double size, double angle,
                      const skPoint& origin, skRect& out) const;
    void GetBoundPoints(double out[16]) const;
    // The points of bound point 2's and bound point 3's x (y taken as 0) and of the zero point.
    void GetReferencePoints(double size, double angle, skPoint out[3], int mirror, const skPoint& origin) const;
    // Appends an arc; its index.
    int AddArc(std::uint8_t penStyle, std::uint8_t penWidth, std::int32_t color, const skSymbolPoint& centre,
               double radiusRatio, double startAngle, double endAngle);

    // The band of an opening line for size s: B and E placed without stretch, widened by half
    // the wall's thickness to each side.
    std::array<skPoint, 4> OpeningBand(const skSymbolLine& line, double size, const skSymbolPlacement& place) const;
    // A line's end points placed and stretched to the wall's thickness.
    void LineToPlanStretched(const skSymbolLine& line, const skSymbolPlacement& place, skPoint& begin,
                             skPoint& end) const;
    // An arc's circle box, start and end points on the plan.
    void ArcToPlan(const skSymbolArc& arc, const skSymbolPlacement& place, skRect& box, skPoint& start,
                   skPoint& end) const;

    QString m_name;
    std::int32_t m_type = 0;
    std::array<skSymbolPoint, 4> m_bound{}; // corners 1 and 4 on one long side, 2 and 3 on the other
    std::vector<skSymbolRect> m_rects;
    std::vector<skSymbolLine> m_lines;
    std::vector<skSymbolArc> m_arcs;

private:
    skPoint LabelPoint(int mirror, double size, const skPoint& origin, bool forRect) const;
};
