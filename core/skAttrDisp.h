// The attribute-display record of a placed part: which two of the part's
// attribute texts its plan label shows, how the second joins the first, where
// the label sits on the part, and its face, height, style and colour. The
// part owns one; the application keeps twenty. The functions below lay out,
// measure and draw a part's label.
#pragma once

#include "core/ModelServices.h"
#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"
#include "platform/classlib/Object.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Region.h"

#include <QString>

#include <array>
#include <cstdint>

class CCompoundStorage;
class CDxfFile;
struct skMatrix2D;
namespace platform::gdi {
class DeviceContext;
}

class skAttrDisp : public CObject
{
    TESSARO_DECLARE_SERIAL(skAttrDisp)
public:
    // Label positions.
    enum Position : std::int32_t { Centre = 0, UpperLeft = 1, UpperCentre = 2, LowerLeft = 3, LowerCentre = 4 };
    // How the second text joins the first.
    enum Display2Mode : std::int32_t { NextLine = 0, Appended = 1, InBrackets = 2 };
    // The application's default label background.
    static constexpr std::int32_t kDefaultBackground = -1;

    skAttrDisp();
    // Copies every member but the label area (zero) and the background colour.
    skAttrDisp(const skAttrDisp& other);
    // Copies every member but the label area and the background colour, which stay.
    skAttrDisp& operator=(const skAttrDisp& other);

    void Serialize(CArchive& ar) override;                                  // 2
    virtual skAttrDisp* Clone() const;
    // The application's defaults for a part of the kind.
    virtual void ResetToDefaults(int kind);
    // The label as temporary text objects (face and style are not passed on).
    virtual void DrawAsStrings(const ViewTransform& view, platform::gdi::DeviceContext& dc, double angle,
                               const skPoint& centre, const skPoint& corner, const QString& text1,
                               const QString& text2, std::int32_t layer) const;
    // The label as DXF texts, laid out as DrawAsStrings lays it out at the part's nine anchors
    // (corner 0, centre 8) and carried through the export transform.
    void ExportDxf(CDxfFile& file, const skMatrix2D& matrix, double angle, const std::array<skPoint, 9>& anchors,
                   const QString& text1, const QString& text2, std::int32_t layer) const;
    // Sub-storage "AttrDisp" with the stream "AttrDisp.%d" (or "AttrDisp"),
    // texts in UTF-16 when the image's format version is above 100.
    virtual bool LoadSaveOle(CCompoundStorage& storage, bool save, int index);
    bool LoadSaveOleSub(CCompoundStorage& storage, bool save, int index, bool utf16);

    // The lines of the label for the two texts: two lines in mode 0 with a
    // second text; else one line (second empty).
    void GetLabelLines(const QString& text1, const QString& text2, QString& line1, QString& line2) const;
    // The font of a label at a pixel height and an angle in degrees.
    void CreateLabelFont(double pixelHeight, double angle, platform::gdi::Font& out) const;
    // The plan rectangle of one label line: the text measured at 72 pixels,
    // 1.5 times its extent scaled to the size, the box placed by the flags
    // (bits 0-1: 0 left, 2 right, else centre; bits 4-5: 0 top, 2 bottom,
    // else middle) and turned by the angle about the anchor.
    void MeasureLabelLine(const skPoint& anchor, int flags, const QString& text, double angle, skRect& out) const;
    std::int32_t GetBackgroundColor() const;

    QString m_text;
    std::int32_t m_display1 = 0;
    std::int32_t m_display2 = 0;
    QString m_fontName;
    double m_size = 3.15;
    std::uint8_t m_style = 0;
    std::int32_t m_color = 0;
    std::int32_t m_position = Centre;
    std::int32_t m_extra = 0;
    std::int32_t m_display2Mode = NextLine;
    // Set by the owner for drawing; neither copied nor stored.
    std::array<double, 4> m_labelArea{};
    std::int32_t m_backgroundColor = kDefaultBackground;
};

// What a temporary text object of a label is made of.
struct LabelTextSpec
{
    QString text;
    skPoint anchor;
    std::uint8_t alignment = 0;
    double angle = 0.0;
    double height = 0.0;
    std::int32_t color = 0;
    std::int32_t layer = 0;
};
// The text class draws such an object; it installs itself at start-up.
using LabelTextDrawer = void (*)(const LabelTextSpec& spec, const ViewTransform& view, platform::gdi::DeviceContext& dc);
LabelTextDrawer SetLabelTextDrawer(LabelTextDrawer drawer);
// ... and writes it into a DXF file through an export transform.
using LabelTextExporter = void (*)(const LabelTextSpec& spec, CDxfFile& file, const skMatrix2D& matrix);
LabelTextExporter SetLabelTextExporter(LabelTextExporter exporter);

// Draws a part's label on a plan or print context. The draw modes 8 to 11
// leave the background unfilled, as the dimmed drawing does.
void DrawPartLabel(platform::gdi::DeviceContext& dc, const ViewTransform& view, const skAttrDisp& record,
                   const skPoint& corner, const skPoint& centre, double topY, double bottomY, double angle,
                   const QString& text1, const QString& text2, bool dimmed, int drawMode);
// The plan rectangle a part's label covers, from its eight outline points and centre.
void ComputeLabelBounds(skRect& out, const std::array<skPoint, 8>& outline, const skPoint& centre,
                        const skAttrDisp& record, const QString& text1, const QString& text2, double angle);
// The device region of one drawn label line clipped to the label area.
// Alignment 1: left-top; 2: centred above the anchor; other: centred below.
platform::gdi::Region ClipLabelLine(const std::array<double, 4>& area, const ViewTransform& view,
                                    const platform::gdi::DeviceContext& dc, const QString& text,
                                    const platform::gdi::Point& anchor, int alignment, double angle);
