#include "platform/gdi/BandedPaint.h"

#include "platform/gdi/PainterDC.h"
#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <thread>

using namespace platform::gdi;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 400;

// A plan-like mapping (y up, a few units per pixel) and a bit of everything across the bands:
// slanted and dashed thin lines, wide pens with caps and joins, hatched and opaque fills,
// curves, texts, a picture, a clip region and inverting lines.
void Scene(DeviceContext& dc)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(3, -3);
    dc.SetViewportExt(1, 1);
    dc.SetViewportOrg(kWidth / 2, kHeight / 2);
    for (int i = 0; i < 40; ++i) {
        dc.SelectPen(Pen::Create(i % 3 == 0 ? PS_DASH : PS_SOLID, 0, RGB(i * 6, 0, 255 - i * 6)));
        dc.MoveTo(-470 + i * 7, -600);
        dc.LineTo(470 - i * 11, 600);
    }
    dc.SelectPen(Pen::CreateExt(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 18, RGB(0, 128, 0)));
    const Point zigzag[] = {{-400, -20}, {-300, 10}, {-200, -20}, {-100, 10}, {0, -20}, {100, 10}, {200, -20}};
    dc.Polyline(zigzag, 7);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 200));
    dc.SelectBrush(Brush::Hatched(HS_DIAGCROSS, RGB(200, 0, 0)));
    dc.SelectPen(Pen::Create(PS_SOLID, 0, RGB(0, 0, 0)));
    const Point star[] = {{0, 500}, {120, 100}, {-150, 350}, {150, 350}, {-120, 100}};
    dc.SetPolyFillMode(WINDING);
    dc.Polygon(star, 5);
    dc.SelectBrush(Brush::Solid(RGB(0, 200, 200)));
    dc.Ellipse(-450, -200, -150, -450);
    dc.Arc(100, -150, 450, -500, 450, -300, 100, -300);
    dc.Pie(150, 550, 400, 300, 400, 425, 150, 425);
    dc.Rectangle(-300, 280, -100, 150);
    dc.FillRect({-40, -520, 40, -580}, Brush::Solid(RGB(90, 90, 90)));
    dc.FillRects({{-400, 590, -396, 586}, {-300, -100, -296, -104}, {-450, -560, -446, -564}}, Brush::Solid(RGB(255, 0, 0)));
    Font font;
    font.faceName = "IPAGothic";
    font.height = 40;
    font.escapement = 450;
    dc.SelectFont(font);
    dc.SetTextColor(RGB(0, 0, 160));
    dc.TextOut(-200, 60, QStringLiteral("会議室 Meeting"));
    // Texts across the edges of bands: turned upright, hanging from their right bottom corner, slanted.
    font.height = 90;
    font.escapement = 900;
    dc.SelectFont(font);
    dc.TextOut(330, -150, QStringLiteral("縦書きの見出し"));
    font.height = 24;
    font.escapement = 0;
    font.italic = true;
    dc.SelectFont(font);
    dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    dc.TextOut(460, -146, QStringLiteral("Italic Wall"));
    dc.SetTextAlign(TA_TOP | TA_LEFT);
    QImage picture(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picture.setPixel(x, y, qRgb(x * 32, y * 32, 128));
    dc.StretchImage({200, -350, 420, -560}, picture, {0, 0, 8, 8});
    dc.SaveDC();
    const Region clip = Region::FromRect({20, 150, 300, 260});
    dc.SelectClipRgn(&clip);
    dc.SelectPen(Pen::Create(PS_SOLID, 0, RGB(255, 0, 255)));
    dc.SelectBrush(Brush::Solid(RGB(255, 200, 0)));
    dc.Ellipse(-400, 400, 400, -400);
    dc.RestoreDC(-1);
    dc.SetROP2(R2_NOTXORPEN);
    dc.SelectPen(Pen::Create(PS_SOLID, 0, RGB(0, 0, 0)));
    dc.MoveTo(-480, 0);
    dc.LineTo(480, 40);
    dc.MoveTo(-480, 40);
    dc.LineTo(480, 0);
    dc.SetROP2(R2_COPYPEN);
    dc.SelectPen(Pen::Create(PS_SOLID, 0, RGB(12, 34, 56)));
}

QImage Painted(const std::function<void(PainterDC&)>& paint)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    PainterDC dc(&image);
    paint(dc);
    return image;
}

} // namespace

TEST(BandedPaint, PaintsTheSamePixelsAsPaintingInOneGo)
{
    const QImage direct = Painted([](PainterDC& dc) { Scene(dc); });
    const QImage banded = Painted([](PainterDC& dc) {
        PaintInBands(dc, Scene);
        // The context goes on in the state the painting left it in.
        EXPECT_EQ(dc.State().pen.color, RGB(12, 34, 56));
        EXPECT_EQ(dc.State().mapping.viewportOrg, (Point{kWidth / 2, kHeight / 2}));
        dc.LineTo(0, 0);
    });
    const QImage directThenLine = Painted([](PainterDC& dc) {
        Scene(dc);
        dc.LineTo(0, 0);
    });
    ASSERT_NE(direct, directThenLine) << "the line after the scene draws something";
    EXPECT_EQ(banded, directThenLine);
}

TEST(BandedPaint, OtherContextsAreDrawnOnStraight)
{
    RecordingDC recorded;
    PaintInBands(recorded, Scene);
    RecordingDC direct;
    Scene(direct);
    ASSERT_EQ(recorded.Calls().size(), direct.Calls().size());
    EXPECT_EQ(recorded.CallsOf(Op::FillRect).size(), 4u) << "the rectangles filled in one go are recorded each";

    // A painter context on a widget or a printer has no image of its own to share out.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterDC through(painter);
    DeviceContext* seen = nullptr;
    PaintInBands(through, [&](DeviceContext& dc) { seen = &dc; });
    EXPECT_EQ(seen, &through);
}

// The painting threads are kept between paints and serve one paint at a time: a paint again, a
// paint within a paint and paints on two threads at once each give the picture of one go.
TEST(BandedPaint, PaintsAgainWithinAPaintAndOnTwoThreadsAlike)
{
    const QImage direct = Painted([](PainterDC& dc) { Scene(dc); });
    const auto banded = [] { return Painted([](PainterDC& dc) { PaintInBands(dc, Scene); }); };
    for (int again = 0; again < 3; ++again)
        EXPECT_EQ(banded(), direct) << "paint " << again;

    QImage inner;
    const QImage outer = Painted([&](PainterDC& dc) {
        PaintInBands(dc, [&](DeviceContext& into) {
            inner = banded();
            Scene(into);
        });
    });
    EXPECT_EQ(inner, direct);
    EXPECT_EQ(outer, direct);

    QImage other;
    std::thread second([&] {
        for (int i = 0; i < 4; ++i)
            other = banded();
    });
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(banded(), direct);
    second.join();
    EXPECT_EQ(other, direct);
}
