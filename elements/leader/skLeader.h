// The leader note of the plan: a polyline from the annotated point (with an
// end mark there) to a horizontal landing line on which one or two lines of
// text stand. The last two points are the landing line: point n - 2 where the
// slanted part meets it, point n - 1 its free end. The landing line's length
// follows the width of the text, measured at a fixed reference height, so it
// does not depend on the zoom; it is laid out again whenever the points, the
// text or its font change, and never while the bounds are only asked for.
#pragma once

#include "elements/polyline/skPolyline.h"

#include <QString>

// The leader change record of the multi-leader dialog; each field has its flag.
struct skLeaderChange
{
    int penFlag = 0;
    std::uint8_t lineStyle = 0;
    std::uint8_t lineWidth = 0;
    int lineColorFlag = 0;
    std::uint32_t lineColor = 0;
    int textFlag = 0;
    QString text;
    int styleFlag = 0;
    std::uint8_t style = 0;
    int textColorFlag = 0;
    std::uint32_t textColor = 0;
    int fontFlag = 0;
    QString font;
    int heightFlag = 0;
    double height = 0.0; // drawing millimetres
    int stringDistanceFlag = 0;
    double stringDistance = 0.0;
    int lineEndStyleFlag = 0;
    std::uint8_t lineEndStyle = 0;
    int lineEndSizeFlag = 0;
    double lineEndSize = 0.0;
};

class skString;

class skLeader : public skPolyline
{
    TESSARO_DECLARE_SERIAL(skLeader)
public:
    // Drawing millimetres times this are plan units.
    static constexpr double kDrawingScale = 100.0;
    // The end mark's size unit, and the half-size unit of the centred marks.
    static constexpr double kMarkUnit = 40.0;

    skLeader() = default;
    // No points: the caller adds them and lays the text out.
    skLeader(std::int32_t layer, std::int32_t group, std::uint8_t lineStyle, std::uint8_t lineWidth,
             COLORREF lineColor, const QString& text, const QString& face, std::uint8_t textStyle,
             std::uint32_t textColor, std::uint8_t lineEndStyle, double textHeight, double stringDistance,
             double lineEndSize);
    skLeader(const skLeader& other);

    void Serialize(CArchive& ar) override;                                              // 2
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;         // 5
    skPrimitive* Clone() const override;                                                // 23
    std::vector<skPrimitive*> ConvertForOldFormat(int selector) override;               // 25
    void CalcBounds(skRect& out, const skMatrix2D* matrix) override;                    // 26
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;                                             // 32
    bool IsEditable() const override;                                                   // 47
    void GetDrawRect(skRect& out) const override;                                       // 53
    bool ContainsPoint(const skPoint& point, double tolerance) const override;          // 61
    void DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point,
                                int argument) override;                                 // 64
    std::uint32_t GetKindMask() const override;                                         // 67
    std::uint32_t GetKindId() const override;                                           // 68
    void SetPointAt(int index, const skPoint& point) override;                          // 74
    void ExportDxf(CDxfFile& file, const skMatrix2D& matrix) override;                  // 174
    void WriteCbsSection(CFile& writer) override;                                       // 175
    void WriteCbsKeys(CFile& writer) override;                                          // 176
    XmlElementPtr WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference) override; // 178
    bool IsPlainPolyline() const override;                                              // 198
    void OnScaleChanged() override;                                                     // 201
    QString GetTypeName() const override;                                               // 216
    int GetMinPointCount() const override;                                              // 222

    // Fits the landing line to the text: point n - 1 is put at the text's
    // width from point n - 2 (append: a new point at that width from the last).
    void LayoutText(bool append);
    // The text's width in plan units, the wider of its two lines.
    double MeasureTextWidth() const;
    // The lines of the text: split at the first line feed (the CR before it dropped).
    void GetTextLines(QString& line1, QString& line2) const;
    void CreateTextFont(double height, double angle, platform::gdi::Font& out) const;
    void ApplyAttrChange(const skLeaderChange& change);

    QString m_text;
    QString m_fontFace;
    double m_textHeight = 0.0;
    std::uint8_t m_textStyle = 0;
    std::uint32_t m_textColor = 0;
    double m_stringDistance = 0.0; // drawing millimetres
    std::uint8_t m_leaderEndStyle = 0; // the mark at point 0
    double m_leaderEndSize = 0.0;      // times 40, plan units

protected:
    void OnPointsMapped() override;

private:
    // The side the landing line runs to from its corner: away from the first
    // point, walking back from index from, whose x differs from the corner's
    // (+1 right, -1 left); right when there is none.
    int LandingDirection(int from, const skPoint& reference) const;
    // The text as a plain text object: whole, on the leader's layer, one text
    // height above point n - 2 (the old format and the DXF output).
    skString* MakeTextObject() const;
    // The line as a plain polyline with the leader's points and pen.
    skPolyline* MakeLineObject() const;
};
