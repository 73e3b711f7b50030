// Both stored forms of the underlay byte for byte (pixels packed by runs),
// what they bring back, the source bytes of version-1 archives, and stored
// underlays whose sizes do not fit their data refused without harm.
#include "RasterFixture.h"

#include "platform/classlib/Exceptions.h"

using namespace rastertest;
using namespace elementtest;

namespace {
using RasterStoreTest = RasterTest;

// Copies the value's bytes as they lie in memory, so the order is little-endian only on such a
// machine. The type of the argument sets the width of the field, hence the explicit casts at the
// calls.
template <class T>
QByteArray le(T v)
{
    return QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
}

QByteArray rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
{
    return le(l) + le(t) + le(r) + le(b);
}

// A 3 x 2 picture of 1 bit: black and white, one dot in each row.
Dib dots()
{
    // Bits count from the high end: 0x80 sets pixel 0 of the first row, 0x40 pixel 1 of the
    // second. A set bit picks entry 1 of the table, white.
    Dib d = picture(3, 2, 1, {row({0x80}), row({0x40})});
    d.table = {0x000000, 0xFFFFFF};
    return d;
}

// The field sequence dots() is stored as.
QByteArray dotsStored(std::int32_t version = 2)
{
    // The exact value, about 118.11, is stored as a double near the end, while the display header
    // holds it rounded down to 118.
    const double ppm = 3.0 * 1000.0 / 25.4;
    platform::image::BITMAPINFOHEADER header;
    header.biWidth = 3;
    header.biHeight = 2;
    header.biBitCount = 1;
    header.biXPelsPerMeter = header.biYPelsPerMeter = 118;
    header.biClrUsed = header.biClrImportant = 2;
    // The tests below compute offsets from this order, so a field added or resized here must be
    // carried into their sums. Three fields hold 8: the source size, the unpacked size and the
    // packed size, equal here only because packing gains nothing. In the packed bytes 00 announces
    // one literal and FE a run of 257 - 254 = 3.
    return le(version) + le(std::int32_t(1)) + le(std::int16_t(1)) + le(std::int16_t(2)) + le(3.0) + le(3.0)
        + le(std::uint32_t(2)) + header.Bytes() + QByteArray::fromHex("00000000ffffff00")
        + le(std::uint32_t(8)) + rect(0, 0, 3, 2) + le(std::uint32_t(8))
        // rows 80 00 00 00 40 00 00 00: a literal byte and a run of three zeros, twice
        + le(std::uint32_t(8)) + QByteArray::fromHex("0080fe000040fe00") + rect(0, 0, 3, 2)
        + doubles({0, 0, 1, ppm, ppm}) + le(std::uint16_t(0x300)) + le(std::uint16_t(2))
        + QByteArray::fromHex("00000000ffffff00");
}

} // namespace

TEST_F(RasterStoreTest, BothFormsHoldTheSameSequenceWithThePixelsPacked)
{
    skRaster raster;
    ASSERT_TRUE(raster.SetFromPackedDib(dots().Bytes()));
    const QByteArray expected = dotsStored();
    EXPECT_EQ(stored([&](CArchive& ar) { raster.Serialize(ar); }), expected);

    modeltest::Image storage;
    // The flag true saves and false loads; index 0 becomes the suffix of the stream name Raster.0.
    ASSERT_TRUE(raster.LoadSaveOle(storage.cs, true, 0));
    storage.Reopen();
    EXPECT_EQ(streamBytes(storage, QStringLiteral("Raster"), QStringLiteral("Raster.0")), expected);

    skRaster loaded;
    ASSERT_TRUE(loaded.LoadSaveOle(storage.cs, false, 0));
    EXPECT_EQ(loaded.m_bits, raster.m_bits);
    EXPECT_EQ(loaded.m_palette, raster.m_palette);
    EXPECT_EQ(loaded.m_rect, raster.m_rect);
    EXPECT_EQ(loaded.m_sourceRect, raster.m_sourceRect);
    EXPECT_EQ(loaded.m_displayHeader, raster.m_displayHeader);
    EXPECT_EQ(loaded.m_pixelsPerMetreY, raster.m_pixelsPerMetreY);
    // The size is kept although the source bytes themselves are not stored in version 2.
    EXPECT_EQ(loaded.m_sourceSize, 8u);
    EXPECT_TRUE(loaded.m_sourceBits.isEmpty()); // working storage, not made by loading
    // A missing stream counts as success, unlike a damaged one, which returns false.
    EXPECT_TRUE(loaded.LoadSaveOle(storage.cs, false, 7)); // missing: the underlay stays
    EXPECT_EQ(loaded.m_bits, raster.m_bits);

    skRaster fromArchive;
    ASSERT_TRUE(unarchived(expected, [&](CArchive& ar) { fromArchive.Serialize(ar); }));
    EXPECT_EQ(fromArchive.m_bits, raster.m_bits);

    // A turned picture of 24 bits comes back whole, placement included.
    ASSERT_TRUE(raster.SetFromPackedDib(picture(3, 2, 24, {row({1, 2, 3, 4, 5, 6, 7, 8, 9}), row({9, 9, 9, 9, 9, 9, 9, 9, 9})}).Bytes()));
    raster.SetPlacement(-50, 70, 2.5);
    // After the turn the current and the source rectangle differ, so a mix-up of the two in the
    // stored form would show.
    ASSERT_TRUE(raster.Rotate(nullptr, 30));
    skRaster turned;
    ASSERT_TRUE(unarchived(stored([&](CArchive& ar) { raster.Serialize(ar); }), [&](CArchive& ar) { turned.Serialize(ar); }));
    EXPECT_EQ(turned.m_bits, raster.m_bits);
    EXPECT_EQ(turned.m_rect, raster.m_rect);
    EXPECT_EQ(turned.m_sourceRect, raster.m_sourceRect);
    EXPECT_EQ(turned.m_originY, 70.0);
    EXPECT_EQ(turned.m_scale, 2.5);
    EXPECT_TRUE(turned.m_palette.empty());
}

TEST_F(RasterStoreTest, Version1ArchivesCarryTheSourceBytes)
{
    // Version 1, raw pixels: the source bytes follow the source size.
    QByteArray v1 = dotsStored(1);
    // Comes to 80: version, compression, bit count, resolution unit, two resolutions, colour
    // count, then the header of 40 bytes with its 8 bytes of colours.
    const qsizetype sourceSizeAt = 4 + 4 + 2 + 2 + 16 + 4 + 48;
    v1.replace(4, 4, le(std::int32_t(0)));                                     // compression: none
    v1.insert(sourceSizeAt + 4, QByteArray::fromHex("0102030405060708")); // the source bytes
    // Offset 112, with the 8 inserted bytes counted in, is the packed size. Raw pixels have no
    // such field, so 4 + 8 bytes give way to 8.
    const qsizetype packedAt = sourceSizeAt + 4 + 8 + 16 + 4;
    v1.replace(packedAt, 4 + 8, QByteArray::fromHex("8000000040000000")); // raw rows in place of the packed ones
    skRaster loaded;
    ASSERT_TRUE(unarchived(v1, [&](CArchive& ar) { loaded.Serialize(ar); }));
    // These bytes differ from the pixels, so they can only have come from the archive.
    EXPECT_EQ(loaded.m_sourceBits, QByteArray::fromHex("0102030405060708"));
    EXPECT_EQ(loaded.m_bits, QByteArray::fromHex("8000000040000000"));
}

// Each case damages one thing in a valid sequence and feeds it to both loaders. The archive form
// must throw and the storage form return false, and either way the raster keeps the picture it
// had.
TEST_F(RasterStoreTest, StoredUnderlaysThatDoNotFitTheirDataAreRefused)
{
    const QByteArray good = dotsStored();
    const qsizetype colorCountAt = 4 + 4 + 2 + 2 + 16;
    const qsizetype bitsSizeAt = colorCountAt + 4 + 48 + 4 + 16;
    const qsizetype rectAt = bitsSizeAt + 4 + 4 + 8;
    // Overwrites as many bytes as it is given, so the length and all later offsets stay valid.
    auto with = [&](qsizetype at, const QByteArray& bytes) {
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    // Some sizes are picked to catch arithmetic: 0x40000000 colours of 4 bytes make 2^32, which
    // wraps to 0 in 32 bits. A 3000 x 2000 rectangle at 1 bit needs 376 * 2000 = 752000 bytes
    // where 8 are stored.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cut short", good.left(good.size() - 1)},
        {"colour count beyond the data", with(colorCountAt, le(std::uint32_t(0x40000000)))},
        {"pixel size far beyond the packed data", with(bitsSizeAt, le(std::uint32_t(0xFFFFFF00)))},
        {"rectangle larger than its pixels", with(rectAt, rect(0, 0, 3000, 2000))},
        {"palette of another count", with(good.size() - 10, le(std::uint16_t(1)))},
        {"scale of 0", with(rectAt + 16 + 16, doubles({0}))},
        {"bit count 7", with(8, le(std::int16_t(7)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        skRaster raster;
        // A picture is loaded first so that a partly applied read would be seen.
        ASSERT_TRUE(raster.SetFromPackedDib(dots().Bytes()));
        const QByteArray before = raster.m_bits;
        EXPECT_THROW(unarchived(c.bytes, [&](CArchive& ar) { raster.Serialize(ar); }), CArchiveException);
        EXPECT_EQ(raster.m_bits, before);

        modeltest::Image storage;
        ASSERT_TRUE(storage.cs.CreateStorage(u"Raster"));
        ASSERT_TRUE(storage.cs.CreateStream(u"Raster"));
        storage.cs.m_stream->WriteBytes(c.bytes);
        storage.cs.LeaveStorage();
        storage.Reopen();
        // Index -1 reads the stream named Raster without a number, the one written just above.
        EXPECT_FALSE(raster.LoadSaveOle(storage.cs, false, -1));
        EXPECT_EQ(raster.m_bits, before);
        // The rectangle is checked too, since a loader could keep the pixels and still take over
        // the wrong size.
        EXPECT_EQ(raster.m_rect, (RasterRect{0, 0, 3, 2}));
    }
}
