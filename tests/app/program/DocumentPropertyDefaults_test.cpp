// The defaults for new objects that confirmed property dialogs write into the
// document's settings: the pen of guide lines by their layer, polygons and
// ellipses, each value only under its flag, an empty line style left out
// where the kind does not keep it.
#include "app/program/DocumentPropertyDefaults.h"

#include "document/CCorbelDocState.h"
#include "elements/dimension/skDimension.h"
#include "elements/selection/SelectionChanges.h"

#include <gtest/gtest.h>

namespace {

// Sets all three flags along with their values, so a value that does not arrive was held back by
// the defaults and not by a missing flag.
skPenChange Pen(std::uint8_t style, std::uint8_t width, std::uint32_t color)
{
    return {true, style, true, width, true, color};
}

TEST(DocumentPropertyDefaults, GuideLinesByLayer)
{
    struct Case
    {
        int layer;
        std::uint8_t style;
        int wiring;       // -1: the plain line settings
        bool styleKept;
    };
    // Layers 8, 9 and 10 go to wiring entries 0, 1 and 2, and the other layers tried go to the
    // plain line settings. Style 5 is the empty line, which neither target takes over.
    const Case cases[] = {
        {8, 1, 0, true}, {9, 2, 1, true}, {10, 3, 2, true}, {3, 4, -1, true}, {0, 1, -1, true},
        {8, 5, 0, false}, {4, 5, -1, false},
    };
    for (const Case& c : cases) {
        DocumentDefaults settings;
        // No case uses 7 as its style, so a 7 found afterwards means that the entry was not
        // written.
        settings.m_WiringSettings.style = {7, 7, 7};
        settings.m_LineSettings.style = {7, 7, 7};
        DocumentPropertyDefaults defaults(settings);
        skLineChange change;
        change.pen = Pen(c.style, 6, 0x123456);
        // Only the start's style and the end's size are flagged; the other two values of the ends
        // must stay as they were.
        change.setStartStyle = change.setEndSize = true;
        change.startStyle = 3;
        change.endSize = 12.5f;
        defaults.SetLineDefaults(c.layer, change, true);
        // For layer 8 with style 5 the style remains 7, while width and colour are still taken
        // over: only the style is held back.
        const std::uint8_t expected = c.styleKept ? c.style : 7;
        if (c.wiring >= 0) {
            const auto i = std::size_t(c.wiring);
            EXPECT_EQ(settings.m_WiringSettings.style[i], expected) << c.layer;
            EXPECT_EQ(settings.m_WiringSettings.width[i], 6) << c.layer;
            EXPECT_EQ(settings.m_WiringSettings.color[i], 0x123456) << c.layer;
            // A wiring layer must leave the pen of the plain lines alone.
            EXPECT_EQ(settings.m_LineSettings.style[0], 7) << c.layer;
            EXPECT_EQ(settings.m_LineSettings.style4, 0) << "the wiring layers keep no ends";
        } else {
            EXPECT_EQ(settings.m_LineSettings.style[0], expected) << c.layer;
            EXPECT_EQ(settings.m_LineSettings.width[0], 6) << c.layer;
            EXPECT_EQ(settings.m_LineSettings.color[0], 0x123456) << c.layer;
            // The start's style lands in style4 and the end's size in width5; style5 belongs to
            // the end's style, which was not flagged.
            EXPECT_EQ(settings.m_LineSettings.style4, 3);
            EXPECT_EQ(settings.m_LineSettings.width5, 12.5f);
            EXPECT_EQ(settings.m_LineSettings.style5, 0) << "an end left unticked stays";
        }
    }
    // A rectangular line's dialog has no ends.
    DocumentDefaults settings;
    DocumentPropertyDefaults defaults(settings);
    skLineChange change;
    change.pen = Pen(1, 2, 3);
    change.setStartStyle = true;
    change.startStyle = 4;
    // The last argument says whether the line has ends. With false the start style is ignored
    // although its flag is set.
    defaults.SetLineDefaults(0, change, false);
    EXPECT_EQ(settings.m_LineSettings.style4, 0);
}

TEST(DocumentPropertyDefaults, PolygonsAndEllipsesTakeTheFlaggedValues)
{
    DocumentDefaults settings;
    DocumentPropertyDefaults defaults(settings);
    skPolygonChange polygon;
    polygon.pen = Pen(5, 2, 0x010203);
    polygon.setHatchStyle = true;
    polygon.hatchStyle = 4;
    // Given a value without its flag, to show that the flag decides and not the value.
    polygon.hatchColor = 0x0A0B0C; // not flagged
    defaults.SetPolygonDefaults(polygon);
    // Entry 1 of the line settings is the polygons' pen; entry 0 is the guide lines' and entry 2
    // the tracks'.
    EXPECT_EQ(settings.m_LineSettings.style[1], 5) << "a polygon keeps the empty line";
    EXPECT_EQ(settings.m_LineSettings.color[1], 0x010203);
    EXPECT_EQ(settings.m_HatchSettings.style, 4);
    EXPECT_EQ(settings.m_HatchSettings.color, 0);

    skEllipseChange ellipse;
    // The ellipse carries the same pen, so the empty style 5 comes along and is the value the two
    // calls below treat differently.
    ellipse.shape = polygon;
    ellipse.setWidth = true;
    ellipse.width = 1500;
    ellipse.height = 900; // not flagged
    defaults.SetEllipseDefaults(ellipse, false);
    EXPECT_EQ(settings.m_EllipseSettings.lineStyle, 0) << "several ellipses leave the empty line out";
    EXPECT_EQ(settings.m_EllipseSettings.width, 1500);
    // The 900 was not flagged, so the height keeps the 2000 that fresh settings start with.
    EXPECT_EQ(settings.m_EllipseSettings.height, 2000);
    // The same change again, now for a single ellipse: the empty line style is accepted and 5
    // replaces the 0.
    defaults.SetEllipseDefaults(ellipse, true);
    EXPECT_EQ(settings.m_EllipseSettings.lineStyle, 5);
}

TEST(DocumentPropertyDefaults, DimensionsAndTracks)
{
    DocumentDefaults settings;
    // A starting value different from the one in the change, so that an unflagged colour written
    // by mistake would show.
    settings.m_DimensionSettings.textColor = 0x111111;
    DocumentPropertyDefaults defaults(settings);
    skDimensionChange dimension;
    // One flag covers all the style bits together, so bold and underline need no flags of their
    // own.
    dimension.heightFlag = dimension.styleFlag = dimension.fontFlag = 1;
    dimension.height = 425; // plan units: 4.25 in the dialog
    dimension.bold = dimension.underline = 1;
    dimension.font = QStringLiteral("Serif");
    dimension.textColor = 0x222222; // not flagged
    defaults.SetDimensionDefaults(dimension);
    // The settings hold the dialog's unit, so the height is divided by 100: 425 becomes 4.25.
    EXPECT_DOUBLE_EQ(settings.m_DimensionSettings.textSize, 4.25);
    // Bold and underline are combined into one number, two bits that add up to 6.
    EXPECT_EQ(settings.m_DimensionSettings.attribute, 6);
    EXPECT_EQ(settings.m_DimensionSettings.font, QStringLiteral("Serif"));
    EXPECT_EQ(settings.m_DimensionSettings.textColor, 0x111111);

    // A track's pen comes as plain values without flags, so all three are written.
    defaults.SetTrackPen(5, 2, 0x00FF00);
    EXPECT_EQ(settings.m_LineSettings.style[2], 5) << "a track keeps even the empty line";
    EXPECT_EQ(settings.m_LineSettings.width[2], 2);
    EXPECT_EQ(settings.m_LineSettings.color[2], 0x00FF00);
    EXPECT_EQ(settings.m_LineSettings.color[0], 0) << "the guide lines' pen stays";
}

} // namespace
