/*
 * Checks the 64-bit object number as text, as two 32-bit halves, as archive bytes and as a stream
 * in a storage, then the counter that hands such numbers out. The storage cases write, reopen and
 * read back, and also read where the data is absent or too short. In both of those cases the load
 * answers true and the old value has to survive.
 */
#include "core/skPrimitiveID.h"

#include "ModelTestDoubles.h"

#include "core/skPrimitiveIDCreator.h"

#include <gtest/gtest.h>

using namespace modeltest;

namespace {

// The top bit is set, so signed formatting would show a minus, and no two bytes are equal, so a
// swapped order shows.
constexpr std::uint64_t kWide = 0xFEDC'BA98'7654'3210ull;

} // namespace

TEST(skPrimitiveID, TextIsUnsignedDecimal)
{
    EXPECT_EQ(FormatObjectID(0), QStringLiteral("0"));
    // The first value that needs the high half; its low half is zero.
    EXPECT_EQ(FormatObjectID(4294967296ull), QStringLiteral("4294967296"));
    EXPECT_EQ(FormatObjectID(kWide), QStringLiteral("18364758544493064720"));
    EXPECT_EQ(FormatObjectID(~0ull), QStringLiteral("18446744073709551615"));
    const skPrimitiveID id(kWide);
    EXPECT_EQ(id.Low(), 0x7654'3210u);
    EXPECT_EQ(id.High(), 0xFEDC'BA98u);
    EXPECT_EQ(MakeObjectID(id.Low(), id.High()), kWide);
}

TEST(skPrimitiveID, ArchiveIsEightLittleEndianBytes)
{
    skPrimitiveID id(kWide);
    const QByteArray bytes = stored([&](CArchive& ar) { id.Serialize(ar); });
    EXPECT_EQ(bytes, QByteArray::fromHex("1032547698badcfe"));
    skPrimitiveID loaded;
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }));
    EXPECT_EQ(loaded.GetValue(), kWide);
}

TEST(skPrimitiveID, StorageStreamIsNumberedByIndex)
{
    struct Case { int index; const char* stream; };
    // Index -1 gives the bare name, while 0 already gets a suffix.
    for (const Case& c : {Case{-1, "skPrimitiveID"}, Case{0, "skPrimitiveID.0"}, Case{7, "skPrimitiveID.7"}}) {
        Image image;
        skPrimitiveID id(kWide);
        EXPECT_TRUE(id.LoadSaveOle(c.index, image.cs, true));
        // The save enters a storage of its own and must leave it again, or the next access would
        // start one level too deep.
        EXPECT_EQ(image.cs.m_depth, 0);
        image.Reopen();
        EXPECT_EQ(image.Elements(), QStringList{"skPrimitiveID/"});
        ASSERT_TRUE(image.cs.OpenStorage(u"skPrimitiveID"));
        EXPECT_EQ(image.Elements(), QStringList{QString::fromLatin1(c.stream)});
        EXPECT_EQ(image.Stream(QString::fromLatin1(c.stream)), QByteArray::fromHex("1032547698badcfe"));
        image.cs.LeaveStorage();

        skPrimitiveID loaded;
        EXPECT_TRUE(loaded.LoadSaveOle(c.index, image.cs, false));
        EXPECT_EQ(loaded.GetValue(), kWide);
        // Under another number the stream is not there: the value stays.
        skPrimitiveID other(5);
        // For index -1 this looks for number 0, which must not fall back to the bare name.
        EXPECT_TRUE(other.LoadSaveOle(c.index + 1, image.cs, false));
        EXPECT_EQ(other.GetValue(), 5u);
        EXPECT_EQ(image.cs.m_depth, 0);
    }
}

TEST(skPrimitiveID, ShortStreamLeavesTheValue)
{
    Image image;
    image.cs.CreateStorage(u"skPrimitiveID");
    // Three bytes where eight are needed.
    skData::OpenStream(image.cs, u"skPrimitiveID", true)->WriteBytes(QByteArray::fromHex("010203"));
    image.cs.LeaveStorage();
    image.Reopen();
    skPrimitiveID id(9);
    EXPECT_TRUE(id.LoadSaveOle(-1, image.cs, false));
    // The value is taken whole or not at all: no mix of the three bytes and the old 9.
    EXPECT_EQ(id.GetValue(), 9u);
}

TEST(skPrimitiveIDCreator, CountsFromOneAndIsNotArchived)
{
    skPrimitiveIDCreator creator;
    EXPECT_EQ(creator.GetCounter(), 1u);
    // Next raises the counter first and then returns it, so a new creator hands out 2 and not 1.
    EXPECT_EQ(creator.Next(), 2u) << "a new document's first object";
    EXPECT_EQ(creator.Next(), 3u);
    creator.SetCounter(0xFFFF'FFFFull);
    EXPECT_EQ(creator.Next(), 0x1'0000'0000ull) << "carries into the high half";
    EXPECT_TRUE(stored([&](CArchive& ar) { creator.Serialize(ar); }).isEmpty());
    creator.Reset();
    EXPECT_EQ(creator.GetCounter(), 1u);
}
