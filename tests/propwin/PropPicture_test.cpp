/*
 * Feeds pictures built in memory to the loader and checks the pixels, the sizes and the messages
 * that come out. CImage2 takes bitmap bytes and, on request, the attributes and photos stored
 * behind them; CJpeg2 does the same work for a JPEG, and BitmapFromBytes tells the kinds apart by
 * their content. Loaded 8-bit and grayscale pictures end up as 24-bit rows, each filled to a
 * multiple of 4 bytes. MessageLog must exist before a load whose messages are checked.
 */
#include "propwin/PropPicture.h"

#include "propwin/PropMessage.h"

#include "../platform/image/MaterialBuilder.h"

#include "platform/image/Codecs.h"
#include "platform/image/DibFormat.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

namespace {

// Collects message numbers for as long as it lives and checks the caption of each one. The
// destructor removes the sink, which captures this object.
struct MessageLog
{
    MessageLog()
    {
        SetPropMessageSink([this](int id, const QString&, QMessageBox::Icon, const QString& caption) {
            ids.push_back(id);
            EXPECT_EQ(caption, "DozaZuraRor");
        });
    }
    ~MessageLog() { SetPropMessageSink(nullptr); }
    std::vector<int> ids;
};

QByteArray jpegOf(const QImage& picture)
{
    QByteArray bytes;
    QString error;
    EXPECT_TRUE(platform::image::codec::EncodeJpeg(picture, 95, bytes, error));
    return bytes;
}

// Returns empty bytes when the image library has no GIF writer, as is usual for Qt; the callers
// allow for that.
QByteArray gifOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "gif");
    if (!writer.canWrite())
        return {};
    writer.write(picture);
    return bytes;
}

// An 8-bit bitmap of w x h whose pixels are all index `index`, with a table of `colours` grays.
QByteArray indexed(int w, int h, int index, int colours = 256)
{
    bmptest::Dib dib;
    dib.width = w;
    dib.height = h;
    dib.bitCount = 8;
    // In a bitmap header 0 colours used stands for the full table of 256.
    dib.clrUsed = std::uint32_t(colours == 256 ? 0 : colours);
    for (int i = 0; i < colours; ++i)
        dib.table.push_back(std::uint32_t(i * 0x010101));
    // Rows are filled up to a multiple of 4 bytes: a width of 5 takes 8.
    const int stride = (w + 3) / 4 * 4;
    for (int y = 0; y < h; ++y)
        dib.bits.append(QByteArray(w, char(index)) + QByteArray(stride - w, '\0'));
    return dib.File();
}

} // namespace

TEST(PropPicture, SizeLimitAppliesOnlyWithTheCheck)
{
    MessageLog log;
    CImage2 picture;
    const QByteArray wide = mtbtest::Picture(1281, 100);
    // The second argument set to false turns the size check on, and 1281 x 100 is refused. With
    // true the same bytes load.
    EXPECT_FALSE(picture.LoadBitmapData(wide, false, true, nullptr, false, nullptr, {}));
    EXPECT_EQ(log.ids, std::vector<int>{38816});
    ASSERT_TRUE(picture.LoadBitmapData(wide, true, true, nullptr, false, nullptr, {}));
    EXPECT_EQ(picture.GetSize(), QSize(1281, 100));
    // The last pixel of the last row shows that the whole picture arrived. The mask drops the
    // alpha byte.
    EXPECT_EQ(picture.CreateBitmap().pixel(1280, 99) & 0xFFFFFF, 0x102030u);
}

TEST(PropPicture, EightBitRowsBecomeTwentyFourBitRows)
{
    CImage2 picture;
    ASSERT_TRUE(picture.LoadBitmapData(indexed(5, 2, 7), true, true, nullptr, false, nullptr, {}));
    // Width 5: source rows of 8 bytes, written as 16 (15 and one fill byte).
    EXPECT_EQ(picture.GetBits().size(), 32);
    EXPECT_EQ(picture.GetBits().mid(0, 16), QByteArray(15, char(7)) + QByteArray(1, '\0'));
    // Byte 14 of the bitmap info header holds the bits per pixel.
    EXPECT_EQ(picture.GetHeader().at(14), 24);
    EXPECT_EQ(picture.CreateBitmap().pixel(4, 1) & 0xFFFFFF, 0x070707u);
}

TEST(PropPicture, RefusesWhatTheDataCannotHold)
{
    struct Case
    {
        const char* what;
        QByteArray data;
        bool message;
    };
    QByteArray hugeRows = mtbtest::Picture(2, 2);
    // The header now claims over two thousand million rows while the data hold two, so the size
    // has to be checked against the data before any row is read.
    platform::image::WriteU32(reinterpret_cast<std::uint8_t*>(hugeRows.data()) + 22, 0x7FFFFFFF); // height
    // The pixels use index 20, but the table ends at 15.
    QByteArray pastTable = indexed(4, 1, 20, 16);
    // Data that are damaged bring message 38202, while a kind of picture that is not taken at all
    // fails without one. The second case loses its last row of 4 bytes.
    const Case cases[] = {
        {"rows past the data", hugeRows, true},
        {"8-bit rows cut", indexed(4, 4, 1).chopped(4), true},
        {"index past the colour table", pastTable, true},
        {"not a bitmap", "GIF89a", false},
        {"compressed", [] {
             bmptest::Dib d;
             d.compression = 1;
             return d.File();
         }(), false},
        {"negative height", [] {
             bmptest::Dib d;
             // In a bitmap a negative height means rows stored from the top down.
             d.height = -1;
             d.bits = QByteArray(4, '\0');
             return d.File();
         }(), false},
    };
    for (const Case& c : cases) {
        MessageLog log;
        CImage2 picture;
        EXPECT_FALSE(picture.LoadBitmapData(c.data, true, true, nullptr, false, nullptr, {})) << c.what;
        EXPECT_EQ(log.ids, c.message ? std::vector<int>{38202} : std::vector<int>{}) << c.what;
        // After a failed load there is no half-filled picture to be had.
        EXPECT_TRUE(picture.CreateBitmap().isNull()) << c.what;
    }
}

TEST(PropPicture, MaterialPictureWithPhotosOfEachKind)
{
    QImage photo(6, 4, QImage::Format_RGB32);
    photo.fill(QColor(200, 40, 40));
    QImage gray(3, 3, QImage::Format_Grayscale8);
    gray.fill(128);
    mtbtest::Trailer t;
    t.Text(u"名称"_qs, u"壁紙"_qs);
    // The count says four even when the GIF could not be written.
    t.Integer(u"施工写真の数"_qs, 4);
    t.Photo(u"施工写真1"_qs, jpegOf(photo));
    t.Photo(u"施工写真2"_qs, mtbtest::Picture(3, 2, 0x00FF00));
    t.Photo(u"施工写真3"_qs, gifOf(photo));
    t.Photo(u"施工写真4"_qs, jpegOf(gray));
    const QByteArray file = mtbtest::Picture(4, 4) + t.Bytes();

    platform::image::MaterialAttributes record;
    bool hasTrailer = false;
    CImage2 picture;
    ASSERT_TRUE(picture.LoadBitmapData(file, false, true, &record, true, &hasTrailer, {}));
    EXPECT_TRUE(hasTrailer);
    EXPECT_EQ(record.name, u"壁紙"_qs);
    // An empty photo is left out of the list, so without a GIF writer three remain and the gray
    // one moves up to third place.
    ASSERT_EQ(record.photos.size(), gifOf(photo).isEmpty() ? 3u : 4u);
    // The bytes behind the bitmap do not disturb reading it as a plain picture.
    EXPECT_EQ(BitmapFromBytes(file).size(), QSize(4, 4));

    const QImage jpeg = BitmapFromBytes(record.photos[0]);
    ASSERT_EQ(jpeg.size(), QSize(6, 4));
    // JPEG loses some precision, so the colour may be off by a few steps.
    EXPECT_NEAR(qRed(jpeg.pixel(2, 2)), 200, 8);
    EXPECT_EQ(BitmapFromBytes(record.photos[1]).pixel(0, 0) & 0xFFFFFF, 0x00FF00u);
    if (record.photos.size() == 4)
        EXPECT_EQ(BitmapFromBytes(record.photos[2]).size(), QSize(6, 4));
    // A grayscale JPEG is made 24-bit: three bytes a pixel, rows filled to 4.
    CJpeg2 grayPicture;
    // The gray JPEG was added last, so back() finds it whether three or four photos were read.
    ASSERT_TRUE(grayPicture.LoadBitmapData(record.photos.back(), true, true, nullptr, false, nullptr, {}));
    EXPECT_EQ(grayPicture.GetHeader().at(14), 24);
    // Three pixels take 9 bytes, filled to 12, in three rows: 36.
    EXPECT_EQ(grayPicture.GetBits().size(), 12 * 3);
    EXPECT_NEAR(qGreen(grayPicture.CreateBitmap().pixel(1, 1)), 128, 4);

    // The first bytes announce a JPEG, but the rest cannot be decoded; the next line has a
    // beginning of no picture kind. Both give a null image.
    EXPECT_TRUE(BitmapFromBytes("\xFF\xD8\xFF broken").isNull());
    EXPECT_TRUE(BitmapFromBytes("PK\3\4").isNull());
}

TEST(PropPicture, BadTrailerFailsTheLoad)
{
    MessageLog log;
    mtbtest::Trailer t;
    t.Text(u"名称"_qs, u"x"_qs);
    // The offset points far past the end of the data. The bitmap before it is whole, yet the load
    // fails altogether.
    t.tableOffset = 0xFFFFFF00u;
    platform::image::MaterialAttributes record;
    bool hasTrailer = false;
    CImage2 picture;
    EXPECT_FALSE(picture.LoadBitmapData(mtbtest::Picture() + t.Bytes(), false, true, &record, true, &hasTrailer, {}));
    EXPECT_EQ(log.ids, std::vector<int>{38202});
}

TEST(PropPicture, FitToBox)
{
    // The tighter side sets the scale: 200 x 50 shrinks by 64 / 200 to 64 x 16, and 50 x 200 by 40
    // / 200 to 10 x 40.
    EXPECT_EQ(FitToBox({128, 80}, {64, 40}), QSize(64, 40));
    EXPECT_EQ(FitToBox({200, 50}, {64, 40}), QSize(64, 16));
    EXPECT_EQ(FitToBox({50, 200}, {64, 40}), QSize(10, 40));
    // A size of zero has no proportions to keep and gives a square of the box's height.
    EXPECT_EQ(FitToBox({0, 0}, {64, 40}), QSize(40, 40));
}
