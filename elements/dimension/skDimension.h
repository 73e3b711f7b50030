// The dimension of the plan: the distance between two measured points,
// horizontal, vertical or along the line through them, shown as a dimension
// line with two extension lines and its number. Twelve points, the text's
// angle and width are derived from three defining points and the distances
// by Recalculate, which every edit and transform ends with; loading restores
// the stored values as they are.
//
// Points: 0 and 1 the measured points A and B, 2 a point of the dimension
// line (moved to its end at B), 3 and 4 the outer and inner ends of extension
// line A, 5 and 6 those of B, 7 and 9 the dimension line's ends, 8 and 10 its
// middle, 11 the text position. Handles: points 0, 1, 7 and 9.
#pragma once

#include "core/skMappedPrimitive.h"
#include "platform/gdi/Objects.h"

#include <QString>

#include <array>

class LinePainter;

// The dimension change record of the multi-dimension dialog; each field has its flag.
struct skDimensionChange
{
    int lineStyleFlag = 0;
    std::uint8_t lineStyle = 0;
    int lineWidthFlag = 0;
    std::uint8_t lineWidth = 0;
    int lineColorFlag = 0;
    std::uint32_t lineColor = 0;
    int styleFlag = 0;
    int bold = 0;
    int italic = 0;
    int underline = 0;
    int textColorFlag = 0;
    std::uint32_t textColor = 0;
    int fontFlag = 0;
    QString font;
    int textFlag = 0;
    QString text;
    int lockFlag = 0;
    std::int32_t lock = 0;
    int heightFlag = 0;
    double height = 0.0; // plan units
    int linePushSizeFlag = 0;
    double linePushSize = 0.0;
    int distanceFlag = 0;
    double distance = 0.0;
    int stringDistanceFlag = 0;
    double stringDistance = 0.0;
};

class skDimension : public skMappedPrimitive
{
    TESSARO_DECLARE_SERIAL(skDimension)
public:
    enum Kind : std::uint8_t { Horizontal = 0, Vertical = 1, Parallel = 2 };
    static constexpr int kPointCount = 12;
    static constexpr std::int32_t kVersion = 3;
    // The distances are given in drawing millimetres; times this, plan units.
    static constexpr double kDrawingScale = 100.0;

    using Points = std::array<skPoint, kPointCount>;
    using Handles = std::array<skPoint, 4>;

    skDimension() = default;
    // Empty text, the default distances, zero points; the caller sets points
    // 0 to 2 and recalculates.
    skDimension(std::int32_t layer, std::int32_t group, std::uint8_t kind, std::uint8_t lineStyle,
                std::uint8_t lineWidth, std::uint8_t textStyle, std::uint32_t lineColor, std::uint32_t textColor,
                const QString& face, double textHeight);
    skDimension(const skDimension& other) = default;

    void Serialize(CArchive& ar) override;                                              // 2
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;         // 5
    skPrimitive* Clone() const override;                                                // 23
    void CalcBounds(skRect& out, const skMatrix2D* matrix) override;                    // 26
    int HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance) override; // 28
    void DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix) override; // 31
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;                                             // 32
    bool IsEditable() const override;                                                   // 47
    void GetDrawRect(skRect& out) const override;                                       // 53
    std::int32_t GetShapeCode(int argument) const override;                             // 58
    skPrimitive* HitTestHandle(DC& dc, const ViewTransform& view, const platform::gdi::Point& point,
                               int& index) override;                                    // 59
    bool CrossesRect(const skRect& rect) const override;                                // 60
    bool ContainsPoint(const skPoint& point, double tolerance) const override;          // 61
    void DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point,
                                int argument) override;                                 // 64
    std::uint32_t GetKindMask() const override;                                         // 67
    std::uint32_t GetKindId() const override;                                           // 68
    void SetPointAt(int index, const skPoint& point) override;                          // 74
    int CollectSnapEdges(SnapList& snap, const skRect& rect) override;                  // 168
    int CollectSnapPoints(SnapList& snap, const skRect& rect) override;                 // 170
    void ExportDxf(CDxfFile& file, const skMatrix2D& matrix) override;                  // 174
    void WriteCbsSection(CFile& writer) override;                                       // 175
    void WriteCbsKeys(CFile& writer) override;                                          // 176
    XmlElementPtr WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference) override; // 178
    virtual QString GetTypeName() const;                                                // 202

    void Recalculate(bool updateText);
    // The measured length as a whole number with thousands separators, unless locked.
    void UpdateText();
    // The text box: its bottom edge centred on point 11, turned by the text angle.
    void MeasureText(skRect& out, double* width = nullptr, double* height = nullptr) const;
    void GetGeometry(Handles& out) const;
    // The distance between the measured points (slot 66, the drawn length, stays the base's).
    double GetMeasuredLength() const;
    void CreateLinePen(platform::gdi::Pen& pen, LinePainter& painter, bool dimmed, const ViewTransform& view) const;
    // The two extension lines and the dimension line in NOT-XOR with the line pen (drag and input feedback).
    void DrawLinesXor(const ViewTransform& view, DC& dc) const;
    void CreateTextFont(double height, double angle, platform::gdi::Font& out) const;
    void ApplyAttrChange(const skDimensionChange& change);

    std::uint8_t m_kind = Horizontal;
    std::uint8_t m_lineStyle = 0;
    std::uint8_t m_lineWidth = 0;
    std::uint8_t m_textStyle = 0;
    double m_textWidth = 0.0;
    double m_textHeight = 0.0;
    double m_textAngle = 0.0;
    std::uint32_t m_lineColor = 0;
    std::uint32_t m_textColor = 0;
    QString m_text;
    QString m_fontFace;
    Points m_points{};
    std::int32_t m_textLocked = 0;
    double m_linePushSize = 2.5;
    double m_distance = 2.5;
    double m_stringDistance = 0.5;

protected:
    void ApplyMap(const PlanMap& map) override;

private:
    // The defining point a handle moves: 0, 1, then 2 for the line's ends.
    static int DefiningPointOfHandle(int handle);
    // The two extension lines and the dimension line, and the diamonds at its ends.
    void DrawLines(DC& dc, const std::array<platform::gdi::Point, kPointCount>& device, const platform::gdi::Pen& pen,
                   LinePainter& painter, bool diamonds) const;
};
