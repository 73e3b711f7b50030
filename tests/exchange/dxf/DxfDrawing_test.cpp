// A small drawing drawn onto an image through the program's canvas: every kind
// of entity shows where it stands and nowhere else, insertions under their
// scale and rotation, colours and wide dashed pens as the entities ask.
#include "exchange/dxf/DxfPainterCanvas.h"

#include "core/dxf/DxfEntities.h"
#include "platform/gdi/PainterDC.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr int kSize = 200;

// Drawing units to image pixels: one to one, y up.
const skMatrix2D kUpright(1.0, 0.0, 0.0, -1.0, 0.0, kSize);

QImage Draw(const CDxfFile& file, const skMatrix2D& placement = kUpright)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        platform::gdi::PainterDC dc(&image);
        DxfPainterCanvas canvas(dc);
        file.Draw(canvas, placement);
    }
    return image;
}

// Whether some pixel within one of the drawing point (x, y) is not white.
bool InkNear(const QImage& image, double x, double y)
{
    const int px = int(x), py = int(kSize - y);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p(px + dx, py + dy);
            if (image.rect().contains(p) && image.pixel(p) != qRgb(255, 255, 255))
                return true;
        }
    }
    return false;
}

CDxfFile& SmallDrawing()
{
    static CDxfFile file;
    static const bool read = file.ReadDxfFile(QStringLiteral(TESSARO_TEST_DATA "/dxf/small-drawing.dxf"));
    EXPECT_TRUE(read) << file.GetError().toStdString();
    return file;
}

} // namespace

TEST(DxfDrawing, EveryEntityShowsWhereItStandsAndNowhereElse)
{
    const QImage image = Draw(SmallDrawing());
    struct Case
    {
        const char* what;
        double x, y;
        bool ink;
    };
    const Case cases[] = {
        {"line", 50, 10, true},
        {"beyond the line's end", 95, 10, false},
        {"circle's right side", 60, 50, true},
        {"circle's centre", 50, 50, false},
        {"arc's top", 150, 60, true},
        {"below the arc (the other half)", 150, 40, false},
        {"polyline's first side", 150, 90, true},
        {"polyline's closing side", 150, 120, true},
        {"inside the polyline", 175, 110, false},
        {"insertion, turned upright and three times as long", 100, 45, true},
        {"where the insertion would lie unturned", 125, 20, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InkNear(image, c.x, c.y), c.ink) << c.what;

    int textInk = 0;
    for (int y = kSize - 140; y < kSize - 120; ++y) {
        for (int x = 20; x < 60; ++x)
            textInk += image.pixel(x, y) != qRgb(255, 255, 255);
    }
    EXPECT_GT(textInk, 20) << "the text AB above its insertion point";
}

TEST(DxfDrawing, ColoursAndFileMatrixApply)
{
    CDxfFile& file = SmallDrawing();
    const QImage image = Draw(file);
    EXPECT_EQ(image.pixel(50, kSize - 10), qRgb(255, 0, 0)) << "colour 1 draws red";

    // The file's matrix comes before the placement: halved, the circle's right side moves to (30, 25)
    // and nothing is left as far out as the arc's top.
    skMatrix2D half;
    half.ScaleUniform(0.5);
    file.SetMatrix(half);
    const QImage small = Draw(file);
    file.SetMatrix(skMatrix2D());
    EXPECT_TRUE(InkNear(small, 30, 25));
    EXPECT_FALSE(InkNear(small, 150, 60));
}

TEST(DxfDrawing, WidePatternedPenDashesAlongTheLine)
{
    CDxfFile file;
    ASSERT_TRUE(file.ReadDxf(QByteArray("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n  6\nDASHED\n 48\n3\n"
                                        " 10\n10\n 20\n100\n 11\n190\n 21\n100\n  0\nENDSEC\n  0\nEOF\n")));
    const QImage image = Draw(file);
    // Dashes of 6 on and 6 off: along the row the ink starts and stops many times.
    int changes = 0;
    for (int x = 11; x < 189; ++x)
        changes += (image.pixel(x, kSize - 100) == qRgb(255, 255, 255)) != (image.pixel(x - 1, kSize - 100) == qRgb(255, 255, 255));
    EXPECT_GE(changes, 20);
    EXPECT_TRUE(InkNear(image, 12, 101)) << "three pixels wide";
}

TEST(DxfDrawing, InsertionsThatReachTheirOwnBlockEnd)
{
    // A inserts B and B inserts A: the drawing stops at a depth instead of recursing for ever.
    CDxfFile file;
    ASSERT_TRUE(file.ReadDxf(QByteArray(
        "  0\nSECTION\n  2\nBLOCKS\n"
        "  0\nBLOCK\n  2\nA\n 10\n0\n 20\n0\n  0\nINSERT\n  2\nB\n 10\n0\n 20\n0\n  0\nLINE\n 10\n0\n 20\n0\n 11\n5\n 21\n5\n  0\nENDBLK\n"
        "  0\nBLOCK\n  2\nB\n 10\n0\n 20\n0\n  0\nINSERT\n  2\nA\n 10\n0\n 20\n0\n  0\nENDBLK\n"
        "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  2\nA\n 10\n100\n 20\n100\n  0\nENDSEC\n  0\nEOF\n")));
    const QImage image = Draw(file);
    EXPECT_TRUE(InkNear(image, 103, 103));
}
