/*
 * Draws on small pictures through a PainterDC and checks the pixels, measured text sizes and
 * return values against GDI's drawing rules. Most tests pass a lambda to Paint, which supplies a
 * white picture and a fresh context, and then probe the result with At, Ink and InkBounds. Tests
 * that draw on one picture several times, or bring their own QPainter, set up the context
 * themselves and let it go out of scope before they look at the result. The last tests draw the
 * same shapes with plain Qt calls and compare whole pictures, pixel for pixel.
 */
#include "platform/gdi/PainterDC.h"

#include <gtest/gtest.h>

#include <QImage>

#include <climits>
#include <functional>

using namespace platform::gdi;

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);

// Each call starts from a new context with its default state, so no pen, mapping or clip carries
// over from one picture to the next. The white ground is what Ink relies on.
QImage Paint(int w, int h, const std::function<void(DeviceContext&)>& draw)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    PainterDC dc(&image);
    draw(dc);
    return image;
}

// Converts to COLORREF so that pixels compare directly with the values given to pens and brushes.
COLORREF At(const QImage& image, int x, int y)
{
    return FromQColor(image.pixelColor(x, y));
}

// White counts as untouched, so something drawn in white is not seen as ink. Partly covered,
// smoothed pixels do count.
bool Ink(const QImage& image, int x, int y)
{
    return At(image, x, y) != kWhite;
}

// Bounding box of every non-white pixel.
QRect InkBounds(const QImage& image)
{
    // Starts as a null rectangle, which united ignores. The box therefore begins at the first
    // inked pixel, and stays null when nothing was drawn.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Ink(image, x, y))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// Escapement is in tenths of a degree, so 900 is a quarter turn. Orientation is set to the same
// angle to turn the glyphs together with their baseline.
Font TestFont(int height, int escapement = 0)
{
    Font font;
    font.faceName = "IPAGothic";
    font.height = height;
    font.escapement = escapement;
    font.orientation = escapement;
    return font;
}

} // namespace

TEST(PainterDC, SolidThinAndWidePens)
{
    const QImage image = Paint(40, 20, [](DeviceContext& dc) {
        dc.SelectPen(Pen::Create(PS_SOLID, 0, kRed));
        dc.MoveTo(2, 2);
        dc.LineTo(30, 2);
        // Five pixels centred on y = 12 cover rows 10 to 14, the range checked below.
        dc.SelectPen(Pen::Create(PS_SOLID | PS_ENDCAP_FLAT, 5, kBlue));
        dc.MoveTo(2, 12);
        dc.LineTo(30, 12);
    });
    // The loop ends at 29 because a line does not draw its end point.
    for (int x = 2; x < 30; ++x)
        EXPECT_EQ(At(image, x, 2), kRed) << x;
    EXPECT_FALSE(Ink(image, 2, 3));
    for (int y = 10; y <= 14; ++y)
        EXPECT_EQ(At(image, 15, y), kBlue) << y;
    EXPECT_FALSE(Ink(image, 15, 16));
    EXPECT_FALSE(Ink(image, 0, 12)); // flat caps stop at the ends
}

TEST(PainterDC, DashedPensLeaveGapsAndWideSimpleDashesDrawSolid)
{
    const QImage image = Paint(100, 30, [](DeviceContext& dc) {
        // In this style 18 pixels are drawn and 6 skipped: 0 to 17 are inked, 18 to 23 are open
        // and 24 starts the next dash. The probes at 16, 20, 22 and 25 sit on both sides of those
        // edges.
        dc.SelectPen(Pen::Create(PS_DASH, 0, RGB(0, 0, 0)));
        dc.MoveTo(0, 5);
        dc.LineTo(99, 5);
        // A pen made with Create has dashes only when it is thin. At width 3 the dash style falls
        // back to a solid line, so every pixel from 1 to 97 has to be inked.
        dc.SelectPen(Pen::Create(PS_DASH, 3, RGB(0, 0, 0)));
        dc.MoveTo(0, 15);
        dc.LineTo(99, 15);
        // Geometric user style: 20 on, 8 off, in logical units.
        dc.SelectPen(Pen::CreateExt(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 2, RGB(0, 0, 0), {20, 8}));
        dc.MoveTo(0, 25);
        dc.LineTo(99, 25);
    });
    // 18 pixels drawn, 6 skipped.
    EXPECT_TRUE(Ink(image, 1, 5));
    EXPECT_TRUE(Ink(image, 16, 5));
    EXPECT_FALSE(Ink(image, 20, 5));
    EXPECT_FALSE(Ink(image, 22, 5));
    EXPECT_TRUE(Ink(image, 25, 5));
    for (int x = 1; x < 98; ++x)
        ASSERT_TRUE(Ink(image, x, 15)) << x;
    // The user style draws 0 to 19, skips 20 to 27 and draws again from 28, so 10 and 30 are inked
    // and 23 is not. Logical units equal pixels here, as no mapping is set.
    EXPECT_TRUE(Ink(image, 10, 25));
    EXPECT_FALSE(Ink(image, 23, 25));
    EXPECT_TRUE(Ink(image, 30, 25));
}

TEST(PainterDC, NullPenAndHollowBrushDrawNothing)
{
    const QImage image = Paint(20, 20, [](DeviceContext& dc) {
        dc.SelectPen(Pen::Null());
        dc.SelectBrush(Brush::Null());
        dc.Rectangle(2, 2, 18, 18);
        dc.Ellipse(2, 2, 18, 18);
        dc.MoveTo(0, 0);
        dc.LineTo(19, 19);
    });
    // A null box means that not a single pixel changed, outline and filling alike.
    EXPECT_TRUE(InkBounds(image).isNull());
}

TEST(PainterDC, RectangleExcludesRightAndBottomEdges)
{
    const QImage image = Paint(20, 20, [](DeviceContext& dc) {
        dc.SelectPen(Pen::Create(PS_SOLID, 1, kRed));
        dc.SelectBrush(Brush::Solid(kBlue));
        dc.Rectangle(2, 3, 10, 12);
    });
    // QRect takes both corners as inclusive, so the excluded edges at 10 and 12 appear as 9 and
    // 11. The outline is drawn inside these bounds, which is why column 9 is red.
    EXPECT_EQ(InkBounds(image), QRect(QPoint(2, 3), QPoint(9, 11)));
    EXPECT_EQ(At(image, 2, 5), kRed);
    EXPECT_EQ(At(image, 9, 5), kRed);
    EXPECT_EQ(At(image, 5, 5), kBlue);
}

TEST(PainterDC, HatchedBrushesLeaveTheirPatterns)
{
    struct Case {
        int hatch;
        // Whether the pattern holds a full row, a full column, and in which
        // direction its diagonal strokes run (+1 down-right, -1 up-right, 0 none).
        bool row;
        bool column;
        // The value 2 stands for strokes in both directions, as HS_DIAGCROSS has them.
        int diagonal;
    };
    const Case cases[] = {
        {HS_HORIZONTAL, true, false, 0}, {HS_VERTICAL, false, true, 0}, {HS_FDIAGONAL, false, false, 1},
        {HS_BDIAGONAL, false, false, -1}, {HS_CROSS, true, true, 0},     {HS_DIAGCROSS, false, false, 2},
    };
    for (const Case& c : cases) {
        const QImage image = Paint(32, 32, [&](DeviceContext& dc) {
            dc.SetBkMode(TRANSPARENT);
            dc.SelectPen(Pen::Null());
            dc.SelectBrush(Brush::Hatched(c.hatch, kBlue));
            // With a null pen the filled area ends one unit earlier, so 33 is needed to cover all
            // 32 pixels.
            dc.Rectangle(0, 0, 33, 33);
        });
        bool fullRow = false;
        bool fullColumn = false;
        int inked = 0;
        // Looks at the inner 16 by 16 pixels only, away from the edges of the filled area. One
        // pass of i tests row i and column i together, by swapping the coordinates.
        for (int i = 8; i < 24; ++i) {
            bool row = true;
            bool column = true;
            for (int j = 8; j < 24; ++j) {
                row = row && At(image, j, i) == kBlue;
                column = column && At(image, i, j) == kBlue;
                inked += At(image, i, j) == kBlue;
            }
            fullRow = fullRow || row;
            fullColumn = fullColumn || column;
        }
        EXPECT_EQ(fullRow, c.row) << c.hatch;
        EXPECT_EQ(fullColumn, c.column) << c.hatch;
        // More than 16 of the 256 pixels rules out a single stroke, and fewer than 128 rules out a
        // solid fill.
        EXPECT_GT(inked, 16) << c.hatch;
        EXPECT_LT(inked, 16 * 16 / 2) << c.hatch; // a pattern, not a fill
        // Counts blue pixels whose neighbour one step down-right or up-right is blue too. A stroke
        // running one way scores only in its own count, so the other one must stay 0. Patterns
        // with full rows or columns are left out, as diagonal neighbours say nothing about them.
        int downRight = 0;
        int upRight = 0;
        // The range is one pixel smaller on each side than the area above, so that the neighbours
        // looked up stay within it.
        for (int y = 9; y < 23; ++y)
            for (int x = 9; x < 23; ++x)
                if (At(image, x, y) == kBlue && !c.row && !c.column) {
                    downRight += At(image, x + 1, y + 1) == kBlue;
                    upRight += At(image, x + 1, y - 1) == kBlue;
                }
        if (c.diagonal == 1)
            EXPECT_TRUE(downRight > 0 && upRight == 0) << c.hatch;
        if (c.diagonal == -1)
            EXPECT_TRUE(upRight > 0 && downRight == 0) << c.hatch;
        if (c.diagonal == 2)
            EXPECT_TRUE(upRight > 0 && downRight > 0) << c.hatch;
    }
}

TEST(PainterDC, OpaqueBackgroundFillsHatchGaps)
{
    const QImage image = Paint(16, 16, [](DeviceContext& dc) {
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(RGB(0, 255, 0));
        dc.SelectPen(Pen::Null());
        dc.SelectBrush(Brush::Hatched(HS_HORIZONTAL, kBlue));
        dc.Rectangle(0, 0, 17, 17);
    });
    // Samples one column across the horizontal strokes. The sum of 16 proves that each pixel is
    // either stroke or background colour, with no white left, and the gaps have to outnumber the
    // strokes.
    int blue = 0;
    int green = 0;
    for (int y = 0; y < 16; ++y) {
        blue += At(image, 5, y) == kBlue;
        green += At(image, 5, y) == RGB(0, 255, 0);
    }
    EXPECT_EQ(blue + green, 16);
    EXPECT_GT(blue, 0);
    EXPECT_GT(green, blue);
}

TEST(PainterDC, EscapementTurnsTextAndFollowsTheMapping)
{
    // A long run of wide letters makes the box clearly longer than it is high, so its shape alone
    // shows which way the text runs.
    const QString text = "MMMMMMMM";
    auto draw = [&](int mapMode, int escapement) {
        return Paint(200, 200, [&](DeviceContext& dc) {
            // Both branches put the logical origin at device (100, 100), which makes the boxes
            // comparable; they differ only in the direction of y.
            if (mapMode == MM_ANISOTROPIC) {
                dc.SetMapMode(MM_ANISOTROPIC);
                dc.SetViewportOrg(100, 100);
                dc.SetViewportExt(1, -1);
                dc.SetWindowExt(1, 1);
            } else {
                dc.SetViewportOrg(100, 100);
            }
            dc.SetBkMode(TRANSPARENT);
            dc.SelectFont(TestFont(20, escapement));
            // On the baseline, capital letters have no ink below the reference point. The limit of
            // 101 allows one pixel for smoothing.
            dc.SetTextAlign(TA_LEFT | TA_BASELINE);
            dc.TextOut(0, 0, text);
        });
    };
    const QRect level = InkBounds(draw(MM_TEXT, 0));
    EXPECT_GT(level.width(), 3 * level.height());
    EXPECT_GE(level.left(), 100);
    EXPECT_LE(level.bottom(), 101);

    // Counter-clockwise on a y-down device: the text climbs from the reference point.
    const QRect up = InkBounds(draw(MM_TEXT, 900));
    EXPECT_GT(up.height(), 3 * up.width());
    EXPECT_LE(up.bottom(), 101);
    // Turning must not change the length of the text: the height of the upright text equals the
    // width of the level one, within 2 pixels of rounding.
    EXPECT_NEAR(up.height(), level.width(), 2);

    // Under the y-up mapping the drawing code passes the angle negated: -900 climbs too.
    const QRect planUp = InkBounds(draw(MM_ANISOTROPIC, -900));
    EXPECT_GT(planUp.height(), 3 * planUp.width());
    EXPECT_LE(planUp.bottom(), 101);

    // At 45 degrees the text advances as far up as across, so the box is nearly square; the
    // tolerance covers the height of the letters.
    const QRect diagonal = InkBounds(draw(MM_TEXT, 450));
    EXPECT_NEAR(diagonal.width(), diagonal.height(), 12);
    EXPECT_LE(diagonal.bottom(), 110);
}

TEST(PainterDC, TextAlignmentAndOpaqueBackground)
{
    const QImage image = Paint(200, 60, [](DeviceContext& dc) {
        dc.SelectFont(TestFont(20));
        dc.SetTextColor(kRed);
        dc.SetBkMode(TRANSPARENT);
        // The reference point is the middle of the text cell's bottom edge, so the ink is centred
        // on x = 100 and does not pass y = 40.
        dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
        dc.TextOut(100, 40, "HHHH");
    });
    const QRect ink = InkBounds(image);
    EXPECT_LE(ink.bottom(), 40);
    EXPECT_NEAR(ink.center().x(), 100, 2);
    EXPECT_EQ(At(image, ink.left(), ink.bottom()), kRed); // the foot of the first H

    const QImage opaque = Paint(200, 60, [](DeviceContext& dc) {
        dc.SelectFont(TestFont(20));
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(RGB(0, 255, 0));
        // Alignment is the default top left, so the background starts at (10, 10). The pixel at
        // (11, 11) is inside the cell but not on a letter, and (9, 11) is just outside.
        dc.TextOut(10, 10, "H H");
        const Size extent = dc.GetTextExtent("H H");
        EXPECT_EQ(extent.cy, 20);
    });
    EXPECT_EQ(At(opaque, 11, 11), RGB(0, 255, 0));
    EXPECT_EQ(At(opaque, 9, 11), kWhite);
}

TEST(PainterDC, TextMeasuringFollowsTheHeightRule)
{
    // Nothing is painted here; the picture only gives the context a device to measure on.
    QImage image(10, 10, QImage::Format_RGB32);
    PainterDC dc(&image);
    dc.SelectFont(TestFont(72));
    const Size big = dc.GetTextExtent("ABCD");
    EXPECT_EQ(big.cy, 72); // a positive height is the whole cell
    dc.SelectFont(TestFont(36));
    const Size half = dc.GetTextExtent("ABCD");
    // Half the height gives half the width. Twice the smaller width may differ by 4, as each width
    // is rounded to whole units.
    EXPECT_NEAR(half.cx * 2, big.cx, 4);
    dc.SelectFont(TestFont(-36)); // a negative height is the character (em) height
    // The cell also holds the leading above the characters, so it is higher than the 36 asked for.
    EXPECT_GT(dc.GetTextExtent("ABCD").cy, 36);
    const TextMetrics metrics = dc.GetTextMetrics();
    EXPECT_EQ(metrics.height, metrics.ascent + metrics.descent);

    // Half a device pixel per logical unit: logical extents double.
    dc.SetMapMode(MM_ANISOTROPIC);
    // Two logical units make one device pixel, so a font of 72 is drawn 36 pixels high. Its extent
    // is converted back to logical units and matches the one measured without a mapping.
    dc.SetWindowExt(2, 2);
    dc.SetViewportExt(1, 1);
    dc.SelectFont(TestFont(72));
    EXPECT_NEAR(dc.GetTextExtent("ABCD").cx, big.cx, 4);

    // A hostile height stays bounded.
    dc.SelectFont(TestFont(INT_MAX));
    // The exact size is left open: the measuring only has to return, and with a positive height.
    EXPECT_GT(dc.GetTextExtent("A").cy, 0);
}

TEST(PainterDC, MappingPutsLogicalOriginAtTheCentreWithYUp)
{
    const QImage image = Paint(41, 41, [](DeviceContext& dc) {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetViewportOrg(20, 20);
        dc.SetViewportExt(1, -1);
        dc.SetWindowExt(1, 1);
        // The viewport origin is added and y is turned round: 20 + 10 = 30 and 20 - 10 = 10.
        // DPtoLP has to undo exactly that.
        EXPECT_EQ(dc.LPtoDP(Point{10, 10}), (Point{30, 10}));
        EXPECT_EQ(dc.DPtoLP(Point{30, 10}), (Point{10, 10}));
        dc.SelectPen(Pen::Create(PS_SOLID, 0, kRed));
        dc.MoveTo(0, 0);
        dc.LineTo(10, 10);
    });
    EXPECT_EQ(At(image, 20, 20), kRed);
    // The line runs from device (20, 20) towards (30, 10), so (29, 11) is its last pixel. With y
    // running down it would have reached (29, 29) instead, which is checked to be empty.
    EXPECT_EQ(At(image, 29, 11), kRed);
    EXPECT_FALSE(Ink(image, 30, 10)); // a line stops short of its end point
    EXPECT_FALSE(Ink(image, 29, 29));
}

TEST(PainterDC, ClippingAndSavedStates)
{
    const QImage image = Paint(40, 40, [](DeviceContext& dc) {
        // The returned level names this saved state, so RestoreDC can go back to it directly; -1
        // means the latest one.
        const int level = dc.SaveDC();
        dc.IntersectClipRect(10, 10, 20, 20);
        Region clip;
        // GetClipRgn returns 1 and fills in the region when a clip is set, and returns 0 when
        // there is none.
        EXPECT_EQ(dc.GetClipRgn(clip), 1);
        EXPECT_EQ(clip.Bounds(), (Rect{10, 10, 20, 20}));
        dc.SelectPen(Pen::Null());
        // The fill covers the whole picture, so what stays white outside 10 to 19 shows the clip
        // at work.
        dc.FillRect({0, 0, 40, 40}, Brush::Solid(kRed));
        EXPECT_TRUE(dc.RestoreDC(level));
        EXPECT_EQ(dc.GetClipRgn(clip), 0);
        // Restoring brings back the whole state, not just the clip: the null pen chosen after
        // SaveDC is gone again.
        EXPECT_EQ(dc.State().pen, Pen::Black());
        EXPECT_FALSE(dc.RestoreDC(-1)); // nothing saved any more

        // A triangle region ANDed with a rectangle, as the hatch painter clips.
        const Point triangle[] = {{0, 39}, {39, 39}, {39, 0}};
        // The triangle is the lower right half, where x + y is at least 39.
        const Region region = dc.CreatePolygonRegion(triangle, 3);
        dc.IntersectClipRect(20, 0, 40, 40);
        // The region is combined with the rectangle already set instead of replacing it. What
        // remains has a slanted edge, hence COMPLEXREGION.
        EXPECT_EQ(dc.SelectClipRgn(&region, RGN_AND), COMPLEXREGION);
        dc.FillRect({0, 0, 40, 40}, Brush::Solid(kBlue));
        dc.SelectClipRgn(nullptr);
    });
    // (15, 15) is inside the first clip and outside the second, so it keeps its red. (35, 35) is
    // in both the triangle and the rectangle.
    EXPECT_EQ(At(image, 15, 15), kRed);
    EXPECT_EQ(At(image, 5, 5), kWhite);
    EXPECT_EQ(At(image, 35, 35), kBlue);
    EXPECT_EQ(At(image, 10, 35), kWhite); // in the triangle, left of the rectangle
    EXPECT_EQ(At(image, 25, 5), kWhite);  // in the rectangle, above the triangle
}

TEST(PainterDC, NotXorFeedbackUndoesItself)
{
    // NOT-XOR stores the inverse of target XOR colour. Over white that gives the colour itself,
    // and a second time it gives back the target: a green channel of 120 under red's 0 turns to
    // 135, then to 120 again.
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends this context before the picture is copied, so the copy holds everything
        // that was drawn.
        PainterDC plan(&image);
        plan.SelectBrush(Brush::Solid(RGB(10, 120, 200)));
        plan.Rectangle(5, 5, 25, 25);
    }
    const QImage before = image.copy();
    {
        PainterDC dc(&image);
        // SetROP2 returns the mode it replaces. An unknown mode returns 0 and leaves NOT-XOR in
        // force, which the drawing below depends on.
        EXPECT_EQ(dc.SetROP2(R2_NOTXORPEN), R2_COPYPEN);
        EXPECT_EQ(dc.SetROP2(99), 0);
        dc.FillRect({0, 2, 29, 3}, Brush::Solid(kBlue));
        dc.SelectPen(Pen::Create(PS_SOLID, 0, kRed));
        dc.MoveTo(0, 15);
        dc.LineTo(29, 15);
    }
    EXPECT_EQ(At(image, 2, 15), kRed); // red over white shows red
    EXPECT_EQ(At(image, 2, 2), kBlue); // so does a fill
    EXPECT_NE(image, before);
    {
        // The same shapes once more through a new context. The mode has to be set again, as it
        // belongs to the context and not to the picture.
        PainterDC dc(&image);
        dc.SetROP2(R2_NOTXORPEN);
        dc.FillRect({0, 2, 29, 3}, Brush::Solid(kBlue));
        dc.SelectPen(Pen::Create(PS_SOLID, 0, kRed));
        dc.MoveTo(0, 15);
        dc.LineTo(29, 15);
    }
    // Compares every pixel, the ones over the coloured rectangle and its outline included.
    EXPECT_EQ(image, before);
}

TEST(PainterDC, PiesArcsAndFillModes)
{
    const QImage pie = Paint(41, 41, [](DeviceContext& dc) {
        dc.SelectPen(Pen::Null());
        dc.SelectBrush(Brush::Solid(kBlue));
        // From the radial at 3 o'clock counter-clockwise to 12 o'clock: the upper right quarter.
        dc.Pie(0, 0, 41, 41, 40, 20, 20, 0);
    });
    // The centre is (20, 20), so the three probes lie in the upper right, upper left and lower
    // right quarters.
    EXPECT_EQ(At(pie, 28, 12), kBlue);
    EXPECT_EQ(At(pie, 12, 12), kWhite);
    EXPECT_EQ(At(pie, 28, 28), kWhite);

    const QImage arc = Paint(41, 41, [](DeviceContext& dc) {
        dc.SelectPen(Pen::Create(PS_SOLID, 0, kRed));
        dc.Arc(0, 0, 41, 41, 20, 0, 40, 20); // 12 o'clock round the left to 3 o'clock
        dc.Arc(0, 0, 21, 11, 5, 5, 5, 5);    // equal radials: the whole ellipse
    });
    EXPECT_TRUE(Ink(arc, 0, 20));  // 9 o'clock
    EXPECT_TRUE(Ink(arc, 20, 40)); // 6 o'clock
    // This pixel is where the circle would pass at 45 degrees, 14 right of and 14 above the
    // centre.
    EXPECT_FALSE(Ink(arc, 34, 6)); // the upper right stays open
    EXPECT_TRUE(Ink(arc, 10, 10)); // the small ellipse's bottom edge

    // Joins every second corner of a pentagon. The outline runs twice round the middle and once
    // round each tip, so the default mode leaves the middle open while WINDING fills it. The tip
    // at (20, 5) is filled even in the default mode.
    const Point star[] = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
    const QImage alternate = Paint(41, 41, [&](DeviceContext& dc) {
        dc.SelectPen(Pen::Null());
        dc.SelectBrush(Brush::Solid(kBlue));
        dc.Polygon(star, 5);
    });
    const QImage winding = Paint(41, 41, [&](DeviceContext& dc) {
        dc.SetPolyFillMode(WINDING);
        dc.SelectPen(Pen::Null());
        dc.SelectBrush(Brush::Solid(kBlue));
        dc.Polygon(star, 5);
    });
    EXPECT_EQ(At(alternate, 20, 20), kWhite);
    EXPECT_EQ(At(winding, 20, 20), kBlue);
    EXPECT_EQ(At(alternate, 20, 5), kBlue);
}

TEST(PainterDC, StretchedImagesAndRefusedSources)
{
    QImage source(2, 2, QImage::Format_RGB32);
    source.fill(Qt::red);
    source.setPixelColor(1, 1, Qt::blue);
    // Starts as true so that the check below passes only if the call really returned false.
    bool outside = true;
    const QImage image = Paint(20, 20, [&](DeviceContext& dc) {
        EXPECT_TRUE(dc.StretchImage({0, 0, 20, 20}, source, {0, 0, 2, 2}));
        // This source rectangle reaches past the 2 by 2 picture, so the call is refused as a whole
        // rather than cut to fit. The pixels checked below still come from the first call.
        outside = dc.StretchImage({0, 0, 20, 20}, source, {1, 1, 5, 5});
        EXPECT_FALSE(dc.StretchImage({0, 0, 20, 20}, QImage(), {0, 0, 1, 1}));
    });
    EXPECT_FALSE(outside);
    // Each source pixel covers 10 by 10 here, so (4, 4) is in the red top left quarter and (15,
    // 15) in the blue bottom right one. Both are away from the seams.
    EXPECT_EQ(At(image, 4, 4), kRed);
    EXPECT_EQ(At(image, 15, 15), kBlue);
}

TEST(PainterDC, BorrowedPainterKeepsItsState)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The translation and the green pen are the caller's state. The context must ignore the first
    // while drawing, and both must be in place again once it is gone.
    painter.translate(3, 3);
    painter.setPen(Qt::green);
    {
        PainterDC dc(painter);
        dc.SelectPen(Pen::Create(PS_SOLID, 0, kRed));
        dc.MoveTo(0, 0);
        dc.LineTo(0, 5);
    }
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_EQ(painter.transform().dx(), 3);
    painter.end();
    // With the translation applied the line would have been at x = 3.
    EXPECT_EQ(At(image, 0, 2), kRed); // drawn in device pixels, not through the caller's transform
}

TEST(PainterDC, RectanglesFilledInOneGoMatchThemFilledOneByOne)
{
    // Dots and bars of every size, a hatched brush with its origin, clipped and mapped as the plan is.
    const std::vector<Rect> rects = {{-10, -5, -9, -6}, {0, 0, 1, 1}, {3, 7, 9, 8}, {-20, 12, -2, 30}, {15, -30, 40, -1}};
    // Shared by both ways of drawing so that mapping, brush origin and clip are identical. For
    // example, the bar (3, 7, 9, 8) lands at device x 33 to 39 and y 22 to 23, inside the clip.
    const auto setUp = [](DeviceContext& dc) {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetViewportOrg(30, 30);
        dc.SetViewportExt(1, -1);
        dc.SetWindowExt(1, 1);
        // Shifts the start of the hatch pattern, so filling together has to keep the same phase as
        // filling one by one.
        dc.SetBrushOrg(3, 1);
        dc.IntersectClipRect(2, 2, 50, 50);
    };
    for (const Brush& brush : {Brush::Solid(kRed), Brush::Hatched(HS_DIAGCROSS, kBlue)}) {
        const QImage one = Paint(60, 60, [&](DeviceContext& dc) {
            setUp(dc);
            for (const Rect& rect : rects)
                dc.FillRect(rect, brush);
        });
        QImage together(60, 60, QImage::Format_RGB32);
        together.fill(Qt::white);
        {
            PainterDC dc(&together);
            setUp(dc);
            dc.FillRects(rects, brush);
        }
        EXPECT_EQ(one, together);
        // Two blank pictures would be equal as well, so something must have been drawn.
        EXPECT_TRUE(InkBounds(one).isValid());
    }
}

// Draws with the context and with Qt itself (a thin solid pen made as the context makes it), as
// they are and through the plan's y-up mapping, with and without a clip, and expects the same pixels.
void ExpectSameAsQt(const std::function<void(DeviceContext&)>& ours,
                    const std::function<void(QPainter&, const std::function<QPointF(int, int)>&)>& qts)
{
    // Runs all four combinations of mapping and clip. Direct pixel setting has to work out
    // offsets, direction and cut-off edges by itself, and each of these can go wrong separately.
    for (const bool map : {false, true}) {
        for (const bool clip : {false, true}) {
            const QImage byContext = Paint(48, 48, [&](DeviceContext& dc) {
                if (map) {
                    dc.SetMapMode(MM_ANISOTROPIC);
                    dc.SetViewportOrg(4, 44);
                    dc.SetViewportExt(1, -1);
                    dc.SetWindowExt(1, 1);
                }
                if (clip)
                    dc.IntersectClipRect(6, 4, 28, 36);
                ours(dc);
            });
            QImage byQt(48, 48, QImage::Format_RGB32);
            byQt.fill(Qt::white);
            {
                QPainter painter(&byQt);
                QPen pen{QColor(255, 0, 0)};
                // Cosmetic keeps the pen one pixel wide under any transform. Cap and join matter
                // too, as they decide the pixels at line ends and corners.
                pen.setCosmetic(true);
                pen.setCapStyle(Qt::FlatCap);
                pen.setJoinStyle(Qt::RoundJoin);
                painter.setPen(pen);
                // The same clip in device pixels. Mapped, x 6 to 28 becomes 10 to 32, and y 4 to
                // 36 is turned round to 8 to 40, so the top is 44 - 36 and the size stays 22 by
                // 32.
                if (clip)
                    painter.setClipRect(map ? QRect(10, 44 - 36, 22, 32) : QRect(6, 4, 22, 32));
                // Qt's side gets device points worked out by hand with the same origin (4, 44), so
                // the painter itself needs no transform that could affect its pixels.
                qts(painter, [&](int x, int y) { return map ? QPointF(4 + x, 44 - y) : QPointF(x, y); });
            }
            EXPECT_EQ(byContext, byQt) << "mapped " << map << ", clipped " << clip;
            // Guards against a match of two empty pictures, for instance if the clip cut
            // everything away.
            EXPECT_TRUE(InkBounds(byContext).isValid());
        }
    }
}

TEST(PainterDC, ThinLinesAlongAnAxisSetTheSamePixelsAsQtsOwnLines)
{
    // Each way along both axes, a pixel long, past the picture's edges; a slanted line beside them,
    // which Qt draws itself.
    const std::vector<Rect> lines = {{5, 5, 30, 5},   {30, 8, 5, 8},     {7, 2, 7, 40},     {9, 40, 9, 2},
                                     {12, 12, 13, 12}, {14, 12, 14, 13}, {-20, 20, 90, 20}, {20, -20, 20, 90},
                                     {3, 3, 25, 17}};
    ExpectSameAsQt(
        [&](DeviceContext& dc) {
            dc.SelectPen(Pen::Create(PS_SOLID, 0, kRed));
            // The Rect is only a pair of points here: left and top are the start, right and bottom
            // the end. The order matters, since the end pixel is left out and a line drawn
            // backwards omits the other one.
            for (const Rect& l : lines) {
                dc.MoveTo(l.left, l.top);
                dc.LineTo(l.right, l.bottom);
            }
        },
        [&](QPainter& painter, const auto& at) {
            for (const Rect& l : lines)
                painter.drawLine(at(l.left, l.top), at(l.right, l.bottom));
        });
}

TEST(PainterDC, RectanglesAlongTheAxesSetTheSamePixelsAsQtsOwnPolygons)
{
    // Corners each way round, closed or not, one and two pixels across, past the picture's edges,
    // filled or hollow; a turned square beside them, which Qt draws itself.
    const std::vector<std::vector<Point>> polygons = {
        {{5, 5}, {20, 5}, {20, 12}, {5, 12}},
        {{22, 30}, {22, 14}, {40, 14}, {40, 30}, {22, 30}},
        {{10, 20}, {11, 20}, {11, 21}, {10, 21}},
        {{13, 20}, {13, 22}, {15, 22}, {15, 20}},
        {{-10, 40}, {60, 40}, {60, 44}, {-10, 44}},
        {{8, -6}, {8, 3}, {17, 3}, {17, -6}},
        {{26, 45}, {34, 45}, {34, 52}, {26, 52}},
        {{2, 33}, {9, 33}, {9, 38}, {2, 38}},
        {{30, 2}, {36, 8}, {30, 14}, {24, 8}}};
    // The hollow brush leaves only the outline, so a wrong edge pixel cannot hide next to the
    // filling.
    for (const Brush& brush : {Brush::Solid(kBlue), Brush::Null()}) {
        ExpectSameAsQt(
            [&](DeviceContext& dc) {
                dc.SelectPen(Pen::Create(PS_SOLID, 0, kRed));
                dc.SelectBrush(brush);
                for (const std::vector<Point>& polygon : polygons)
                    dc.Polygon(polygon.data(), int(polygon.size()));
            },
            [&](QPainter& painter, const auto& at) {
                // Selects Qt's equivalent of the brush under test; these two styles are the only
                // ones in the loop.
                painter.setBrush(brush.style == BS_SOLID ? QBrush(QColor(0, 0, 255)) : QBrush(Qt::NoBrush));
                for (const std::vector<Point>& polygon : polygons) {
                    QPolygonF device;
                    for (const Point& p : polygon)
                        device.append(at(p.x, p.y));
                    // Odd-even corresponds to the context's default fill mode, which this test
                    // does not change. drawPolygon closes the outline itself, so polygons with and
                    // without a repeated first point both work.
                    painter.drawPolygon(device, Qt::OddEvenFill);
                }
            });
    }
}
