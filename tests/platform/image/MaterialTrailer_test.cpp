/*
 * Checks the reading of the "MTB" trailer behind a bitmap on files built in memory. Each file is a
 * small picture followed by the bytes of an mtbtest::Trailer, whose descriptors and values are
 * added before Bytes() joins them. Most tests go through ReadMaterialAttributes, which finds the
 * end of the picture itself and fills a record; the last one drives MaterialTrailer directly and
 * has to pass that position. Broken files start as valid trailers and are changed just before they
 * are turned into bytes.
 */
#include "platform/image/MaterialTrailer.h"

#include "MaterialBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace platform::image;

namespace {

// Lays out mode at bytes 20 to 23, a at 24 to 31 and b at 32 to 39, and leaves the rest zero.
// memcpy is used because these places in a byte array need not be aligned for a double.
QByteArray attachBlock(std::int32_t mode, double a, double b)
{
    QByteArray block(68, '\0');
    std::memcpy(block.data() + 20, &mode, 4);
    std::memcpy(block.data() + 24, &a, 8);
    std::memcpy(block.data() + 32, &b, 8);
    return block;
}

// Puts the two results side by side and lets photos default to wanted, as most tests need them.
TrailerError readBack(const QByteArray& file, MaterialAttributes& record, bool& hasTrailer, bool photos = true)
{
    return ReadMaterialAttributes(file, record, photos, hasTrailer);
}

} // namespace

TEST(MaterialTrailer, EveryRecognisedFieldIsFilled)
{
    // Pairs each descriptor name with the member it must fill, so one table drives both the
    // writing and the checking.
    const std::vector<std::pair<QString, QString MaterialAttributes::*>> texts = {
        {u"コメント"_qs, &MaterialAttributes::comment},   {u"名称"_qs, &MaterialAttributes::name},
        {u"型番"_qs, &MaterialAttributes::number},        {u"備考"_qs, &MaterialAttributes::remarks},
        {u"シリーズ"_qs, &MaterialAttributes::series},    {u"品名"_qs, &MaterialAttributes::productName},
        {u"色"_qs, &MaterialAttributes::colour},          {u"価格単位"_qs, &MaterialAttributes::priceUnit},
        {u"サイズW"_qs, &MaterialAttributes::width},      {u"サイズD"_qs, &MaterialAttributes::depth},
        {u"サイズT"_qs, &MaterialAttributes::height},     {u"特徴"_qs, &MaterialAttributes::features},
        {u"材質"_qs, &MaterialAttributes::material},      {u"スタイル"_qs, &MaterialAttributes::style},
        {u"メーカー名"_qs, &MaterialAttributes::makerName},
    };
    mtbtest::Trailer t;
    // The value is made from the name, so no two fields share a text and a value stored in the
    // wrong member is noticed.
    for (const auto& [name, field] : texts)
        t.Text(name, name + u"の値"_qs);
    t.Integer(u"金額"_qs, 12800);
    // Zero, because a record without this descriptor has aggregate 1, and a skipped value would
    // otherwise go unseen.
    t.Integer(u"集計対象"_qs, 0);
    t.Attach(attachBlock(3, 1.5, -2.25));
    // A descriptor of an unknown name whose offset points nowhere is skipped.
    t.descriptors.push_back({1, 1, 0xFFFFFFF0u, 0, u"その他"_qs});

    MaterialAttributes record;
    bool hasTrailer = false;
    ASSERT_EQ(readBack(mtbtest::Picture() + t.Bytes(), record, hasTrailer), TrailerError::None);
    EXPECT_TRUE(hasTrailer);
    for (const auto& [name, field] : texts)
        EXPECT_EQ(record.*field, name + u"の値"_qs) << name.toStdString();
    EXPECT_EQ(record.amount, 12800);
    EXPECT_EQ(record.aggregate, 0u);
    const QByteArray attach = attachBlock(3, 1.5, -2.25);
    // Compares the 68 bytes as a whole, so the zero bytes around the three numbers must arrive
    // unchanged as well.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(record.attach.data()), qsizetype(record.attach.size())), attach);
}

TEST(MaterialTrailer, PictureEndingAtItsDeclaredSizeHasAnEmptyRecord)
{
    MaterialAttributes record;
    // The record and the flag start with wrong content on purpose: the call must reset both even
    // when there is no trailer to read.
    record.comment = "stale";
    bool hasTrailer = true;
    ASSERT_EQ(readBack(mtbtest::Picture(), record, hasTrailer), TrailerError::None);
    EXPECT_FALSE(hasTrailer);
    EXPECT_TRUE(record.comment.isEmpty());
    EXPECT_EQ(record.aggregate, 1u);
    EXPECT_EQ(record.amount, 0);
    EXPECT_EQ(record.photoCount, 0);
    EXPECT_EQ(record.attach, (std::array<std::uint8_t, 68>{}));
}

// Covers a text and an integer, since a repeated name must replace the earlier value for both
// kinds.
TEST(MaterialTrailer, LaterOfTwoEqualNamesCounts)
{
    mtbtest::Trailer t;
    t.Text(u"名称"_qs, u"前"_qs);
    t.Integer(u"金額"_qs, 1);
    t.Text(u"名称"_qs, u"後"_qs);
    t.Integer(u"金額"_qs, 2);
    MaterialAttributes record;
    bool hasTrailer = false;
    ASSERT_EQ(readBack(mtbtest::Picture() + t.Bytes(), record, hasTrailer), TrailerError::None);
    EXPECT_EQ(record.name, u"後"_qs);
    EXPECT_EQ(record.amount, 2);
}

// The count descriptor limits the photos wherever it stands in the table, and at most 32 are taken
// from those listed before it.
TEST(MaterialTrailer, PhotosFollowTheCountAndTheLimitBeforeIt)
{
    struct Case
    {
        const char* what;
        std::function<void(mtbtest::Trailer&)> build;
        // Passed on as the photos argument; when false, the record must stay without photos even
        // though the count announces one.
        bool wanted;
        std::vector<QByteArray> photos;
    };
    // The photos differ in content, so the order and choice of those returned can be checked. The
    // dash after \xFF also ends the escape; a letter b directly behind it would be read as a
    // further hex digit.
    const QByteArray a("GIF89a-a"), b("\xFF\xD8\xFF-b"), c("BM-c");
    const std::vector<Case> cases = {
        {"count 2 over three photos gives two",
         [&](mtbtest::Trailer& t) {
             t.Integer(u"施工写真の数"_qs, 2);
             t.Photo(u"施工写真1"_qs, a);
             t.Photo(u"施工写真2"_qs, b);
             t.Photo(u"施工写真3"_qs, c);
         },
         true, {a, b}},
        {"count after the photos",
         [&](mtbtest::Trailer& t) {
             t.Photo(u"施工写真1"_qs, a);
             t.Photo(u"施工写真2"_qs, b);
             t.Integer(u"施工写真の数"_qs, 2);
         },
         true, {a, b}},
        {"an empty photo is left out",
         [&](mtbtest::Trailer& t) {
             t.Integer(u"施工写真の数"_qs, 3);
             t.Photo(u"施工写真1"_qs, a);
             t.Photo(u"施工写真2"_qs, {});
             t.Photo(u"施工写真3"_qs, c);
         },
         true, {a, c}},
        {"a count above the photos listed reads only those",
         [&](mtbtest::Trailer& t) {
             t.Integer(u"施工写真の数"_qs, 9);
             // The name has no number at its end here and still counts as a photo. The count of 9
             // is an upper limit, not a promise that nine exist.
             t.Photo(u"施工写真"_qs, a);
         },
         true, {a}},
        {"negative count", [&](mtbtest::Trailer& t) {
             t.Integer(u"施工写真の数"_qs, -1);
             t.Photo(u"施工写真1"_qs, a);
         },
         true, {}},
        {"photos not wanted",
         [&](mtbtest::Trailer& t) {
             t.Integer(u"施工写真の数"_qs, 1);
             t.Photo(u"施工写真1"_qs, a);
         },
         false, {}},
        {"no more than 32 before the count",
         [&](mtbtest::Trailer& t) {
             // Only the last of the 33 photos is c. The count of 40 would admit it, so a result of
             // 32 times a shows that the limit before the count held.
             for (int i = 0; i < 33; ++i)
                 t.Photo(u"施工写真"_qs + QString::number(i), i == 32 ? c : a);
             t.Integer(u"施工写真の数"_qs, 40);
         },
         true, std::vector<QByteArray>(32, a)},
    };
    for (const Case& k : cases) {
        mtbtest::Trailer t;
        k.build(t);
        MaterialAttributes record;
        bool hasTrailer = false;
        ASSERT_EQ(readBack(mtbtest::Picture() + t.Bytes(), record, hasTrailer, k.wanted), TrailerError::None) << k.what;
        EXPECT_EQ(record.photos, k.photos) << k.what;
    }
}

TEST(MaterialTrailer, DataThatPointsPastItsEndIsRefused)
{
    struct Case
    {
        const char* what;
        std::function<QByteArray()> file;
        TrailerError error;
    };
    // The cases address descriptors by position: 0 is the count, 1 the name, 2 the photo, 3 the
    // attach block. Keep this order when adding one. The change runs last, so it can alter header
    // fields, offsets and value bytes of a finished trailer.
    const auto withTrailer = [](const std::function<void(mtbtest::Trailer&)>& change) {
        mtbtest::Trailer t;
        t.Integer(u"施工写真の数"_qs, 1);
        t.Text(u"名称"_qs, u"机"_qs);
        t.Photo(u"施工写真1"_qs, "BM-photo");
        t.Attach(QByteArray(68, '\1'));
        change(t);
        return mtbtest::Picture() + t.Bytes();
    };
    // The error tells which stage refused the file: the bitmap, the trailer header, the table or a
    // single value. Three bytes starting with "BM" still count as no bitmap. A count of 0x7FFFFFFF
    // at 96 bytes per descriptor does not fit in 32 bits, so the table size must not wrap to
    // something small.
    const std::vector<Case> cases = {
        {"not a bitmap", [] { return QByteArray("GIF89a"); }, TrailerError::NotBmp},
        {"shorter than the file header", [] { return QByteArray("BM\x10"); }, TrailerError::NotBmp},
        {"shorter than the declared picture", [] { return mtbtest::Picture().chopped(1); }, TrailerError::Truncated},
        {"trailer header cut", [] { return mtbtest::Picture() + QByteArray("M\0T\0B\0", 6); }, TrailerError::Truncated},
        {"wrong signature", [&] { return withTrailer([](auto& t) { t.signature = "MTX"; }); }, TrailerError::Signature},
        {"table offset past the end", [&] { return withTrailer([](auto& t) { t.tableOffset = 0xFFFFFF00u; }); },
         TrailerError::Table},
        {"descriptor count past the end", [&] { return withTrailer([](auto& t) { t.countField = 0x7FFFFFFF; }); },
         TrailerError::Table},
        {"value area past the end", [&] { return withTrailer([](auto& t) { t.valueLengthField = 0xFFFFFFFFu; }); },
         TrailerError::Table},
        {"text offset outside the value area",
         [&] { return withTrailer([](auto& t) { t.descriptors[1].valueOffset = 0x7FFFFFF0u; }); }, TrailerError::Value},
        {"text without its end",
         [&] {
             return withTrailer([](auto& t) {
                 // Takes the size before the append, so the offset points at the two new letters.
                 // No zero unit follows them, and the value area ends there.
                 t.descriptors[1].valueOffset = std::uint32_t(t.values.size());
                 t.values.append("\x41\0\x42\0", 4);
             });
         },
         TrailerError::Value},
        {"attach block cut by the value area",
         [&] { return withTrailer([](auto& t) { t.descriptors[3].valueOffset = std::uint32_t(t.values.size() - 10); }); },
         TrailerError::Value},
        {"photo length past the value area",
         [&] {
             return withTrailer([](auto& t) {
                 // The length comes 4 bytes into the block. The name takes 4 bytes, so the block
                 // starts at 4 and its length at 8. Setting the lowest byte to F0 and the highest
                 // to 7F turns 8 into 0x7F0000F0.
                 const auto at = t.descriptors[2].valueOffset + 4;
                 t.values[at] = char(0xF0);
                 t.values[at + 3] = char(0x7F);
             });
         },
         TrailerError::Value},
    };
    for (const Case& k : cases) {
        MaterialAttributes record;
        bool hasTrailer = false;
        EXPECT_EQ(readBack(k.file(), record, hasTrailer), k.error) << k.what;
        // The name descriptor comes before the photo and the attach block, yet a failure in those
        // must not leave it in the record.
        EXPECT_TRUE(record.name.isEmpty() && record.photos.empty()) << k.what;
    }
}

TEST(MaterialTrailer, EntriesAndValuesForOtherReaders)
{
    mtbtest::Trailer t;
    t.Text(u"反射方法"_qs, u"鏡"_qs);
    // The first text takes 4 bytes (one character and its end), so these four lie at 4 to 7 and
    // close the value area.
    t.descriptors.push_back({1, 4, t.AddFixed(QByteArray("\1\2\3\4", 4)), 7, u"数値"_qs});
    const QByteArray file = mtbtest::Picture() + t.Bytes();
    MaterialTrailer trailer;
    ASSERT_EQ(trailer.Read(file, std::size_t(mtbtest::Picture().size())), TrailerError::None);
    ASSERT_EQ(trailer.Entries().size(), 2u);
    EXPECT_EQ(trailer.Text(trailer.Entries()[0]), u"鏡"_qs);
    EXPECT_EQ(trailer.Entries()[1].integer, 7);
    EXPECT_EQ(trailer.Fixed(trailer.Entries()[1], 4), QByteArray("\1\2\3\4", 4));
    // Five bytes from offset 4 would pass the end at 8. The block read just below fails too, as
    // its 8 leading bytes do not fit in the 4 that are left.
    EXPECT_EQ(trailer.Fixed(trailer.Entries()[1], 5), std::nullopt);
    EXPECT_EQ(trailer.Block(trailer.Entries()[1]), std::nullopt);
    // A start beyond the data must be refused before it is subtracted from the size, where an
    // unsigned difference would become huge.
    EXPECT_EQ(trailer.Read(file, std::size_t(file.size()) + 1), TrailerError::Truncated);
}
