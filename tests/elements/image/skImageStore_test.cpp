// Both stored forms of an image byte for byte, the picture decoded again on
// loading with the stored size kept, corners rebuilt for an image stored
// without them, and damaged streams refused while a list keeps its other objects.
#include "elements/LineFixture.h"
#include "elements/image/ImageFixture.h"

#include "core/skDataList.h"
#include "elements/image/skImage.h"
#include "platform/classlib/Exceptions.h"

#include <gtest/gtest.h>

using namespace elementtest;

namespace {

// These helpers build the expected streams piece by piece from the bytes a value has in memory,
// independently of the code that writes an image.
QByteArray u32(std::uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }
QByteArray i32(std::int32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }
// The length counts UTF-16 units, not bytes, and no terminator follows: "p" takes 4 bytes for the
// length 1 and 2 bytes for the letter.
QByteArray utf16(const QString& s) { return i32(std::int32_t(s.size())) + QByteArray(reinterpret_cast<const char*>(s.utf16()), 2 * s.size()); }

class ImageStoreTest : public ::testing::Test, protected LineFixture
{
protected:
    void SetUp() override
    {
        png = imagetest::pngOf(imagetest::redOverBlue(3, 2));
        Fill(image);
    }
    // A picture of 3 x 2 pixels stored with a size it does not give.
    skImage& Fill(skImage& i)
    {
        i.m_layer = 4;
        i.m_data = png;
        i.m_path = QStringLiteral("C:\\図面\\a.png");
        i.m_extension = QStringLiteral("png");
        i.m_width = 600;
        i.m_height = 400;
        i.m_x = 10;
        i.m_y = -20;
        // A move by nothing rebuilds the corners and bounds from the centre and size, so it has to
        // come after those are set.
        i.MoveBy(0, 0);
        return i;
    }
    // The centre (10, -20) with half of 600 x 400 on each side gives x from -290 to 310 and y from
    // -220 to 180. The order is top left, bottom left, bottom right, top right, with y pointing
    // up.
    QByteArray CornerBytes() const { return doubles({-290, 180, -290, -220, 310, -220, 310, 180}); }
    QByteArray png;
    skImage image;
};

} // namespace

TEST_F(ImageStoreTest, ArchiveFormIsTheBaseThenTheFieldsAndTheCornerArray)
{
    // The base part is recorded from the base class itself, so the comparison covers only what an
    // image adds after it. It also gives the offset of the data size used further down.
    const QByteArray base = stored([&](CArchive& ar) { image.skPrimitive::Serialize(ar); });
    const QByteArray texts = stored([&](CArchive& ar) { ar << image.m_path << image.m_extension; });
    // The height is stored before the width. The corner count takes two bytes here but four in the
    // storage form, and its length is passed explicitly because the literal contains a zero byte.
    const QByteArray expected = base + u32(std::uint32_t(png.size())) + png + texts + i32(400) + i32(600)
        + doubles({10, -20}) + QByteArray("\x04\x00", 2) + CornerBytes();
    EXPECT_EQ(archived(image), expected);

    skImage loaded;
    ASSERT_TRUE(fromArchive(expected, loaded));
    EXPECT_EQ(loaded.m_data, png);
    EXPECT_EQ(loaded.m_path, image.m_path);
    EXPECT_EQ(loaded.m_width, 600); // the stored size, though the picture gives 15 x 10
    EXPECT_EQ(loaded.m_height, 400);
    ASSERT_NE(loaded.m_picture, nullptr);
    EXPECT_EQ(loaded.m_picture->GetWidth(), 3u);
    EXPECT_EQ(loaded.m_corners.size(), 4u);
    EXPECT_EQ(loaded.m_corners[2].x, 310.0);

    skImage cut;
    // One byte less cuts the last corner, and loading must throw instead of returning a partial
    // image.
    EXPECT_THROW(fromArchive(expected.left(expected.size() - 1), cut), CArchiveException);
    // A data size far beyond the archive is refused before anything is allocated.
    QByteArray huge = expected;
    // The data size is the first field after the base, so the four bytes at that offset are
    // replaced.
    huge.replace(base.size(), 4, u32(0xFFFFFFF0));
    EXPECT_THROW(fromArchive(huge, cut), CArchiveException);
}

TEST_F(ImageStoreTest, AnImageStoredWithoutCornersGetsThem)
{
    // The archive then holds a count of zero, and loading has to work the corners out from the
    // centre and size.
    image.m_corners.clear();
    const QByteArray bytes = archived(image);
    skImage loaded;
    ASSERT_TRUE(fromArchive(bytes, loaded));
    ASSERT_EQ(loaded.m_corners.size(), 4u);
    EXPECT_EQ(loaded.m_corners[0].x, -290.0);
    EXPECT_EQ(loaded.m_corners[0].y, 180.0);
    platform::gdi::RecordingDC dc;
    loaded.Draw(ViewTransform{0, 0, 10, 0}, dc, 0, 0, nullptr, -1); // draws rather than failing
    EXPECT_EQ(dc.CallsOf(platform::gdi::Op::StretchImage).size(), 1u);
}

TEST_F(ImageStoreTest, StorageFormHoldsUtf16TextsWhateverTheVersion)
{
    for (const int version : {103, 28}) {
        SCOPED_TRACE(version);
        modeltest::Image storage(version);
        // The index becomes part of the name: 3 gives Image.3, while -1 gives plain Image.
        ASSERT_TRUE(image.LoadSaveOle(storage.cs, true, 3));
        storage.Reopen();
        ASSERT_TRUE(storage.cs.OpenStorage(u"Image.3"));
        EXPECT_TRUE(storage.Elements().contains(QStringLiteral("Image.3")));
        const QByteArray expected = u32(std::uint32_t(png.size())) + png + utf16(image.m_path) + utf16(QStringLiteral("png"))
            + i32(400) + i32(600) + doubles({10, -20}) + i32(4) + CornerBytes();
        EXPECT_EQ(storage.Stream(QStringLiteral("Image.3")), expected);
        // Back to the level that holds Image.3, because loading opens that storage by itself.
        storage.cs.LeaveStorage();

        skImage loaded;
        ASSERT_TRUE(loaded.LoadSaveOle(storage.cs, false, 3));
        EXPECT_EQ(loaded.m_layer, 4);
        EXPECT_EQ(loaded.m_path, image.m_path);
        EXPECT_EQ(loaded.m_width, 600);
        ASSERT_NE(loaded.m_picture, nullptr);
        EXPECT_TRUE(loaded.m_picture->IsValid());
        EXPECT_EQ(loaded.m_corners[3].y, 180.0);

        // Missing: nothing read, still success; what the image had is decoded again.
        EXPECT_TRUE(loaded.LoadSaveOle(storage.cs, false, 9));
        EXPECT_EQ(loaded.m_width, 600);
        EXPECT_TRUE(loaded.m_picture->IsValid());
    }
}

TEST_F(ImageStoreTest, DamagedStreamsAreRefusedAndTheListKeepsTheRest)
{
    // The smallest complete stream: no picture data, two short texts, height 1, width 2, the
    // centre (3, 4) and no corners. The corner count is its last four bytes, so the cases below
    // cut those off to put in another count. Cutting 10 bytes takes the count and 6 bytes of the
    // last double.
    const QByteArray good = u32(0) + utf16("p") + utf16("png") + i32(1) + i32(2) + doubles({3, 4}) + i32(0);
    const struct
    {
        const char* name;
        QByteArray stream;
        bool complete;
    } cases[] = {
        {"whole, without data and corners", good, true},
        {"data beyond the stream", u32(1000) + QByteArray(10, 'x'), false},
        {"negative text length", u32(0) + i32(-1), false},
        {"text beyond the stream", u32(0) + i32(0x40000000), false},
        {"corner count beyond the stream", good.left(good.size() - 4) + i32(0x7FFFFFFF), false},
        {"negative corner count", good.left(good.size() - 4) + i32(-4), false},
        {"cut in the doubles", good.left(good.size() - 10), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        modeltest::Image storage;
        // The storage and the stream inside it share one name, as in a saved image, so the loader
        // finds the bytes written by hand.
        ASSERT_TRUE(storage.cs.CreateStorage(u"Image"));
        ASSERT_TRUE(storage.cs.CreateStream(u"Image"));
        storage.cs.m_stream->WriteBytes(c.stream);
        storage.cs.LeaveStorage();
        storage.Reopen();
        skImage loaded;
        EXPECT_EQ(loaded.LoadSaveOle(storage.cs, false, -1), c.complete);
        if (c.complete) {
            EXPECT_EQ(loaded.m_width, 2);
            EXPECT_EQ(loaded.m_corners.size(), 4u); // rebuilt
        }
    }

    // A list of three images whose middle one is damaged keeps the other two.
    modeltest::Image storage;
    skDataList list;
    for (int i = 0; i < 3; ++i) {
        auto* member = new skImage;
        // The x of the centre is set to the index, so that an image can be recognised after
        // loading.
        Fill(*member).m_x = i;
        list.AddTailObject(member);
    }
    ASSERT_TRUE(list.LoadSaveOle(storage.cs, true, -1));
    ASSERT_TRUE(storage.cs.OpenStorage(u"DataList"));
    // The entries are numbered from 0, so Data.1 is the middle one.
    ASSERT_TRUE(storage.cs.OpenStorage(u"Data.1"));
    ASSERT_TRUE(storage.cs.OpenStorage(u"Image"));
    ASSERT_TRUE(storage.cs.OpenStream(u"Image"));
    // Six bytes keep the data size and two bytes of the picture, so the size now points beyond the
    // end of the stream.
    storage.cs.m_stream->SetSize(6);
    // One LeaveStorage for each of the three storages opened above, which returns to the root
    // before reopening.
    storage.cs.LeaveStorage();
    storage.cs.LeaveStorage();
    storage.cs.LeaveStorage();
    storage.Reopen();
    skDataList loaded;
    ASSERT_TRUE(loaded.LoadSaveOle(storage.cs, false, -1));
    // Loading the list still succeeds: the damaged entry is left out and counted in the report,
    // and the last image keeps its x of 2.
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetLoadReport().unreadableEntries, 1u);
    auto* last = dynamic_cast<skImage*>(loaded.GetObjects().GetTail());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_x, 2.0);
    EXPECT_TRUE(last->m_picture->IsValid());
}
