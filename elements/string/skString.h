// The text of the plan: one line of text (lines separated by CR LF for the
// DXF output) with a face, a height in plan units, an angle, style bits, an
// alignment and a colour, anchored at one point of its text box. A text on
// the drawing-frame layer may be a placeholder ("%a" to "%s") that shows a
// property of the document.
//
// The text box: with u = (cos, sin) of the angle (the reading direction) and
// d = (sin, -cos) (downwards), the top-left corner T is the anchor moved back
// along u by 0, width / 2 or width (horizontal alignment 0, 1, 2) and back
// along d by 0, height / 2 or height (vertical alignment 0x00, 0x10, 0x20).
// Box points: 0 T, 1 bottom-left, 2 bottom-right, 3 top-right, 4 to 7 the
// middles of the left, bottom, right and top sides, 8 the centre.
#pragma once

#include "core/skMappedPrimitive.h"
#include "platform/gdi/Objects.h"

#include <QString>

#include <array>

// The font of a text: height and face as given, escapement and orientation
// the angle in degrees times -10, bold (weight 700) for style bit 1, italic
// for bit 0, underline for bit 2, the Shift-JIS character set.
void FillTextLogFont(double height, const QString& face, std::uint8_t style, double angle, platform::gdi::Font& out);

// The text change record of the multi-text dialog; each field has its flag.
struct skStringChange
{
    int angleFlag = 0;
    double angle = 0.0;
    int styleFlag = 0;
    int bold = 0;
    int italic = 0;
    int underline = 0;
    int colorFlag = 0;
    std::uint32_t color = 0;
    int fontFlag = 0;
    QString font;
    int vAlignFlag = 0;
    int hAlignFlag = 0;
    std::uint8_t alignment = 0; // bits 4-5 vertical, bits 0-1 horizontal
    int textFlag = 0;
    QString text;
    int heightFlag = 0;
    double height = 0.0; // plan units
};

class skString : public skMappedPrimitive
{
    TESSARO_DECLARE_SERIAL(skString)
public:
    static constexpr std::uint8_t StyleItalic = 0x1;
    static constexpr std::uint8_t StyleBold = 0x2;
    static constexpr std::uint8_t StyleUnderline = 0x4;
    // Lengths given in drawing millimetres times this are plan units.
    static constexpr double kDrawingScale = 100.0;

    using BoxPoints = std::array<skPoint, 9>;
    using Corners = std::array<skPoint, 4>;

    skString() = default;
    skString(std::int32_t layer, std::int32_t group, const skPoint& anchor, std::uint8_t style, std::uint8_t alignment,
             std::uint32_t color, const QString& text, const QString& face, double height, double angle);
    // Anchor (0, 0) and no text; the caller sets both.
    skString(std::int32_t layer, std::int32_t group, std::uint8_t style, std::uint8_t alignment, std::uint32_t color,
             const QString& face, double height, double angle);
    skString(const skString& other);

    void Serialize(CArchive& ar) override;                                              // 2
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;         // 5
    skPrimitive* Clone() const override;                                                // 23
    void CalcBounds(skRect& out, const skMatrix2D* matrix) override;                    // 26
    int HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance) override; // 28
    void DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix) override; // 31
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;                                             // 32
    bool IsEditable() const override;                                                   // 47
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
    int CollectSnapPoints(SnapList& snap, const skRect& rect) override;                 // 170
    void ExportDxf(CDxfFile& file, const skMatrix2D& matrix) override;                  // 174
    void WriteCbsSection(CFile& writer) override;                                       // 175
    void WriteCbsKeys(CFile& writer) override;                                          // 176
    void WriteShapeBlock(CMemFile& block) override;                                     // 177
    XmlElementPtr WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference) override; // 178
    void RecalcExtent() override;                                                       // 185
    virtual QString GetTypeName() const;                                                // 202

    // The measuring rule: the displayed text's extent with the font made at
    // height 72, scaled to the height, gives the width and the box whose
    // enclosing rectangle is the bounds.
    void Measure(double& width, skRect& bounds) const;
    void SetHeight(double height);
    void SetTextAndMeasure(const QString& text);
    // Corners 0 to 3, measured afresh with the displayed text.
    void GetTextRect(Corners& out) const;
    // The nine box points from the stored width and height.
    void GetBoxPoints(BoxPoints& out, skPoint& topLeft) const;
    // Box points 4 and 6, the middles of the left and right sides, where the line of text lies.
    void GetMiddleLine(skPoint& from, skPoint& to) const;
    // The displayed text when expand is set, else the stored text.
    QString GetDisplayText(bool expand) const;
    // The property number of a placeholder, or -1.
    int GetPlaceholderIndex() const;
    bool IsPropertyText() const;
    int GetAnchorIndex() const;
    skPoint GetMirrorPointLR() const;
    skPoint GetMirrorPointUD() const;
    void CreateTextFont(double height, double angle, platform::gdi::Font& out) const;
    void ApplyAttrChange(const skStringChange& change);

    double m_width = 0.0;
    double m_height = 0.0;
    double m_angle = 0.0; // degrees, counter-clockwise
    std::uint8_t m_style = 0;
    std::uint8_t m_alignment = 0;
    std::uint32_t m_color = 0;
    double m_x = 0.0;
    double m_y = 0.0;
    QString m_fontFace;
    QString m_text;

protected:
    void ApplyMap(const PlanMap& map) override;

private:
    // The box's top-left corner, and the unit vectors along its text and down its height.
    struct Frame
    {
        skPoint topLeft;
        skPoint along;
        skPoint down;
    };
    Frame FrameFor(double width, double height) const;
    // The box of the given width and height at the anchor, angle and alignment.
    void BoxFor(double width, double height, BoxPoints& out) const;
    // Measures, stores the width and sets the bounds.
    void MeasureAndStore();
    // The readable re-anchoring after a mirror: the new angle a (degrees).
    void MirrorReadable(const PlanMap& map, double angle);
    // The corner drag: the factor and the new anchor for corner index dragged to point.
    bool CornerDrag(int index, const skPoint& point, double& factor, skPoint& anchor) const;
};
