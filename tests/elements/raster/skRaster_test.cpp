// The underlay: taking pictures of every form (bit fields converted, rows top
// first, resolution), the plan mapping, placement and scaling by a measured
// length, the resamplings (turn, shear, rescale, at 16 and 32 bits too),
// flips, tints, drawing the visible part, and the file loader's messages.
#include "RasterFixture.h"

#include "core/util/ColorConvert.h"
#include "platform/gdi/PainterDC.h"
#include "platform/image/CxImage.h"

#include <QDir>
#include <algorithm>
#include <set>
#include <QFile>
#include <QTemporaryDir>

using namespace rastertest;
using platform::gdi::Op;

namespace {

// A 4 x 2 picture of 24 bits: eight distinct colours, exactly one plan unit a pixel.
Dib eightColours()
{
    return picture(4, 2, 24,
                   {row({1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0}), row({5, 0, 0, 6, 0, 0, 7, 0, 0, 8, 0, 0})},
                   100000);
}

// The blue byte of a 24-bit pixel: which of the eight colours it is.
int colourAt(const skRaster& r, int x, int y)
{
    return std::uint8_t(r.m_bits[qsizetype(y * r.Stride(r.m_rect.Width()) + 3 * x)]);
}

} // namespace

TEST_F(RasterTest, PicturesTakenKeepRowsTopFirstAndTheirResolution)
{
    skRaster raster;
    // 1000 x 500 without resolution: about 8.47 plan units a pixel.
    Dib big = picture(1000, 500, 1, std::vector<QByteArray>(500, QByteArray(128, '\0')));
    big.table = {0, 0xFFFFFF};
    ASSERT_TRUE(raster.SetFromPackedDib(big.Bytes()));
    EXPECT_EQ(raster.m_resolutionUnit, 2);
    EXPECT_EQ(raster.m_resolutionX, 3.0);
    EXPECT_NEAR(raster.m_pixelsPerMetreX, 118.1102, 1e-4);
    const skRect bounds = raster.GetBounds();
    EXPECT_NEAR(bounds.x1, 0, 1e-9);
    EXPECT_NEAR(bounds.y1, 0, 1e-9);
    EXPECT_NEAR(bounds.x2, 8466.67, 0.01);
    EXPECT_NEAR(bounds.y2, 4233.33, 0.01);
    EXPECT_EQ(raster.m_colorCount, 2u);
    EXPECT_EQ(raster.m_palette[1], (platform::image::PALETTEENTRY{255, 255, 255, 0}));

    // 300 dots per inch; the top row comes first.
    ASSERT_TRUE(raster.SetFromPackedDib(picture(2, 2, 24, {row({1, 1, 1, 2, 2, 2}), row({3, 3, 3, 4, 4, 4})}, 11811).Bytes()));
    EXPECT_EQ(raster.m_resolutionUnit, 1000);
    EXPECT_DOUBLE_EQ(raster.m_pixelsPerMetreX, 118.11);
    EXPECT_EQ(Rows(raster, 0), row({1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(raster.m_sourceBits, raster.m_bits);
    EXPECT_EQ(raster.m_rect, (RasterRect{0, 0, 2, 2}));
    platform::image::BITMAPINFOHEADER header;
    ASSERT_TRUE(header.Read(raster.m_displayHeader));
    EXPECT_EQ(header.biXPelsPerMeter, 118); // the resolution as the display header keeps it
    EXPECT_EQ(header.biClrUsed, 0u);

    // A 12-byte header: resolution unit 2, resolution 3; 8 bits with a short table.
    Dib core = picture(2, 1, 8, {row({0, 1})});
    core.headerSize = 12;
    core.table = std::vector<std::uint32_t>(256, 0x102030);
    ASSERT_TRUE(raster.SetFromPackedDib(core.Bytes()));
    EXPECT_EQ(raster.m_resolutionUnit, 2);
    EXPECT_EQ(raster.m_resolutionY, 3.0);
    Dib shortTable = picture(2, 1, 4, {row({0x10})});
    shortTable.clrUsed = 2;
    shortTable.table = {0xFF0000, 0x00FF00};
    ASSERT_TRUE(raster.SetFromPackedDib(shortTable.Bytes()));
    EXPECT_EQ(raster.m_colorCount, 16u);
    EXPECT_EQ(raster.m_palette[1], (platform::image::PALETTEENTRY{0, 255, 0, 0}));
    EXPECT_EQ(raster.m_palette[2], (platform::image::PALETTEENTRY{}));

    // 16-bit pixels of other bit fields become 5-5-5 words.
    Dib rgb565 = picture(1, 1, 16, {row({0x1F, 0xF8})}); // red in 5-6-5
    rgb565.compression = platform::image::BI_BITFIELDS;
    rgb565.masks = {0xF800, 0x07E0, 0x001F};
    ASSERT_TRUE(raster.SetFromPackedDib(rgb565.Bytes()));
    EXPECT_EQ(raster.GetPixel(reinterpret_cast<const std::uint8_t*>(raster.m_bits.constData()), 0), 0x7C00u | 0x1Fu);
}

TEST_F(RasterTest, PicturesItDoesNotTakeLeaveTheUnderlayAsItWas)
{
    skRaster raster;
    ASSERT_TRUE(raster.SetFromPackedDib(eightColours().Bytes()));
    const QByteArray before = raster.m_bits;
    Dib topDown = eightColours();
    topDown.height = -2;
    Dib rle = picture(2, 1, 8, {QByteArray("\x02\x01\x00\x01", 4)});
    rle.compression = platform::image::BI_RLE8;
    for (const QByteArray& dib : {topDown.Bytes(), rle.Bytes(), eightColours().Bytes().left(50), QByteArray()}) {
        EXPECT_FALSE(raster.SetFromPackedDib(dib));
        EXPECT_EQ(raster.m_bits, before);
    }
    raster.Clear();
    EXPECT_FALSE(raster.HasPicture());
    EXPECT_EQ(raster.m_bitCount, 0);
    EXPECT_FALSE(raster.Rotate(nullptr, 90));
    EXPECT_FALSE(raster.Draw({0, 100, 100, 0}, ViewTransform{}, *std::make_unique<platform::gdi::RecordingDC>()));
}

TEST_F(RasterTest, PlacementAndScalingByAMeasuredLength)
{
    skRaster raster;
    Dib d = picture(100, 50, 8, std::vector<QByteArray>(50, QByteArray(100, '\1')));
    d.clrUsed = 2;
    d.table = {0, 0xFFFFFF};
    ASSERT_TRUE(raster.SetFromPackedDib(d.Bytes()));
    EXPECT_TRUE(raster.SetPlacement(10, 20, 0));
    EXPECT_EQ(raster.m_scale, skRaster::kMinScale);
    raster.SetPlacement(10, 20, 1);

    // The point on pixel (30, 20) stays on it while the scale doubles.
    skPoint p(raster.PixelToPlanX(30), raster.PixelToPlanY(20, 50));
    raster.ScaleBy(1000, 2000, &p);
    EXPECT_DOUBLE_EQ(raster.m_scale, 2.0);
    EXPECT_NEAR(raster.PlanToPixelX(p.x), 30, 1e-9);
    EXPECT_NEAR(raster.PlanToPixelY(p.y, 50), 20, 1e-9);
    raster.ScaleBy(0.00005, 1, &p); // too short a measure: nothing
    EXPECT_DOUBLE_EQ(raster.m_scale, 2.0);
    raster.ScaleBy(1000, 0, nullptr); // no length: the scale stays usable
    EXPECT_EQ(raster.m_scale, skRaster::kMinScale);
}

TEST_F(RasterTest, TurningAQuarterSwapsTheSidesAndCarriesAPoint)
{
    skRaster raster;
    ASSERT_TRUE(raster.SetFromPackedDib(eightColours().Bytes()));
    raster.SetPlacement(0, 0, 1);
    // The centre of pixel (3, 0) (colour 4).
    skPoint p(3.5, 1.5);
    ASSERT_TRUE(raster.Rotate(&p, 90));
    EXPECT_EQ(raster.m_rect, (RasterRect{0, 0, 2, 4}));
    EXPECT_EQ(raster.m_sourceRect, (RasterRect{0, 0, 4, 2}));
    const skRect bounds = raster.GetBounds();
    EXPECT_NEAR(bounds.x1, 0, 1e-9); // the lower-left corner stays on the origin
    EXPECT_NEAR(bounds.y1, 0, 1e-9);
    // The right column is now the top row, the left column the bottom one.
    EXPECT_EQ(colourAt(raster, 0, 0), 4);
    EXPECT_EQ(colourAt(raster, 1, 0), 8);
    EXPECT_EQ(colourAt(raster, 0, 3), 1);
    // The point still lies on colour 4.
    EXPECT_EQ(colourAt(raster, int(raster.PlanToPixelX(p.x)), int(raster.PlanToPixelY(p.y, 4))), 4);

    // Four quarter turns give the picture back: no pixel is lost at an edge.
    skRaster original;
    ASSERT_TRUE(original.SetFromPackedDib(eightColours().Bytes()));
    for (int turn = 0; turn < 3; ++turn)
        ASSERT_TRUE(raster.Rotate(nullptr, 90));
    EXPECT_EQ(raster.m_rect, original.m_rect);
    EXPECT_EQ(raster.m_bits, original.m_bits);
}

TEST_F(RasterTest, ShearAndRescaleResamplePixelsOfEveryDepth)
{
    skRaster raster;
    ASSERT_TRUE(raster.SetFromPackedDib(eightColours().Bytes()));
    raster.SetPlacement(0, 0, 1);
    ASSERT_TRUE(raster.ScaleImage(2, 1));
    EXPECT_EQ(raster.m_rect.Width(), 8);
    EXPECT_EQ(raster.m_rect.Height(), 2);
    EXPECT_EQ(colourAt(raster, 0, 0), 1);
    EXPECT_EQ(colourAt(raster, 1, 0), 1);
    EXPECT_EQ(colourAt(raster, 7, 1), 8);
    EXPECT_FALSE(raster.ScaleImage(0, 1));

    // A shear widens the picture; new pixels outside the source are white.
    ASSERT_TRUE(raster.SetFromPackedDib(eightColours().Bytes()));
    raster.SetPlacement(0, 0, 1);
    ASSERT_TRUE(raster.Shear(45));
    EXPECT_GE(raster.m_rect.Width(), 5); // 6 but for the tangent's last bit
    EXPECT_EQ(raster.GetBackgroundValue(), 0xFFFFFFu);
    // A shear that would need a picture beyond any size is refused; the picture stays.
    const QByteArray before = raster.m_bits;
    EXPECT_FALSE(raster.Shear(89.9999999));
    EXPECT_EQ(raster.m_bits, before);

    // 16-bit pixels are two-byte words and 32-bit ones four bytes, each
    // written whole; new pixels are white in the depth's own form.
    for (const int bits : {16, 32}) {
        SCOPED_TRACE(bits);
        const QByteArray top = bits == 16 ? row({0x1F, 0x00, 0xE0, 0x03}) : row({1, 2, 3, 0, 4, 5, 6, 0});
        const QByteArray bottom = bits == 16 ? row({0x00, 0x7C, 0x21, 0x04}) : row({7, 8, 9, 0, 10, 11, 12, 0});
        ASSERT_TRUE(raster.SetFromPackedDib(picture(2, 2, bits, {top, bottom}, 100000).Bytes()));
        raster.SetPlacement(0, 0, 1);
        auto valuesOf = [&](const QByteArray& rows, std::int64_t width, std::int64_t height) {
            std::set<std::uint32_t> values;
            for (std::int64_t y = 0; y < height; ++y)
                for (std::int64_t x = 0; x < width; ++x)
                    values.insert(raster.GetPixel(
                        reinterpret_cast<const std::uint8_t*>(rows.constData()) + y * raster.Stride(width), x));
            return values;
        };
        std::set<std::uint32_t> allowed = valuesOf(raster.m_bits, 2, 2);
        ASSERT_TRUE(raster.ScaleImage(2, 1));
        EXPECT_EQ(valuesOf(raster.m_bits, 4, 2), allowed);
        ASSERT_TRUE(raster.Shear(45));
        allowed.insert(raster.GetBackgroundValue());
        EXPECT_EQ(raster.GetBackgroundValue(), bits == 16 ? 0x7FFFu : 0xFFFFFFu);
        const std::set<std::uint32_t> sheared = valuesOf(raster.m_bits, raster.m_rect.Width(), raster.m_rect.Height());
        EXPECT_TRUE(std::includes(allowed.begin(), allowed.end(), sheared.begin(), sheared.end()));
        EXPECT_TRUE(sheared.contains(raster.GetBackgroundValue()));
    }
}

TEST_F(RasterTest, FlipsAndTints)
{
    skRaster raster;
    Dib nibbles = picture(3, 2, 4, {row({0x12, 0x30}), row({0x45, 0x60})});
    nibbles.table = std::vector<std::uint32_t>(16, 0);
    ASSERT_TRUE(raster.SetFromPackedDib(nibbles.Bytes()));
    raster.FlipHorizontal();
    EXPECT_EQ(Rows(raster, 0), row({0x32, 0x10})); // the middle column stays
    raster.FlipHorizontal();
    EXPECT_EQ(Rows(raster, 0), row({0x12, 0x30}));
    raster.FlipVertical();
    EXPECT_EQ(Rows(raster, 0), row({0x45, 0x60}));

    // A palette of white only is left alone, display header included.
    Dib white = picture(1, 1, 8, {row({0})});
    white.table = std::vector<std::uint32_t>(256, 0xFFFFFF);
    ASSERT_TRUE(raster.SetFromPackedDib(white.Bytes()));
    const QByteArray header = raster.m_displayHeader;
    raster.Colorize(skRaster::kDefaultTint, false);
    EXPECT_EQ(raster.m_displayHeader, header);
    EXPECT_EQ(raster.m_palette[0], (platform::image::PALETTEENTRY{255, 255, 255, 0}));

    // The darkest entry takes the colour's luminance, white stays white.
    HLSColor target;
    RGBToHLS(skRaster::kDefaultTint, target);
    const std::uint32_t darkest = HLSToRGB(target.saturation, target.lightness, target.hue);
    white.table[0] = 0x000000;
    ASSERT_TRUE(raster.SetFromPackedDib(white.Bytes()));
    raster.Colorize(skRaster::kDefaultTint, false);
    EXPECT_EQ(raster.m_palette[0], (platform::image::PALETTEENTRY{std::uint8_t(darkest), std::uint8_t(darkest >> 8),
                                                                   std::uint8_t(darkest >> 16), 0}));
    EXPECT_EQ(raster.m_palette[1], (platform::image::PALETTEENTRY{255, 255, 255, 0}));
    EXPECT_EQ(std::uint8_t(raster.m_displayHeader[40]), std::uint8_t(darkest >> 16)); // the header follows

    // Whitening turns the lightest 5 % of 256 entries white.
    for (std::size_t i = 0; i < 256; ++i)
        white.table[i] = std::uint32_t(i) * 0x010101;
    ASSERT_TRUE(raster.SetFromPackedDib(white.Bytes()));
    raster.Colorize(skRaster::kDefaultTint, true);
    int whites = 0;
    for (const auto& e : raster.m_palette)
        whites += e.peRed == 255 && e.peGreen == 255 && e.peBlue == 255;
    EXPECT_EQ(whites, 12);

    // True-colour pixels: 16-bit words stay words.
    ASSERT_TRUE(raster.SetFromPackedDib(picture(2, 1, 16, {row({0x00, 0x00, 0xFF, 0x7F})}).Bytes()));
    raster.Colorize(skRaster::kDefaultTint, false);
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(raster.m_bits.constData());
    EXPECT_EQ(raster.GetPixel(pixels, 1), 0x7FFFu);
    const std::uint32_t tinted = raster.GetPixel(pixels, 0);
    EXPECT_EQ(tinted, ((darkest & 0xFF) >> 3) << 10 | (((darkest >> 8) & 0xFF) >> 3) << 5 | ((darkest >> 16) & 0xFF) >> 3);
}

TEST_F(RasterTest, DrawsTheVisiblePartWithAMargin)
{
    skRaster raster;
    Dib d = picture(100, 50, 8, std::vector<QByteArray>(50, QByteArray(100, '\0')), 100000);
    d.table = std::vector<std::uint32_t>(256, 0);
    ASSERT_TRUE(raster.SetFromPackedDib(d.Bytes()));
    raster.SetPlacement(0, 0, 1);
    platform::gdi::RecordingDC dc;
    dc.SetMapMode(platform::gdi::MM_ANISOTROPIC);
    dc.SetViewportExt(1, -1);
    const ViewTransform view{0, 0, 1, 0};
    EXPECT_FALSE(raster.Draw({200, 300, 300, 200}, view, dc)); // nothing visible
    EXPECT_TRUE(dc.Calls().empty());
    ASSERT_TRUE(raster.Draw({10, 40, 30, 20}, view, dc));
    const auto calls = dc.CallsOf(Op::StretchImage);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rect, (platform::gdi::Rect{0, 10, 40, 50}));
    EXPECT_EQ(calls[0].source, (platform::gdi::Rect{0, 0, 40, 40}));
    EXPECT_EQ(calls[0].imageSize, QSize(100, 50));

    // Painted into a y-up view the first row lies along the top.
    Dib redOverBlue = picture(2, 2, 24, {row({0, 0, 255, 0, 0, 255}), row({255, 0, 0, 255, 0, 0})}, 100000);
    ASSERT_TRUE(raster.SetFromPackedDib(redOverBlue.Bytes()));
    raster.SetPlacement(0, 0, 1);
    QImage target(2, 2, QImage::Format_RGB32);
    {
        platform::gdi::PainterDC painter(&target);
        painter.SetMapMode(platform::gdi::MM_ANISOTROPIC);
        painter.SetViewportOrg(0, 2);
        painter.SetViewportExt(1, -1);
        ASSERT_TRUE(raster.Draw({0, 2, 2, 0}, view, painter));
    }
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(1, 1), qRgb(0, 0, 255));
}

TEST_F(RasterTest, FilesAreReadWithClearMessages)
{
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    skRaster raster;
    ASSERT_TRUE(raster.LoadBitmapFile(write(QStringLiteral("plan.bmp"), eightColours().File())));
    EXPECT_EQ(raster.m_rect, (RasterRect{0, 0, 4, 2}));
    EXPECT_TRUE(messages.isEmpty());

    // Any other picture is decoded here: no temporary file is left behind.
    QImage photo(3, 2, QImage::Format_RGB32);
    photo.fill(qRgb(10, 20, 30));
    QByteArray jpeg;
    ASSERT_TRUE(CxImage(photo).Encode(jpeg, CxImage::CXIMAGE_FORMAT_JPG));
    const QStringList before = QDir::temp().entryList({QStringLiteral("$*")});
    ASSERT_TRUE(raster.LoadBitmapFile(write(QStringLiteral("photo.jpg"), jpeg)));
    EXPECT_EQ(raster.m_bitCount, 24);
    EXPECT_EQ(raster.m_rect, (RasterRect{0, 0, 3, 2}));
    EXPECT_EQ(QDir::temp().entryList({QStringLiteral("$*")}), before);

    const QString missing = dir.filePath(QStringLiteral("missing.bmp"));
    Dib rle = picture(2, 1, 8, {QByteArray("\x02\x01\x00\x01", 4)});
    rle.compression = platform::image::BI_RLE8;
    rle.clrUsed = 2;
    rle.table = {0, 0xFFFFFF};
    const QByteArray file = eightColours().File();
    const struct
    {
        QString path;
        QString message; // empty: refused without one
    } cases[] = {
        {missing, QStringLiteral("ファイル %1 を開けません").arg(missing)},
        {write(QStringLiteral("short.bmp"), "BM12"), QStringLiteral("ファイル %1 から読み出せません").arg(dir.filePath(QStringLiteral("short.bmp")))},
        {write(QStringLiteral("zip.dib"), "PK" + file.mid(2)), QStringLiteral("DIB形式のファイルに変換できませんでした。")},
        {write(QStringLiteral("cut.bmp"), file.left(file.size() - 3)), QStringLiteral("ファイル %1 読み込み時のエラーです").arg(dir.filePath(QStringLiteral("cut.bmp")))},
        {write(QStringLiteral("runs.bmp"), rle.File()), QString()},
        {write(QStringLiteral("noise.jpg"), "garbage"), QStringLiteral("このファイル形式には対応していません")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.clear();
        EXPECT_FALSE(raster.LoadBitmapFile(c.path));
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(raster.m_rect, (RasterRect{0, 0, 3, 2})); // the underlay as it was
    }
}
