// The picture class: round trips through every codec (checked against Qt's own
// readers where it has them), types by name and by content, damaged data,
// flips, turns and greying, and drawing through the recording and the
// painting context in both mappings.
#include "platform/image/CxImage.h"

#include "platform/gdi/PainterDC.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/image/DibFormat.h"
#include "platform/image/PictureReasons.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Six distinct colours in two rows of three blocks of 8 x 8 pixels (so that
// JPEG keeps them); with alpha when asked.
constexpr int kBlock = 8;
// The picture is 24 x 16 pixels. Flat blocks in six different colours make a swapped axis, a
// mirrored row or exchanged channels show up as a wrong pixel.
QImage sample(bool alpha)
{
    QImage picture(3 * kBlock, 2 * kBlock, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                            qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(40, 80, 120)};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Blocks count from left to right, then down: pixel (20, 12) gives 1 * 3 + 2 = 5, the
            // last colour. With alpha, the blocks run from 60 to 210 in steps of 30, so none is
            // fully opaque and lost alpha is noticed.
            const int i = (y / kBlock) * 3 + x / kBlock;
            const QRgb c = colours[i];
            picture.setPixel(x, y, alpha ? qRgba(qRed(c), qGreen(c), qBlue(c), 60 + 30 * i) : c);
        }
    return picture;
}

// Lossy codecs blur the edges of the blocks: with lossy set only the middle of each block counts.
testing::AssertionResult nearlyEqual(const QImage& a, const QImage& b, int tolerance, bool lossy = false)
{
    // This also catches a failed read, since a null picture has size 0 x 0, and it keeps the loops
    // below within both pictures.
    if (a.size() != b.size())
        return testing::AssertionFailure() << "size differs";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // Keeps columns and rows 2 to 5 of each block, a 4 x 4 core. The test relies on the
            // block grid of sample(), so lossy suits only pictures laid out that way.
            if (lossy && (x % kBlock < 2 || x % kBlock > 5 || y % kBlock < 2 || y % kBlock > 5))
                continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance || std::abs(qAlpha(p) - qAlpha(q)) > tolerance)
                return testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex << p << " against " << q;
        }
    return testing::AssertionSuccess();
}

QImage readWithQt(const QByteArray& bytes, const char* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    // The buffer need not be opened here, because QImageReader opens a closed device for reading
    // itself. Data it can't read comes back as a null picture.
    QImageReader reader(&buffer, format);
    return reader.read();
}

QByteArray writeWithQt(const QImage& picture, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (QByteArray(format) == "jpeg")
        writer.setQuality(100);
    // A failed write is reported but does not stop the test; the caller then decodes whatever
    // bytes there are and fails on the comparison.
    EXPECT_TRUE(writer.write(picture)) << format;
    return buffer.data();
}

} // namespace

// Each case encodes the sample, recognises the bytes by content, decodes them and compares. Where
// Qt knows the format, the bytes also go to Qt's reader and Qt's own file comes back through
// CxImage, so an encoder and decoder that share the same mistake can't hide it.
TEST(CxImage, EveryCodecRoundTripsThePicture)
{
    struct Case
    {
        std::uint32_t type;
        bool alpha;
        int tolerance;
        const char* qtFormat; // an independent reader and writer, where Qt has one
    };
    // Tolerance 0 demands exact pixels. Only JPEG has 8, and a tolerance above 0 also switches the
    // comparison to the block cores. A null qtFormat leaves out the Qt part.
    const Case cases[] = {
        {CxImage::CXIMAGE_FORMAT_BMP, false, 0, "bmp"}, {CxImage::CXIMAGE_FORMAT_BMP, true, 0, nullptr},
        {CxImage::CXIMAGE_FORMAT_JPG, false, 8, "jpeg"},  {CxImage::CXIMAGE_FORMAT_PNG, true, 0, "png"},
        {CxImage::CXIMAGE_FORMAT_TIF, false, 0, "tiff"},  {CxImage::CXIMAGE_FORMAT_TIF, true, 0, nullptr},
        {CxImage::CXIMAGE_FORMAT_MNG, true, 0, nullptr},
        {CxImage::CXIMAGE_FORMAT_JP2, true, 0, nullptr},  {CxImage::CXIMAGE_FORMAT_J2K, false, 0, nullptr},
    };
    // The formats Qt can read depend on the plugins installed, so the list is asked for at run
    // time and a format missing from it skips the cross-check instead of failing.
    const QStringList qtReads = [] {
        QStringList names;
        for (const QByteArray& f : QImageReader::supportedImageFormats())
            names << QString::fromLatin1(f);
        return names;
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.alpha ? " with alpha" : ""));
        const QImage picture = sample(c.alpha);
        CxImage image(picture);
        image.SetJpegQuality(100);
        QByteArray bytes;
        // The assertion stops the whole test, not just this case, since decoding bytes that were
        // never written would prove nothing.
        ASSERT_TRUE(image.Encode(bytes, c.type)) << image.GetLastError().toStdString();
        EXPECT_EQ(CxImage::GetTypeIdFromContent(bytes), c.type);
        const CxImage back(bytes, c.type);
        ASSERT_TRUE(back.IsValid()) << back.GetLastError().toStdString();
        EXPECT_EQ(back.GetWidth(), 3u * kBlock);
        EXPECT_EQ(back.GetHeight(), 2u * kBlock);
        const bool lossy = c.tolerance > 0;
        EXPECT_TRUE(nearlyEqual(back.GetPicture(), picture, c.tolerance, lossy));
        if (c.qtFormat && qtReads.contains(QString::fromLatin1(c.qtFormat))) {
            // Qt may pass alpha through premultiplied pixels: a unit or two off.
            const int tolerance = c.alpha ? std::max(c.tolerance, 2) : c.tolerance;
            EXPECT_TRUE(nearlyEqual(readWithQt(bytes, c.qtFormat), picture, tolerance, lossy));
            const CxImage fromQt(writeWithQt(picture, c.qtFormat), c.type);
            EXPECT_TRUE(nearlyEqual(fromQt.GetPicture(), picture, tolerance, lossy))
                << fromQt.GetLastError().toStdString();
        }
    }
}

TEST(CxImage, ResolutionTravelsWithThePicture)
{
    QImage picture = sample(false);
    // About 300 dots per inch across and 150 down; the two differ so that exchanged axes would be
    // noticed.
    picture.setDotsPerMeterX(11811);
    picture.setDotsPerMeterY(5906);
    for (std::uint32_t type : {CxImage::CXIMAGE_FORMAT_BMP, CxImage::CXIMAGE_FORMAT_PNG, CxImage::CXIMAGE_FORMAT_TIF,
                               CxImage::CXIMAGE_FORMAT_JPG}) {
        SCOPED_TRACE(type);
        QByteArray bytes;
        ASSERT_TRUE(CxImage(picture).Encode(bytes, type));
        const QImage back = CxImage(bytes, type).GetPicture();
        // One dot per inch is about 39 dots per metre, so a format that stores whole dots per inch
        // is off by at most 20 and still passes within 50.
        EXPECT_NEAR(back.dotsPerMeterX(), 11811, 50);
        EXPECT_NEAR(back.dotsPerMeterY(), 5906, 50);
    }
}

TEST(CxImage, TypesComeFromExtensionsAndSignatures)
{
    // Names are given without a dot, and the case of the letters does not matter. Several names
    // may lead to one type, as dib does to BMP.
    EXPECT_EQ(CxImage::GetTypeIdFromName(u"jpg"), CxImage::CXIMAGE_FORMAT_JPG);
    EXPECT_EQ(CxImage::GetTypeIdFromName(u"JPEG"), CxImage::CXIMAGE_FORMAT_JPG);
    EXPECT_EQ(CxImage::GetTypeIdFromName(u"dib"), CxImage::CXIMAGE_FORMAT_BMP);
    EXPECT_EQ(CxImage::GetTypeIdFromName(u"tiff"), CxImage::CXIMAGE_FORMAT_TIF);
    EXPECT_EQ(CxImage::GetTypeIdFromName(u"jp2"), CxImage::CXIMAGE_FORMAT_JP2);
    EXPECT_EQ(CxImage::GetTypeIdFromName(u""), CxImage::CXIMAGE_FORMAT_UNKNOWN);
    EXPECT_EQ(CxImage::GetTypeIdFromName(u"gif"), CxImage::CXIMAGE_FORMAT_UNKNOWN);
    // An unsupported signature and empty data both give the unknown type rather than an error.
    EXPECT_EQ(CxImage::GetTypeIdFromContent("GIF89a"), CxImage::CXIMAGE_FORMAT_UNKNOWN);
    EXPECT_EQ(CxImage::GetTypeIdFromContent(""), CxImage::CXIMAGE_FORMAT_UNKNOWN);
    // The order of the encoder list is fixed by this check: JPEG stands second, at index 1.
    EXPECT_EQ(CxImage::GetEncoders().at(1).mimeType, QStringLiteral("image/jpeg"));
}

// The reason is shown to the user: it names the step that failed, in Japanese, and no library's
// own English message (a run of lower-case words) comes through.
TEST(CxImage, DamagedDataGivesAnEmptyPictureAndAReason)
{
    using namespace platform::image;
    // The lambda returns a value, so it can't use ASSERT_TRUE, which needs a void function; a
    // failed encode is reported and the test goes on.
    const auto encoded = [](const QImage& picture, std::uint32_t type) {
        QByteArray bytes;
        EXPECT_TRUE(CxImage(picture).Encode(bytes, type)) << type;
        return bytes;
    };
    const QByteArray png = encoded(sample(true), CxImage::CXIMAGE_FORMAT_PNG);
    const QByteArray jpeg = encoded(sample(false), CxImage::CXIMAGE_FORMAT_JPG);
    const QByteArray tiff = encoded(sample(false), CxImage::CXIMAGE_FORMAT_TIF);
    const QByteArray jp2 = encoded(sample(false), CxImage::CXIMAGE_FORMAT_JP2);
    const QByteArray bmp = encoded(sample(false), CxImage::CXIMAGE_FORMAT_BMP);
    // One pixel over the permitted side, but only one row high. Encoding it must succeed, so that
    // the refusal comes from the reader, with the size reason and not the unreadable one.
    QImage wide(int(kMaxSide) + 1, 1, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QByteArray widePng = encoded(wide, CxImage::CXIMAGE_FORMAT_PNG);
    QByteArray hugePng = png;
    hugePng[16] = char(0x7F); // IHDR width beyond any limit (and its checksum broken)
    const struct
    {
        QByteArray bytes;
        std::uint32_t type;
        QString reason;
    } cases[] = {
        {png.left(png.size() / 2), CxImage::CXIMAGE_FORMAT_PNG, UnreadableReason(QLatin1StringView("PNG"))},
        {hugePng, CxImage::CXIMAGE_FORMAT_PNG, UnreadableReason(QLatin1StringView("PNG"))},
        {widePng, CxImage::CXIMAGE_FORMAT_PNG, SizeOutOfRangeReason()},
        {jpeg.left(20), CxImage::CXIMAGE_FORMAT_JPG, UnreadableReason(QLatin1StringView("JPEG"))},
        {QByteArray(), CxImage::CXIMAGE_FORMAT_JPG, UnreadableReason(QLatin1StringView("JPEG"))},
        {QByteArray("II*\0garbage", 11), CxImage::CXIMAGE_FORMAT_TIF, UnreadableReason(QLatin1StringView("TIFF"))},
        {tiff.left(tiff.size() / 2), CxImage::CXIMAGE_FORMAT_TIF, UnreadableReason(QLatin1StringView("TIFF"))},
        {QByteArray("\x8AMNG\r\n\x1A\nxx", 10), CxImage::CXIMAGE_FORMAT_MNG, UnreadableReason(QLatin1StringView("MNG"))},
        {QByteArray("\0\0\0\x0CjP  \r\n\x87\n", 12), CxImage::CXIMAGE_FORMAT_JP2,
         UnreadableReason(QLatin1StringView("JPEG 2000"))},
        {jp2.left(jp2.size() / 2), CxImage::CXIMAGE_FORMAT_JP2, UnreadableReason(QLatin1StringView("JPEG 2000"))},
        {QByteArray("BM"), CxImage::CXIMAGE_FORMAT_BMP, DibErrorText(DibError::Truncated)},
        {bmp.left(bmp.size() - 1), CxImage::CXIMAGE_FORMAT_BMP, DibErrorText(DibError::Pixels)},
        {png, CxImage::CXIMAGE_FORMAT_UNKNOWN, QStringLiteral("扱えない種類の画像です")},
    };
    // Two lower-case words with a space between them count as English. Format names such as JPEG
    // 2000 don't match and may appear in a reason.
    const QRegularExpression englishWords(QStringLiteral("[a-z]+ +[a-z]+"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " of " << c.bytes.size() << " bytes");
        // The constructor decodes at once and reports failure only through the object: it stays
        // empty, with width 0 and the reason in GetLastError.
        const CxImage image(c.bytes, c.type);
        EXPECT_FALSE(image.IsValid());
        EXPECT_EQ(image.GetWidth(), 0u);
        EXPECT_EQ(image.GetLastError(), c.reason);
        EXPECT_FALSE(image.GetLastError().contains(englishWords)) << image.GetLastError().toStdString();
    }
    QByteArray out;
    CxImage empty;
    // An empty picture refuses to be encoded or changed, and the failed Encode leaves its own
    // reason.
    EXPECT_FALSE(empty.Encode(out, CxImage::CXIMAGE_FORMAT_PNG));
    EXPECT_EQ(empty.GetLastError(), NothingToWriteReason());
    EXPECT_FALSE(empty.Flip());
}

TEST(CxImage, FlipTurnAndGrey)
{
    const QImage picture = sample(false);
    CxImage image(picture);
    ASSERT_TRUE(image.Flip());
    EXPECT_EQ(image.GetPicture(), picture.mirrored(false, true));

    CxImage turned(picture);
    ASSERT_TRUE(turned.RotateLeft());
    EXPECT_EQ(turned.GetWidth(), 2u * kBlock);
    // The turn is counter-clockwise: 24 x 16 becomes 16 x 24, and old pixel (23, 0), the upper
    // right corner, moves to (0, 0).
    EXPECT_EQ(turned.GetPicture().pixel(0, 0), picture.pixel(picture.width() - 1, 0)); // the right edge comes to the top
    ASSERT_TRUE(turned.RotateRight());
    // Turning back must restore the picture exactly, size and format included, as quarter turns
    // only move pixels.
    EXPECT_EQ(turned.GetPicture(), picture);

    CxImage grey(picture);
    ASSERT_TRUE(grey.GrayScale());
    const QImage g = grey.GetPicture();
    EXPECT_EQ(g.format(), QImage::Format_Indexed8);
    // Red weighs about 0.299 in the luminance, and 0.299 * 255 is about 76.
    EXPECT_EQ(g.pixel(0, 0), qRgb(76, 76, 76)); // red by luminance
    CxImage greyAlpha(sample(true));
    ASSERT_TRUE(greyAlpha.GrayScale());
    // Greying must keep the alpha: the last pixel lies in block 5, so it has 60 + 150 = 210.
    EXPECT_EQ(qAlpha(greyAlpha.GetPicture().pixel(picture.width() - 1, picture.height() - 1)), 60 + 30 * 5);

    // A copy is a picture of its own.
    CxImage copy(image);
    copy.GrayScale();
    EXPECT_EQ(image.GetPicture(), picture.mirrored(false, true));
}

TEST(CxImage, DrawPutsTheFirstRowAtTheFarEdgeOfTheRectangle)
{
    using namespace platform::gdi;
    const QImage picture = sample(false);
    // Flipped as the picture objects do it: upright in a y-up mapping.
    CxImage image(picture);
    // From here on, the first row of the image is the last row of the picture.
    image.Flip();

    RecordingDC recorder;
    EXPECT_TRUE(image.Draw2(recorder, 10, 20, 30, 40));
    ASSERT_EQ(recorder.CallsOf(Op::StretchImage).size(), 1u);
    const RecordedCall call = recorder.CallsOf(Op::StretchImage).front(); // a copy: the list is a temporary
    // Draw2 takes a corner and a size, while the record holds edges: 10 + 30 = 40 and 20 + 40 =
    // 60.
    EXPECT_EQ(call.rect, (Rect{10, 20, 40, 60}));
    EXPECT_EQ(call.source, (Rect{0, 0, 3 * kBlock, 2 * kBlock}));
    EXPECT_EQ(call.imageSize, picture.size());
    // A rectangle without width is refused, as is an empty picture below.
    EXPECT_FALSE(image.Draw2(recorder, 0, 0, 0, 5));
    EXPECT_FALSE(CxImage().Draw2(recorder, 0, 0, 5, 5));

    for (const bool yUp : {true, false}) {
        SCOPED_TRACE(yUp ? "y up" : "y down");
        QImage target(3 * kBlock, 2 * kBlock, QImage::Format_RGB32);
        target.fill(Qt::black);
        {
            // The inner block destroys the context before the target is read, so that painting has
            // ended by then.
            PainterDC dc(&target);
            if (yUp) {
                dc.SetMapMode(MM_ANISOTROPIC);
                // Logical y = 0 falls on the lower edge of the target and y = 16 on the upper one,
                // so the same rectangle covers the whole target in both mappings.
                dc.SetViewportOrg(0, target.height());
                dc.SetViewportExt(1, -1);
            }
            EXPECT_TRUE(image.Draw2(dc, 0, 0, target.width(), target.height()));
        }
        // Upright in the y-up mapping; upside down in the other.
        const QImage expected = picture.mirrored(false, !yUp);
        // Upright, (1, 1) is red from block 0. Upside down it comes from row 14 of the picture, in
        // block 3, and is yellow, so the two mappings can't be confused.
        EXPECT_EQ(target.pixel(1, 1), expected.pixel(1, 1));
        EXPECT_EQ(target.pixel(20, 12), expected.pixel(20, 12));
    }
}
