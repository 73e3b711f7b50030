// The pick point: a diamond of fixed device size, its transforms, and its three
// stored forms (archive, document storage, the "LINS" record of a symbol block).
#include "core/pickpoint/skPickPoint.h"

#include "../ModelTestDoubles.h"

#include "core/geometry/skMatrix2D.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/MemFile.h"
#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

using namespace modeltest;
namespace gdi = platform::gdi;

namespace {

// The four strokes of a drawn diamond, as (from, to) device points.
std::vector<std::pair<gdi::Point, gdi::Point>> strokes(const gdi::RecordingDC& dc)
{
    // A recorded LineTo holds both of its ends, points[0] the start and points[1] the end, so the
    // strokes can be compared without following the pen's moves.
    std::vector<std::pair<gdi::Point, gdi::Point>> out;
    for (const auto& line : dc.CallsOf(gdi::Op::LineTo))
        out.emplace_back(line.points[0], line.points[1]);
    return out;
}

} // namespace

TEST(skPickPoint, ADiamondOfThreeDeviceUnitsAtEveryZoom)
{
    ModelFixture fixture;
    // The arguments are group, layer, x and y, as the storage test below reads them back; the
    // third coordinate starts at 0 and the marker size at 3.
    skPickPoint point(0, 4, 1000, -500);
    EXPECT_EQ(point.markerSize, 3);
    EXPECT_EQ(point.m_z, 0.0);
    EXPECT_EQ(point.GetKindMask(), 0x100000u);
    EXPECT_EQ(point.GetKindId(), 14u);
    for (const double scale : {1.0, 10.0, 250.0}) {
        SCOPED_TRACE(scale);
        ViewTransform view;
        view.scale = scale;
        gdi::RecordingDC dc;
        point.Draw(view, dc, 0, 0, nullptr, -1);
        // Only the centre is divided by the scale. At 250 it lies at (4, -2), and the corners stay
        // 3 device units away: (1, -2), (4, -5), (7, -2) and (4, 1).
        const int x = int(1000 / scale), y = int(-500 / scale);
        const std::vector<std::pair<gdi::Point, gdi::Point>> diamond{
            {{x - 3, y}, {x, y - 3}}, {{x, y - 3}, {x + 3, y}}, {{x + 3, y}, {x, y + 3}}, {{x, y + 3}, {x - 3, y}}};
        // The comparison covers order and direction too: the outline starts at the left corner,
        // goes first to the corner with the smaller y, and ends where it began.
        EXPECT_EQ(strokes(dc), diamond);
        EXPECT_EQ(dc.CallsOf(gdi::Op::LineTo)[0].state.pen, gdi::Pen::Black());
    }

    // The pens of the styles; the transform applies before the view.
    struct PenCase
    {
        const char* what;
        int style;
        bool selected, primary;
        gdi::Pen pen;
    };
    // This pen differs from those the styles select, so it shows both a style that keeps the
    // current pen and the pen's return after drawing.
    const gdi::Pen own = gdi::Pen::Create(gdi::PS_DASH, 2, gdi::RGB(1, 2, 3));
    for (const PenCase& c :
         {PenCase{"feedback", 3, false, false, gdi::Pen::CreateExt(gdi::PS_GEOMETRIC, 3, gdi::RGB(0, 0, 255))},
          PenCase{"primary", 2, true, true, gdi::Pen::Create(gdi::PS_SOLID, 0, gdi::RGB(0, 0, 255))},
          PenCase{"selected", 2, true, false, gdi::Pen::Create(gdi::PS_SOLID, 0, gdi::RGB(0, 255, 0))},
          PenCase{"unselected keeps the pen", 2, false, false, own},
          PenCase{"highlighted", 1, true, true, gdi::Pen::Black()}}) {
        SCOPED_TRACE(c.what);
        skPickPoint p(0, 0, 0, 0);
        // Primary is tested first because the primary cases have selected set as well. In style 2
        // the two states give different pens; in style 1 even a primary point is drawn black.
        if (c.primary)
            p.SelectPrimary();
        else if (c.selected)
            p.Select();
        gdi::RecordingDC dc;
        dc.SelectPen(own);
        const skMatrix2D shift(1, 0, 0, 1, 100, 200);
        p.Draw(ViewTransform{}, dc, 0, c.style, &shift, -1);
        const auto lines = dc.CallsOf(gdi::Op::LineTo);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0].state.pen, c.pen);
        // The point at the origin is shifted to (100, 200) and the default view leaves that
        // unchanged, so the left corner is at 100 - 3 = 97.
        EXPECT_EQ(lines[0].points[0], (gdi::Point{97, 200}));
        EXPECT_EQ(dc.State().pen, own) << "the pen is put back";
    }

    // A position or marker size from a damaged file draws out of sight, without overflow.
    skPickPoint wild(0, 0, 1e300, -1e300);
    // The largest 32-bit value overflows as soon as anything is added to it, and 1e300 does not
    // fit an integer at all, so both have to be limited before the corners are worked out.
    wild.markerSize = std::numeric_limits<std::int32_t>::max();
    gdi::RecordingDC dc;
    wild.Draw(ViewTransform{}, dc, 0, 0, nullptr, -1);
    EXPECT_EQ(dc.CallsOf(gdi::Op::LineTo).size(), 4u);
}

TEST(skPickPoint, TransformsMoveThePositionAndItsBounds)
{
    ModelFixture fixture;
    struct Case
    {
        const char* what;
        void (*apply)(skPickPoint&);
        double x, y;
    };
    // Each case starts from (200, 100). For the first, the offset from the centre (100, 0) is
    // (100, 100); a cosine of 0 and a sine of 1 turn it into (-100, 100), which gives (0, 100).
    // Mirroring at x = 50 gives 2 * 50 - 200 = -100.
    const Case cases[] = {
        {"turned about a centre by cosine and sine", [](skPickPoint& p) { p.RotateCosSinAtXY(0, 1, 100, 0); }, 0, 100},
        {"turned by an angle about a point", [](skPickPoint& p) { p.RotateAt(std::numbers::pi, {0, 0}); }, -200, -100},
        {"turned about the origin", [](skPickPoint& p) { p.Rotate(std::numbers::pi / 2); }, -100, 200},
        {"reflected at the origin", [](skPickPoint& p) { p.ReflectOrigin(); }, -200, -100},
        {"mirrored at x = 50", [](skPickPoint& p) { p.MirrorAtX(50); }, -100, 100},
        {"mirrored at y = 0", [](skPickPoint& p) { p.MirrorAtY(0); }, 200, -100},
        {"flipped", [](skPickPoint& p) { p.FlipY(); }, 200, -100},
        {"scaled about the origin", [](skPickPoint& p) { p.ScaleXY(2, -3); }, 400, -300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        skPickPoint point(0, 0, 200, 100);
        c.apply(point);
        // Pi is rounded in a double, so the turned positions miss the whole numbers by tiny
        // amounts and need a tolerance.
        EXPECT_NEAR(point.m_x, c.x, 1e-9);
        EXPECT_NEAR(point.m_y, c.y, 1e-9);
        // The bounds are the bare position, without the marker's size, and every transform has to
        // move them along with it.
        EXPECT_NEAR(point.m_bounds.x1, c.x, 1e-9);
        EXPECT_NEAR(point.m_bounds.y2, c.y, 1e-9);
    }
}

TEST(skPickPoint, ArchiveAndStorageForms)
{
    ModelFixture fixture;
    skPickPoint point(2, 5, 1.5, -2);
    point.m_z = 7;
    point.markerSize = 4;

    // Archive: x, y, the third coordinate, the marker size; the drawing object's part is not archived.
    const QByteArray bytes = stored([&](CArchive& ar) { point.Serialize(ar); });
    // Three little-endian doubles and a 32-bit integer make 28 bytes: 1.5, -2, 7 and 4.
    EXPECT_EQ(bytes, QByteArray::fromHex("000000000000f83f00000000000000c00000000000001c4004000000"));
    skPickPoint read;
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(read.m_x, 1.5);
    EXPECT_EQ(read.m_z, 7.0);
    EXPECT_EQ(read.markerSize, 4);
    // The bounds are not among the stored bytes, so reading has to set them again from the
    // position.
    EXPECT_EQ(read.m_bounds.y1, -2.0);
    // Twenty bytes end in the middle of the third double. The archive form reports this by
    // throwing, unlike the storage form below.
    EXPECT_THROW(unarchived(bytes.left(20), [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException);

    // Storage: "PickPoint" holds the drawing object's storage and the stream "PickPoint" (index -1),
    // or both with the index.
    for (const int index : {-1, 6}) {
        SCOPED_TRACE(index);
        const QString suffix = index == -1 ? QString() : QStringLiteral(".6");
        Image image;
        EXPECT_TRUE(point.LoadSaveOle(image.cs, true, index));
        // The outer storage has the same name in both rounds; the index goes only on the elements
        // inside it. A trailing slash marks a storage in these lists.
        EXPECT_EQ(image.Elements(), QStringList{"PickPoint/"});
        ASSERT_TRUE(image.cs.OpenStorage(u"PickPoint"));
        EXPECT_EQ(image.Elements(), (QStringList{"PickPoint" + suffix, "Primitive" + suffix + "/"}));
        EXPECT_EQ(image.Stream("PickPoint" + suffix), bytes);
        // Loading opens "PickPoint" itself, so the image must be back at its top level first.
        image.cs.LeaveStorage();
        image.Reopen();
        skPickPoint loaded;
        EXPECT_TRUE(loaded.LoadSaveOle(image.cs, false, index));
        EXPECT_EQ(loaded.m_y, -2.0);
        EXPECT_EQ(loaded.m_z, 7.0);
        EXPECT_EQ(loaded.markerSize, 4);
        // Layer and group are not in the stream, whose bytes equal the archive's; they come back
        // through the "Primitive" storage.
        EXPECT_EQ(loaded.m_layer, 5);
        EXPECT_EQ(loaded.m_group, 2);
    }

    // A stream cut short leaves the point as it was; without its storage nothing is read.
    Image damaged;
    damaged.cs.CreateStorage(u"PickPoint");
    // With 27 of 28 bytes, x, y and the third coordinate are whole and only the marker size is
    // cut. The old x must still survive, so no value may be taken over before all of them have
    // been read.
    skData::OpenStream(damaged.cs, u"PickPoint", true)->WriteBytes(bytes.left(27));
    damaged.cs.LeaveStorage();
    damaged.Reopen();
    skPickPoint kept(0, 0, 10, 20);
    // The result is true for a damaged and for a missing point alike, so it does not tell a caller
    // that anything was read.
    EXPECT_TRUE(kept.LoadSaveOle(damaged.cs, false, -1));
    EXPECT_EQ(kept.m_x, 10.0);
    EXPECT_EQ(kept.markerSize, 3);
    Image empty;
    EXPECT_TRUE(kept.LoadSaveOle(empty.cs, false, -1));
    EXPECT_EQ(kept.m_y, 20.0);
}

TEST(skPickPoint, SymbolRecordIsAFilledClosedDiamondOfTenTimesTheMarkerSize)
{
    ModelFixture fixture;
    skPickPoint point(0, 0, 100, 200);
    point.m_z = 99; // not part of the record
    CMemFile block;
    point.WriteShapeBlock(block);
    const QByteArray record = block.Detach();
    // Eight bytes of tag and length, two single bytes, a 32-bit count of points, then 17 bytes a
    // point: two doubles and one byte. The stored length 0x4a is 74 = 2 + 4 + 68, without the
    // first eight.
    ASSERT_EQ(record.size(), 8 + 2 + 4 + 4 * 17);
    EXPECT_EQ(record.left(4), "LINS");
    EXPECT_EQ(record.mid(4, 4), QByteArray::fromHex("4a000000")) << "the length after the header";
    EXPECT_EQ(record.mid(8, 6), QByteArray::fromHex("010104000000"));
    // The marker size 3 becomes 30 around (100, 200). The corners come in the order of drawing,
    // and the first is not repeated at the end.
    const double expected[4][2] = {{70, 200}, {100, 170}, {130, 200}, {100, 230}};
    for (int i = 0; i < 4; ++i) {
        double x = 0, y = 0;
        // At a stride of 17 bytes the doubles are not aligned, so they are copied out instead of
        // being read through a pointer.
        std::memcpy(&x, record.constData() + 14 + 17 * i, 8);
        std::memcpy(&y, record.constData() + 22 + 17 * i, 8);
        EXPECT_EQ(x, expected[i][0]) << i;
        EXPECT_EQ(y, expected[i][1]) << i;
        EXPECT_EQ(record.at(30 + 17 * i), 0) << i;
    }
}
