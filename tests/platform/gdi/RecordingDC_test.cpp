/*
 * Drives a recording device context with drawing calls, then reads back the records it kept. A
 * record holds the operation, its arguments and the state at that moment, so a later change of
 * pen, font or clip must not show in it. Settings such as SelectPen add no record of their own and
 * appear only through the state of the calls that follow. Order therefore matters: settings first,
 * then the drawing, then the checks.
 */
#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

using namespace platform::gdi;

TEST(RecordingDC, RecordsEachCallWithItsArgumentsAndState)
{
    RecordingDC dc;
    const Pen dashed = Pen::CreateExt(PS_GEOMETRIC | PS_USERSTYLE | PS_JOIN_MITER | PS_ENDCAP_SQUARE, 4,
                                      RGB(255, 0, 0), {22, 10});
    // Selecting returns the pen selected before; a fresh context starts with the black one.
    EXPECT_EQ(dc.SelectPen(dashed), Pen::Black());
    dc.SelectBrush(Brush::Hatched(HS_CROSS, RGB(0, 0, 255)));
    dc.SetROP2(R2_NOTXORPEN);
    dc.MoveTo(1, 2);
    dc.LineTo(8, 2);
    dc.LineTo(8, 6);
    const Point triangle[] = {{0, 0}, {5, 0}, {0, 5}};
    dc.Polygon(triangle, 3);

    // The four records are the MoveTo, the two LineTo and the Polygon; the three settings add
    // none.
    ASSERT_EQ(dc.Calls().size(), 4u);
    const std::vector<RecordedCall> lines = dc.CallsOf(Op::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    // A line record holds both ends. The start is the current position, (1, 2) after the MoveTo,
    // and each LineTo moves it on to its own end.
    EXPECT_EQ(lines[0].points, (std::vector<Point>{{1, 2}, {8, 2}}));
    EXPECT_EQ(lines[1].points, (std::vector<Point>{{8, 2}, {8, 6}}));
    EXPECT_EQ(lines[1].state.pen, dashed);
    EXPECT_EQ(lines[1].state.rop2, R2_NOTXORPEN);
    const RecordedCall& polygon = dc.Calls().back();
    EXPECT_EQ(polygon.op, Op::Polygon);
    EXPECT_EQ(polygon.points.size(), 3u);
    EXPECT_EQ(polygon.state.brush, Brush::Hatched(HS_CROSS, RGB(0, 0, 255)));
    // Polygon leaves the current position alone, so it is still the end of the last line.
    EXPECT_EQ(dc.GetCurrentPosition(), (Point{8, 6}));

    // Calls that cannot draw are refused and leave no record.
    EXPECT_FALSE(dc.Polyline(triangle, 1));
    EXPECT_FALSE(dc.Polygon(nullptr, 3));
    EXPECT_EQ(dc.Calls().size(), 4u);
}

TEST(RecordingDC, TextCallsCarryFontColourAlignmentAndMapping)
{
    RecordingDC dc;
    Font font;
    font.faceName = "IPAGothic";
    font.height = 300;
    font.escapement = font.orientation = -450;
    font.weight = FW_BOLD;
    font.charSet = SHIFTJIS_CHARSET;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(50, 40);
    dc.SetViewportExt(1, -1);
    dc.SetWindowExt(1, 1);
    const Font old = dc.SelectFont(font);
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(10, -20, QStringLiteral("会議室"));
    // The live state goes back to the default font, while the record must keep the font of height
    // 300.
    dc.SelectFont(old);

    const std::vector<RecordedCall> texts = dc.CallsOf(Op::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    const RecordedCall& text = texts[0];
    EXPECT_EQ(text.text, QStringLiteral("会議室"));
    EXPECT_EQ(text.points.front(), (Point{10, -20}));
    EXPECT_EQ(text.state.font, font);
    EXPECT_EQ(text.state.textColor, RGB(1, 2, 3));
    EXPECT_EQ(text.state.textAlign, TA_CENTER | TA_BOTTOM);
    EXPECT_EQ(text.state.bkMode, TRANSPARENT);
    EXPECT_EQ(text.state.mapping.viewportExt, (Size{1, -1}));
    // With extents 1:1 across and -1:1 down, x is 50 + 10 = 60 and y is 40 - (-20) = 60.
    EXPECT_EQ(dc.LPtoDP(text.points.front()), (Point{60, 60}));
    EXPECT_EQ(dc.State().font, Font());

    // Measuring uses real fonts: three full-width characters at a cell of 72.
    dc.SelectFont(font);
    Font measuring = font;
    measuring.height = 72;
    measuring.escapement = measuring.orientation = 0;
    dc.SelectFont(measuring);
    const Size extent = dc.GetTextExtent(QStringLiteral("会議室"));
    EXPECT_EQ(extent.cy, 72);
    EXPECT_GT(extent.cx, 3 * 50);
    EXPECT_EQ(MeasureText(measuring, QStringLiteral("会議室")), extent); // no context needed
}

TEST(RecordingDC, ShapesFillRectClipAndSavedStates)
{
    RecordingDC dc;
    dc.SaveDC();
    dc.IntersectClipRect(0, 0, 100, 50);
    dc.SelectPen(Pen::Null());
    dc.FillRect({1, 2, 3, 4}, Brush::Solid(RGB(9, 9, 9)));
    dc.Pie(0, 0, 10, 10, 10, 5, 5, 0);
    // Minus one returns to the latest SaveDC and undoes the clip and the null pen together, so the
    // Ellipse is recorded with neither.
    dc.RestoreDC(-1);
    dc.Ellipse(-5, -5, 5, 5);

    const std::vector<RecordedCall>& calls = dc.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, Op::FillRect);
    EXPECT_EQ(calls[0].rect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(calls[0].fillBrush, Brush::Solid(RGB(9, 9, 9)));
    EXPECT_TRUE(calls[0].state.clipped);
    EXPECT_EQ(calls[0].state.clip.Bounds(), (Rect{0, 0, 100, 50}));
    EXPECT_EQ(calls[1].op, Op::Pie);
    EXPECT_EQ(calls[1].points, (std::vector<Point>{{10, 5}, {5, 0}}));
    EXPECT_EQ(calls[1].state.pen, Pen::Null());
    EXPECT_EQ(calls[2].op, Op::Ellipse);
    EXPECT_FALSE(calls[2].state.clipped);
    EXPECT_EQ(calls[2].state.pen, Pen::Black());

    dc.Clear();
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(RecordingDC, RefusedSettingsChangeNothing)
{
    RecordingDC dc;
    EXPECT_EQ(dc.SetBkMode(7), 0);
    EXPECT_EQ(dc.SetPolyFillMode(0), 0);
    EXPECT_EQ(dc.SetMapMode(3), 0);
    EXPECT_FALSE(dc.SetViewportExt(2, 2)); // extents need MM_ANISOTROPIC
    dc.SetMapMode(MM_ANISOTROPIC);
    // A zero extent is refused even in MM_ANISOTROPIC, and the old pair (1, 1) stays whole.
    EXPECT_FALSE(dc.SetWindowExt(0, 5));
    EXPECT_EQ(dc.SelectClipRgn(nullptr, RGN_AND), RGN_ERROR);
    EXPECT_FALSE(dc.RestoreDC(1));
    EXPECT_EQ(dc.State().bkMode, OPAQUE);
    EXPECT_EQ(dc.State().mapping.windowExt, (Size{1, 1}));
    EXPECT_EQ(dc.DPtoLP(Point{7, -3}), (Point{7, -3}));
}
