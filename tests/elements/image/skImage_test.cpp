// Images: the size a picture gives, the corner rule, files without a picture
// type or with damaged bytes, geometry that moves the centre only, the corner
// drag, picking and snapping, and drawing (the picture upright, grey when
// dimmed, the outline, the selection's dotted outline and handles).
#include "elements/LineFixture.h"
#include "elements/image/ImageFixture.h"

#include "core/util/ColorConvert.h"
#include "elements/image/skImage.h"
#include "platform/gdi/PainterDC.h"
#include "platform/image/PictureReasons.h"
#include "platform/ui/RecordResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace elementtest;
using platform::gdi::Op;
using platform::gdi::Point;
using platform::gdi::RecordingDC;

namespace {

std::vector<std::pair<double, double>> cornersOf(const skImage& image)
{
    std::vector<std::pair<double, double>> out;
    for (const skPoint& c : image.m_corners)
        out.push_back({c.x, c.y});
    return out;
}

using Corners = std::vector<std::pair<double, double>>;

void expectEdges(const skRect& r, const Edges& expected)
{
    const Edges got = edges(r);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-9) << "edge " << i;
}

class ImageTest : public ::testing::Test, protected LineFixture
{
protected:
    // A loaded 96 x 64 picture around (0, 0).
    skImage& Loaded(skImage& image)
    {
        EXPECT_TRUE(image.LoadFile(files.Write(QStringLiteral("photo.PNG"), imagetest::pngOf(imagetest::redOverBlue(96, 64)))));
        image.CalcBounds(image.m_bounds, nullptr);
        return image;
    }
    imagetest::Files files;
};

} // namespace

TEST_F(ImageTest, PictureGivesFiveUnitsAPixelAndTheCornersFollow)
{
    skImage image(0, 0);
    Loaded(image);
    EXPECT_EQ(image.m_width, 480);
    EXPECT_EQ(image.m_height, 320);
    EXPECT_EQ(image.m_extension, QStringLiteral("png")); // lower-cased when decoded
    EXPECT_EQ(image.m_data.size(), imagetest::pngOf(imagetest::redOverBlue(96, 64)).size());
    EXPECT_EQ(cornersOf(image), (Corners{{-240, 160}, {-240, -160}, {240, -160}, {240, 160}}));
    EXPECT_EQ(edges(image.m_bounds), (Edges{-240, -160, 240, 160}));

    // Odd sizes: the halves round towards zero, the rest lies right and below.
    image.m_width = 5;
    image.m_height = 5;
    image.m_x = 10;
    image.m_y = 10;
    skRect bounds;
    image.CalcBounds(bounds, nullptr);
    EXPECT_EQ(cornersOf(image), (Corners{{8, 12}, {8, 7}, {13, 7}, {13, 12}}));
    const skMatrix2D shift(1, 0, 0, 1, 100, 0);
    image.CalcBounds(bounds, &shift);
    EXPECT_EQ(edges(bounds), (Edges{108, 7, 113, 12}));
}

TEST_F(ImageTest, FilesWithoutAPictureKeepTheirRectangle)
{
    EXPECT_EQ(skImage::GetFileExtension(QStringLiteral("a.b.JPG")), 4);
    EXPECT_EQ(skImage::GetFileExtension(QStringLiteral("noext")), 5);

    const QByteArray png = imagetest::pngOf(imagetest::redOverBlue(4, 4));
    skImage noType;
    EXPECT_FALSE(noType.LoadFile(files.Write(QStringLiteral("picture"), png)));
    EXPECT_TRUE(noType.m_extension.isEmpty());
    EXPECT_EQ(noType.m_picture, nullptr);
    EXPECT_EQ(noType.m_data, png); // the bytes are kept
    EXPECT_EQ(noType.m_width, skImage::kDefaultSize);

    // Damaged bytes of a known type: an empty picture, size 0, and the reason.
    skImage damaged;
    EXPECT_TRUE(damaged.LoadFile(files.Write(QStringLiteral("cut.png"), png.left(40))));
    ASSERT_NE(damaged.m_picture, nullptr);
    EXPECT_EQ(damaged.m_width, 0);
    EXPECT_EQ(damaged.m_height, 0);
    EXPECT_EQ(damaged.GetPictureError(), platform::image::UnreadableReason(QLatin1StringView("PNG")));

    // A file that cannot be read leaves the image as it was.
    skImage image;
    Loaded(image);
    const QByteArray before = image.m_data;
    EXPECT_FALSE(image.LoadFile(files.Path(QStringLiteral("missing.png"))));
    EXPECT_EQ(image.m_data, before);
    EXPECT_TRUE(image.m_path.endsWith(QStringLiteral("photo.PNG")));
    ASSERT_NE(image.m_picture, nullptr);
    EXPECT_TRUE(image.m_picture->IsValid());
}

TEST_F(ImageTest, FilesOf4GiBOrMoreAreRefusedWithAMessage)
{
    RecordResources resources;
    resources.strings[6] = QStringLiteral("このファイルは、サイズが大きすぎるため、読み込めません。");
    // A sparse file: its size says 4 GiB and a byte, its blocks are not written.
    QFile big(files.Path(QStringLiteral("huge.png")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    if (!big.resize(qint64(1) << 32 | 1))
        GTEST_SKIP() << "no sparse files here";
    big.close();
    skImage image;
    EXPECT_FALSE(image.LoadFile(big.fileName()));
    EXPECT_EQ(messages, QStringList{resources.strings[6]});
    EXPECT_TRUE(image.m_data.isEmpty());
    EXPECT_TRUE(image.m_path.isEmpty());
}

TEST_F(ImageTest, CopiesDecodeAgainAndKeepTheSourceSize)
{
    skImage image;
    Loaded(image);
    image.m_width = 1000; // a size the picture does not give
    image.m_x = 7;
    std::unique_ptr<skPrimitive> copy(image.Clone());
    auto& c = dynamic_cast<skImage&>(*copy);
    EXPECT_EQ(c.m_width, 1000);
    EXPECT_EQ(c.m_x, 7.0);
    EXPECT_EQ(cornersOf(c), cornersOf(image));
    ASSERT_NE(c.m_picture, nullptr);
    EXPECT_NE(c.m_picture.get(), image.m_picture.get());
    EXPECT_EQ(c.m_picture->GetPicture(), image.m_picture->GetPicture());
    EXPECT_TRUE(image.ConvertForOldFormat(1).empty());
    EXPECT_EQ(image.GetKindMask(), 0x2000000u);
    EXPECT_EQ(image.GetKindId(), 28u);
}

TEST_F(ImageTest, GeometryMovesTheCentreAndOnlyScalesSize)
{
    skImage image;
    image.m_width = 481;
    image.m_height = 100;
    image.m_x = 100;
    image.MoveBy(0, 0); // corners and bounds from centre and size

    image.Rotate(std::numbers::pi / 2);
    EXPECT_NEAR(image.m_x, 0, 1e-9);
    EXPECT_NEAR(image.m_y, 100, 1e-9);
    EXPECT_EQ(image.m_width, 481); // upright and unmirrored
    image.MirrorAtY(0);
    EXPECT_NEAR(image.m_y, -100, 1e-9);
    image.ScalePosition(2);
    image.MultiplyBy(2);
    EXPECT_NEAR(image.m_y, -400, 1e-9);
    EXPECT_EQ(image.m_width, 481);
    image.Scale(0.5);
    EXPECT_EQ(image.m_width, 240); // truncated
    EXPECT_EQ(image.m_height, 50);
    image.ScaleXYAtXY({2, 3}, 0, -200);
    EXPECT_EQ(image.m_width, 480);
    EXPECT_EQ(image.m_height, 150);
    EXPECT_NEAR(image.m_y, -200, 1e-9);
    image.DivideBy(0);
    EXPECT_NEAR(image.m_y, -200, 1e-9);
    image.MoveBy(10, 0);
    expectEdges(image.m_bounds, Edges{-230, -275, 250, -125});

    image.ApplyAttrChange({1, 0, 20, 999});
    EXPECT_EQ(image.m_width, 20);
    EXPECT_EQ(image.m_height, 150);
    expectEdges(image.m_bounds, Edges{0, -275, 20, -125});
    image.SetWidth(30); // the slot leaves the bounds alone
    EXPECT_EQ(image.GetWidth(), 30);
    expectEdges(image.m_bounds, Edges{0, -275, 20, -125});
}

TEST_F(ImageTest, DraggingACornerStretchesTheRectangle)
{
    skImage image;
    image.m_width = 480;
    image.m_height = 320;
    image.MoveBy(0, 0); // corners and bounds from centre and size
    image.SetPointAt(2, {300, -100});
    EXPECT_EQ(image.m_width, 540);
    EXPECT_EQ(image.m_height, 260);
    EXPECT_DOUBLE_EQ(image.m_x, 30);
    EXPECT_DOUBLE_EQ(image.m_y, 30);
    EXPECT_EQ(cornersOf(image), (Corners{{-240, 160}, {-240, -100}, {300, -100}, {300, 160}}));
    image.SetPointAt(7, {0, 0}); // no such corner
    EXPECT_EQ(image.m_width, 540);

    // An image without corners (as one comes from an old file) gets them first.
    skImage bare;
    bare.SetPointAt(0, {-300, 240});
    EXPECT_EQ(bare.m_width, 540);
    EXPECT_EQ(bare.m_height, 480);
}

TEST_F(ImageTest, PickingAndSnappingUseTheCorners)
{
    skImage image;
    image.m_width = 100;
    image.m_height = 60;
    image.MoveBy(0, 0); // corners and bounds from centre and size
    RecordingDC dc;
    const ViewTransform view{0, 0, 2, 0};
    int index = -1;
    EXPECT_EQ(image.HitTestHandle(dc, view, {25, 15}, index), nullptr); // not selected
    image.SelectPrimary();
    EXPECT_EQ(image.HitTestHandle(dc, view, {25, 15}, index), &image);
    EXPECT_EQ(index, 3); // corner 3 is (50, 30): (25, 15) in the view
    EXPECT_EQ(image.HitTest(dc, view, 25, 15, 1.0), 1);
    EXPECT_EQ(image.HitTest(dc, view, 0, 0, 1.0), 4);
    EXPECT_EQ(image.HitTest(dc, view, 200, 0, 1.0), 0);
    EXPECT_TRUE(image.ContainsPoint({52, 0}, 3));
    EXPECT_FALSE(image.ContainsPoint({54, 0}, 3));

    SnapList& list = scratchSnapList();
    EXPECT_EQ(image.CollectSnapEdges(list, {-1000, -1000, 1000, 1000}), 1);
    EXPECT_EQ(snap.lines, (QStringList{"segment -50,30 -50,-30 kind 1 index 0 flag 0",
                                       "segment -50,-30 50,-30 kind 1 index 1 flag 0",
                                       "segment 50,-30 50,30 kind 1 index 2 flag 0"}));
    snap.lines.clear();
    EXPECT_EQ(image.CollectSnapPoints(list, {0, 0, 100, 100}), 1);
    EXPECT_EQ(snap.lines, QStringList{"point 50,30 kind 1 flag 0"});
    snap.capacity = 1;
    EXPECT_EQ(image.CollectSnapPoints(list, {-100, -100, 100, 100}), 2);
    EXPECT_EQ(image.CollectSnapPoints(list, {200, 200, 300, 300}), 0);
}

TEST_F(ImageTest, DrawingShowsThePictureUprightAndGreyWhenDimmed)
{
    skImage image;
    Loaded(image); // 480 x 320 around (0, 0): red on top
    // A y-up view of 96 x 64 pixels at 5 plan units each.
    for (const int dimmed : {0, 1}) {
        QImage target(96, 64, QImage::Format_RGB32);
        target.fill(Qt::white);
        {
            platform::gdi::PainterDC dc(&target);
            dc.SetMapMode(platform::gdi::MM_ANISOTROPIC);
            dc.SetViewportOrg(48, 32);
            dc.SetViewportExt(1, -1);
            image.Draw(ViewTransform{0, 0, 5, 0}, dc, dimmed, 0, nullptr, -1);
        }
        const QRgb top = target.pixel(48, 0), below = target.pixel(48, 40);
        if (dimmed) {
            EXPECT_EQ(qRed(top), qGreen(top)) << "grey";
            EXPECT_GT(qRed(top), qRed(below)); // red is lighter than blue
        } else {
            EXPECT_EQ(top, qRgb(255, 0, 0));
            EXPECT_EQ(below, qRgb(0, 0, 255));
        }
    }

    RecordingDC dc;
    const ViewTransform view{0, 0, 10, 0};
    image.Draw(view, dc, 0, 0, nullptr, -1);
    ASSERT_EQ(dc.CallsOf(Op::StretchImage).size(), 1u);
    EXPECT_EQ(dc.CallsOf(Op::StretchImage)[0].rect, (platform::gdi::Rect{-24, -16, 24, 16}));
    EXPECT_EQ(dc.CallsOf(Op::StretchImage)[0].imageSize, QSize(96, 64));

    // A matrix (the drag preview) moves the drawn rectangle with it.
    const skMatrix2D shift(1, 0, 0, 1, 100, -50);
    image.Draw(view, dc, 0, 0, &shift, -1);
    EXPECT_EQ(dc.CallsOf(Op::StretchImage)[1].rect, (platform::gdi::Rect{-14, -21, 34, 11}));
}

TEST_F(ImageTest, HighlightSelectionAndDragOutlines)
{
    skImage image;
    Loaded(image);
    const ViewTransform view{0, 0, 10, 0};
    image.Select();

    RecordingDC plain;
    image.Draw(view, plain, 0, 0, nullptr, -1);
    EXPECT_TRUE(plain.CallsOf(Op::Rectangle).empty()); // no handles in style 0

    RecordingDC highlighted;
    image.Draw(view, highlighted, 1, 1, nullptr, 0x0000FF);
    EXPECT_TRUE(highlighted.CallsOf(Op::StretchImage).empty());
    const auto outline = recordedLines(highlighted);
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_EQ(outline[0], (std::pair<Point, Point>{{-24, -16}, {-24, 16}}));
    EXPECT_EQ(highlighted.CallsOf(Op::LineTo)[0].state.pen.color, platform::gdi::COLORREF(MapDisplayColor(0x0000FF)));

    RecordingDC selected;
    image.Draw(view, selected, 0, 2, nullptr, 0x00FF00);
    const auto handles = selected.CallsOf(Op::Rectangle);
    ASSERT_EQ(handles.size(), 4u);
    EXPECT_EQ(handles[0].state.brush.color, platform::gdi::RGB(0, 0, 255)); // selected, not primary
    EXPECT_EQ(handles[0].rect, (platform::gdi::Rect{-27, 13, -20, 20}));    // corner 0 at (-24, 16), half-size 3
    EXPECT_FALSE(recordedLines(selected).empty());                          // the dotted outline
    EXPECT_EQ(selected.State().bkMode, platform::gdi::OPAQUE);              // put back

    // Without a picture, style 1 draws nothing and style 2 still the outline.
    skImage empty;
    empty.MoveBy(0, 0); // corners and bounds from centre and size
    RecordingDC none;
    empty.Draw(view, none, 0, 1, nullptr, 0);
    EXPECT_TRUE(none.Calls().empty());
    empty.Draw(view, none, 0, 2, nullptr, 0);
    EXPECT_FALSE(recordedLines(none).empty());

    // The drag of corner 2: the stretched outline under the inverting mode, put back after.
    RecordingDC drag;
    image.DrawVertexDragFeedback(view, drag, 2, {300, -100}, 0);
    const auto dragLines = recordedLines(drag);
    ASSERT_EQ(dragLines.size(), 4u);
    EXPECT_EQ(dragLines[1].second, (Point{30, -10}));
    EXPECT_EQ(drag.CallsOf(Op::LineTo)[0].state.rop2, platform::gdi::R2_NOTXORPEN);
    EXPECT_EQ(drag.CallsOf(Op::LineTo)[0].state.pen.color, platform::gdi::RGB(0, 0, 255));
    EXPECT_EQ(drag.State().rop2, platform::gdi::R2_COPYPEN);
}
