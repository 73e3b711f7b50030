/*
 * Records drawing calls into an enhanced metafile and checks the bytes that Close returns. Some
 * tests split the bytes into records and read header, text and picture fields at their fixed
 * offsets; another converts the whole metafile to SVG and looks for the shapes in device
 * coordinates. Expected positions mostly come from PlanMapping, which has to be applied before the
 * drawing calls it is meant to affect. A record's fields are little-endian, and the offsets stored
 * in them count from the start of that record.
 */
#include "platform/gdi/MetafileDC.h"

#include "EmfReading.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace platform::gdi;

namespace {

// Record type numbers as the metafile format defines them, spelled out here so that the
// expectations do not depend on constants of the code under test.
constexpr std::uint32_t EMR_HEADER = 1, EMR_EOF = 14, EMR_EXTTEXTOUTW = 84, EMR_STRETCHDIBITS = 81;

Font MetafileFont(int height)
{
    Font font;
    font.faceName = "IPAGothic";
    font.height = height;
    return font;
}

// A context with the plan view's mapping: logical (0, 0) at device (100, 50), y up.
void PlanMapping(DeviceContext& dc)
{
    // With the window extent left as it is, a logical (x, y) lands at device (100 + x, 50 - y).
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(100, 50);
    dc.SetViewportExt(1, -1);
}

// Reads the description as the header describes it: a count of UTF-16 units at byte 60 and their
// offset at byte 64. The NULs between and after the two names are counted, so they stay in the
// returned text and can be compared.
QString DescriptionOf(const emftest::Record& header)
{
    const std::uint32_t count = header.U32(60), offset = header.U32(64);
    QString text;
    for (std::uint32_t i = 0; i < count; ++i)
        text.append(QChar(qFromLittleEndian<char16_t>(header.bytes.constData() + offset + 2 * i)));
    return text;
}

} // namespace

TEST(MetafileDC, HeaderCountsBoundsAndDescription)
{
    MetafileDC dc("Corbel", "plan.emf");
    PlanMapping(dc);
    dc.MoveTo(-50, 0);
    dc.LineTo(50, 20);
    dc.SelectBrush(Brush::Solid(RGB(0, 0, 255)));
    dc.Rectangle(-90, 40, -60, 10);
    const QByteArray bytes = dc.Close();

    const std::vector<emftest::Record> records = emftest::Records(bytes);
    // The fields below are read from the first and last record, so the test stops here if the
    // metafile did not split into a plausible number of them.
    ASSERT_GE(records.size(), 3u);
    const emftest::Record& header = records.front();
    EXPECT_EQ(header.type, EMR_HEADER);
    EXPECT_EQ(header.U32(40), 0x464D4520u); // " EMF"
    EXPECT_EQ(header.U32(48), std::uint32_t(bytes.size()));
    // The header's record count includes the header itself and the end record, just as the list
    // does.
    EXPECT_EQ(header.U32(52), std::uint32_t(records.size()));
    EXPECT_EQ(DescriptionOf(header), QStringLiteral("Corbel") + QChar(0) + "plan.emf" + QChar(0) + QChar(0));
    // Device bounds, right and bottom inclusive: the line from (50, 50) to (150, 30) and the
    // rectangle from (10, 10) to (40, 40).
    EXPECT_EQ(header.I32(8), 10);
    EXPECT_EQ(header.I32(12), 10);
    EXPECT_EQ(header.I32(16), 150);
    EXPECT_EQ(header.I32(20), 50);
    EXPECT_EQ(dc.Bounds(), (Rect{10, 10, 150, 50}));
    EXPECT_EQ(records.back().type, EMR_EOF);
    EXPECT_EQ(dc.Close(), bytes); // closing again changes nothing
}

TEST(MetafileDC, NothingDrawnHasEmptyBounds)
{
    // With no drawing there is only the header and the end record. As right and bottom are
    // inclusive, a right edge of 0 would already mean one pixel; -1 is what marks the bounds as
    // empty.
    MetafileDC dc("Corbel", "x");
    const QByteArray bytes = dc.Close();
    const auto records = emftest::Records(bytes);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(dc.Bounds(), (Rect{0, 0, -1, -1}));
    EXPECT_EQ(records[0].I32(16), -1);
}

// Each kind of drawing call read back by an independent reader, in device coordinates.
TEST(MetafileDC, ReadBackAsSvg)
{
    MetafileDC dc("Corbel", "plan.emf");
    PlanMapping(dc);
    dc.SelectPen(Pen::Create(PS_SOLID, 0, RGB(255, 0, 0)));
    dc.MoveTo(-50, 0);
    dc.LineTo(50, 20);
    const Point triangle[3] = {{0, 0}, {30, 30}, {60, 0}};
    dc.SelectBrush(Brush::Solid(RGB(0, 0, 255)));
    dc.Polygon(triangle, 3);
    // The corners map to device (80, 60) and (120, 90), which gives the centre (100, 75) and the
    // radii 20 and 15 expected below.
    dc.Ellipse(-20, -10, 20, -40);
    // A negative height asks for the character height without the extra leading, so it should come
    // back as a font size of exactly 14.
    dc.SelectFont(MetafileFont(-14));
    dc.TextOut(-80, -30, QStringLiteral("会議室 Room"));
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // Maps to device x 160 to 180 and y 70 to 90. The top edge is the logical -20, since y runs
    // up.
    dc.StretchImage({60, -20, 80, -40}, picture, {0, 0, 4, 3});
    const QString svg = emftest::ToSvg(dc.Close());

    ASSERT_FALSE(svg.isEmpty());
    EXPECT_TRUE(svg.contains("M 50.0000,50.0000 L 150.0000,30.0000")) << qPrintable(svg);
    EXPECT_TRUE(svg.contains("M 100.0000,50.0000 L 130.0000,20.0000 L 160.0000,50.0000 Z"));
    EXPECT_TRUE(svg.contains("stroke=\"#FF0000\""));
    EXPECT_TRUE(svg.contains("fill=\"#0000FF\""));
    EXPECT_TRUE(svg.contains("cx=\"100.0000\" cy=\"75.0000\" rx=\"20.0000\" ry=\"15.0000\""));
    EXPECT_TRUE(svg.contains("会議室 Room"));
    EXPECT_TRUE(svg.contains("font-size=\"14.0000\""));
    EXPECT_TRUE(svg.contains("width=\"20.0000\" height=\"20.0000\" x=\"160.0000\" y=\"70.0000\""));
}

TEST(MetafileDC, TextAndPictureRecordsHoldTheirData)
{
    MetafileDC dc("Corbel", "x");
    dc.SelectFont(MetafileFont(-12));
    dc.TextOut(5, 6, QStringLiteral("壁A"));
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    dc.StretchImage({0, 0, 6, 4}, picture, {0, 0, 3, 2});
    const auto records = emftest::Records(dc.Close());
    // Returns the first record of a type, or an empty one if there is none. The type is therefore
    // asserted after each search, before any offset is read from the bytes.
    const auto find = [&](std::uint32_t type) {
        for (const emftest::Record& r : records)
            if (r.type == type)
                return r;
        return emftest::Record{};
    };

    const emftest::Record text = find(EMR_EXTTEXTOUTW);
    ASSERT_EQ(text.type, EMR_EXTTEXTOUTW);
    // No mapping is set here, so the reference point is stored with the same numbers that were
    // passed to TextOut.
    EXPECT_EQ(text.I32(36), 5);
    EXPECT_EQ(text.I32(40), 6);
    ASSERT_EQ(text.U32(44), 2u);
    // The string's place is read from the record instead of assumed. Each unit takes two bytes, so
    // the second character is at + 2.
    const std::uint32_t at = text.U32(48);
    EXPECT_EQ(qFromLittleEndian<char16_t>(text.bytes.constData() + at), u'壁');
    EXPECT_EQ(qFromLittleEndian<char16_t>(text.bytes.constData() + at + 2), u'A');
    // The advances are one 32-bit number per character, 8 bytes for the two here, and have to end
    // within the record.
    EXPECT_LE(text.U32(72) + 4 * 2, std::uint32_t(text.bytes.size())); // the advances fit

    const emftest::Record image = find(EMR_STRETCHDIBITS);
    ASSERT_EQ(image.type, EMR_STRETCHDIBITS);
    EXPECT_EQ(image.I32(40), 3); // source width and height
    EXPECT_EQ(image.I32(44), 2);
    EXPECT_EQ(image.I32(72), 6); // destination width and height
    EXPECT_EQ(image.I32(76), 4);
    // The picture is of one colour, so the first pixel reads the same whether the rows are stored
    // top-down or bottom-up; only the order of the colour bytes is tested.
    const std::uint32_t bits = image.U32(56);
    EXPECT_EQ(std::uint8_t(image.bytes[bits]), 30); // blue, green, red
    EXPECT_EQ(std::uint8_t(image.bytes[bits + 2]), 10);
    EXPECT_EQ(image.U32(60), 2u * 12u); // two rows of 9 bytes padded to 12
}
