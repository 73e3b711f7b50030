/*
 * Drives a cursor over a compound file held in a memory block: storages nest like folders and
 * streams hold the data. Creating or opening a storage also enters it, which raises m_depth and
 * keeps the former storage in m_parents, and LeaveStorage goes back up one level. A stream is made
 * or opened in the current storage and handed out as m_stream, which the tests reset before
 * opening it again. Calls return true or false and storage errors stay in m_result. Most contents
 * are checked by reading back what was written, in part through a second cursor on the same bytes.
 */
#include "core/persist/CCompoundStorage.h"

#include <gtest/gtest.h>

using namespace platform::storage;

namespace {

// A cursor with a fresh image, made the way the document's owners make one:
// an empty block that cannot be opened, then created.
struct FreshImage {
    std::shared_ptr<MemoryBlock> block = MemoryBlock::allocate(0);
    CCompoundStorage cs;
    FreshImage()
    {
        EXPECT_FALSE(cs.OpenOnHGlobal(block));
        EXPECT_TRUE(cs.CreateOnHGlobal(block));
    }
};

// Reads a whole stream of the current storage. The marker text tells a missing stream from an
// empty one, and the stream is let go before returning so that the cursor is free for the next.
QByteArray streamBytes(CCompoundStorage& cs, const QString& name)
{
    if (!cs.OpenStream(name))
        return QByteArray("<missing>");
    QByteArray bytes;
    cs.m_stream->ReadBytes(cs.m_stream->Size(), bytes);
    cs.m_stream.reset();
    return bytes;
}

} // namespace

// A cursor without an image must answer every call with false instead of reaching through its null
// storage pointers.
TEST(CCompoundStorage, StartsWithoutImage)
{
    CCompoundStorage cs;
    EXPECT_EQ(cs.m_root, nullptr);
    EXPECT_EQ(cs.m_current, nullptr);
    EXPECT_EQ(cs.m_stream, nullptr);
    EXPECT_EQ(cs.m_depth, 0);
    EXPECT_EQ(cs.m_mode, StgmReadWrite);
    EXPECT_EQ(cs.m_version, 0);
    EXPECT_EQ(cs.m_flag, 0);
    EXPECT_EQ(cs.m_extra, 0);
    EXPECT_EQ(cs.GetSize(), 0u);
    // Without a current storage nothing can be entered or opened.
    EXPECT_FALSE(cs.CreateStorage(u"Wall"));
    EXPECT_FALSE(cs.StorageExists(u"Wall"));
    EXPECT_FALSE(cs.CreateStream(u"Size"));
    EXPECT_FALSE(cs.LeaveStorage());
}

// A block is accepted by its contents, not its size: 4096 bytes without a valid header fail like
// an empty block. After a failure m_current stays null, so later calls find nothing to work on.
TEST(CCompoundStorage, OpenFailsOnEmptyOrForeignBlock)
{
    CCompoundStorage cs;
    EXPECT_FALSE(cs.OpenOnHGlobal(MemoryBlock::allocate(0)));
    EXPECT_TRUE(Failed(cs.m_result));
    EXPECT_EQ(cs.m_current, nullptr);
    EXPECT_FALSE(cs.OpenOnHGlobal(MemoryBlock::fromBytes("this is not a compound file, just some text.....")));
    EXPECT_EQ(cs.m_result, StgInvalidHeader);
    EXPECT_FALSE(cs.OpenOnHGlobal(MemoryBlock::allocate(4096)));
}

TEST(CCompoundStorage, DamagedImageFailsToOpen)
{
    FreshImage image;
    ASSERT_TRUE(image.cs.CreateStorage(u"CorbelDoc"));
    ASSERT_TRUE(image.cs.CreateStream(u"CorbelDoc"));
    // 5000 bytes make the image long enough that losing its last 1024 still leaves a header to
    // recognise. The error is therefore a corrupt file, not an invalid header.
    ASSERT_TRUE(image.cs.m_stream->WriteBytes(QByteArray(5000, 'x')));
    const std::uint32_t size = image.cs.GetSize();
    image.cs.Close();

    // The image cut short, as a truncated layout file would hand it over.
    CCompoundStorage cs;
    EXPECT_FALSE(cs.OpenOnHGlobal(MemoryBlock::fromBytes(image.block->bytes().left(size - 1024))));
    EXPECT_EQ(cs.m_result, StgDocFileCorrupt);
    EXPECT_EQ(cs.m_current, nullptr);
    EXPECT_FALSE(cs.OpenStorage(u"CorbelDoc"));
    // The same bytes at full length open, which shows that the cut alone caused the failure.
    EXPECT_TRUE(cs.OpenOnHGlobal(MemoryBlock::fromBytes(image.block->bytes().left(size))));
}

TEST(CCompoundStorage, HundredStoragesDeepIsTheLimit)
{
    FreshImage image;
    CCompoundStorage& cs = image.cs;
    for (int i = 0; i < CCompoundStorage::MaxDepth; ++i)
        ASSERT_TRUE(cs.CreateStorage(QStringLiteral("Level.%1").arg(i))) << i;
    // The number is written out so that a change of MaxDepth is noticed here. Each created storage
    // is entered at once, so the loop nests its hundred names instead of placing them side by
    // side.
    ASSERT_EQ(cs.m_depth, 100);
    const auto deepest = cs.m_current;

    // At the limit nothing reaches the storage: the recorded result stays.
    cs.m_result = 12345;
    EXPECT_FALSE(cs.CreateStorage(u"Deeper"));
    EXPECT_FALSE(cs.OpenStorage(u"Deeper"));
    EXPECT_FALSE(cs.OpenOrCreateStorage(u"Deeper", true));
    EXPECT_FALSE(cs.StorageExists(u"Deeper"));
    EXPECT_EQ(cs.m_result, 12345);
    EXPECT_EQ(cs.m_depth, 100);
    EXPECT_EQ(cs.m_current, deepest);
    // Streams are still possible at the limit.
    EXPECT_TRUE(cs.CreateStream(u"Data"));

    // Going up one level frees a place, and one more storage fits again.
    ASSERT_TRUE(cs.LeaveStorage());
    EXPECT_EQ(cs.m_depth, 99);
    EXPECT_TRUE(cs.CreateStorage(u"Other"));
    EXPECT_EQ(cs.m_depth, 100);
}

// Leaving fails at the root and keeps it current, which lets callers climb with a loop that runs
// until LeaveStorage returns false.
TEST(CCompoundStorage, LeaveAtRootChangesNothing)
{
    FreshImage image;
    CCompoundStorage& cs = image.cs;
    const auto root = cs.m_current;
    EXPECT_FALSE(cs.LeaveStorage());
    EXPECT_EQ(cs.m_depth, 0);
    EXPECT_EQ(cs.m_current, root);
    EXPECT_EQ(cs.m_root, root);

    ASSERT_TRUE(cs.CreateStorage(u"CorbelDoc"));
    // The slot at the depth held before entering keeps the storage to return to.
    EXPECT_EQ(cs.m_parents[0], root);
    EXPECT_TRUE(cs.LeaveStorage());
    EXPECT_EQ(cs.m_current, root);
    EXPECT_FALSE(cs.LeaveStorage());
}

TEST(CCompoundStorage, CreatingAnExistingStorageFailsAndAStreamIsReplaced)
{
    FreshImage image;
    CCompoundStorage& cs = image.cs;
    ASSERT_TRUE(cs.CreateStorage(u"Wall"));
    ASSERT_TRUE(cs.LeaveStorage());
    const auto root = cs.m_current;

    EXPECT_FALSE(cs.CreateStorage(u"Wall"));
    EXPECT_EQ(cs.m_result, StgFileAlreadyExists);
    EXPECT_FALSE(cs.CreateStorage(u"WALL")); // names compare without case
    EXPECT_EQ(cs.m_depth, 0);
    EXPECT_EQ(cs.m_current, root);
    // The name of the last request is kept even though the request failed.
    EXPECT_EQ(cs.m_name, u"WALL");

    ASSERT_TRUE(cs.CreateStream(u"Size"));
    ASSERT_TRUE(cs.m_stream->WriteInt32(7));
    ASSERT_TRUE(cs.m_stream->WriteInt32(8));
    cs.m_stream.reset();
    // Creating a stream that exists empties it. Eight bytes were written before and four now, so
    // reading back exactly four proves that no old tail remains. The other spelling reaches the
    // same stream.
    ASSERT_TRUE(cs.CreateStream(u"size"));
    ASSERT_TRUE(cs.m_stream->WriteInt32(9));
    cs.m_stream.reset();
    EXPECT_EQ(streamBytes(cs, u"Size"_qs), QByteArray("\x09\0\0\0", 4));
}

TEST(CCompoundStorage, StorageExistsNeverMoves)
{
    FreshImage image;
    CCompoundStorage& cs = image.cs;
    // The cursor stays inside "Data.0" at depth 1, next to a storage "Group" and a stream that
    // bears the name "Data.0" itself.
    ASSERT_TRUE(cs.CreateStorage(u"Data.0"));
    ASSERT_TRUE(cs.CreateStorage(u"Group"));
    ASSERT_TRUE(cs.LeaveStorage());
    ASSERT_TRUE(cs.CreateStream(u"Data.0"));
    cs.m_stream.reset();
    const auto current = cs.m_current;

    struct Case { const char16_t* name; bool exists; };
    for (const Case& c : {Case{u"Group", true}, Case{u"group", true}, Case{u"Wall", false},
                          Case{u"Data.0", false} /* a stream, not a storage */}) {
        EXPECT_EQ(cs.StorageExists(c.name), c.exists) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(cs.m_depth, 1);
        EXPECT_EQ(cs.m_current, current);
    }
    // The last probe met a stream where a storage was asked for, and that is reported as not
    // found.
    EXPECT_EQ(cs.m_result, StgFileNotFound);
}

TEST(CCompoundStorage, OpenOrCreateFallsBackOnlyWhenAsked)
{
    FreshImage image;
    CCompoundStorage& cs = image.cs;
    // Without permission to create, a missing name fails and the depth stays. With it, the storage
    // is made and entered.
    EXPECT_FALSE(cs.OpenOrCreateStorage(u"Layer", false));
    EXPECT_EQ(cs.m_depth, 0);
    EXPECT_TRUE(cs.OpenOrCreateStorage(u"Layer", true));
    EXPECT_EQ(cs.m_depth, 1);
    EXPECT_FALSE(cs.OpenOrCreateStream(u"Layer.0", false));
    EXPECT_TRUE(cs.OpenOrCreateStream(u"Layer.0", true));
    ASSERT_TRUE(cs.m_stream->WriteInt32(42));
    cs.m_stream.reset();
    // Opening again finds the stream with its contents, not a new empty one.
    EXPECT_TRUE(cs.OpenOrCreateStream(u"Layer.0", true));
    // Creating would have emptied the stream, so the four bytes show that opening is tried first.
    EXPECT_EQ(cs.m_stream->Size(), 4u);
}

// A name of 31 characters is taken, one of 32 is refused with StgInvalidName and an empty one is
// refused too. None of the refusals enters anything, so the depth ends at 0.
TEST(CCompoundStorage, NamesHoldAtMost31Characters)
{
    FreshImage image;
    CCompoundStorage& cs = image.cs;
    const QString longest(31, u'W');
    EXPECT_TRUE(cs.CreateStorage(longest));
    EXPECT_TRUE(cs.LeaveStorage());
    EXPECT_FALSE(cs.CreateStorage(longest + u'W'));
    EXPECT_EQ(cs.m_result, StgInvalidName);
    EXPECT_FALSE(cs.CreateStream(QString(300, u'S')));
    EXPECT_EQ(cs.m_result, StgInvalidName);
    EXPECT_FALSE(cs.CreateStream(u""));
    EXPECT_EQ(cs.m_depth, 0);
}

// The owners' round trip: write the model into a block, frame it by its size,
// read it back from a zero-filled block of that size. Storages are entered
// again during the same write, as writers of a base class and of a subclass do.
TEST(CCompoundStorage, ImageRoundTripWithReenteredStorages)
{
    // Declared outside the block so that the bytes outlive the writing cursor and its image.
    QByteArray framed;
    {
        FreshImage image;
        CCompoundStorage& cs = image.cs;
        cs.m_version = 103;
        ASSERT_TRUE(cs.OpenOrCreateStorage(u"CorbelDoc", true));
        ASSERT_TRUE(cs.OpenOrCreateStorage(u"DataList", true));
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(cs.CreateStorage(QStringLiteral("Data.%1").arg(i)));
            ASSERT_TRUE(cs.CreateStorage(u"Wall"));
            ASSERT_TRUE(cs.CreateStream(u"Wall"));
            ASSERT_TRUE(cs.m_stream->WriteDouble(1000.5 * i));
            ASSERT_TRUE(cs.WriteText(*cs.m_stream, QStringLiteral("壁%1").arg(i)));
            cs.m_stream.reset();
            EXPECT_EQ(cs.m_current->Commit(StgcDefault), StgOk);
            // One call leaves "Wall" and the other "Data.i", back to "DataList". With only one,
            // the next "Data.i" would be made inside the previous one.
            ASSERT_TRUE(cs.LeaveStorage());
            ASSERT_TRUE(cs.LeaveStorage());
        }
        // A later writer enters "Data.1/Wall" again and adds its "._1" stream.
        ASSERT_TRUE(cs.OpenOrCreateStorage(u"Data.1", true));
        ASSERT_TRUE(cs.OpenOrCreateStorage(u"Wall", true));
        ASSERT_TRUE(cs.CreateStream(u"Wall._1"));
        ASSERT_TRUE(cs.m_stream->WriteInt32(-5));
        cs.m_stream.reset();
        // Climbs to the root from wherever the last writer stopped; the failing call at the root
        // ends the loop.
        while (cs.LeaveStorage()) {
        }
        const std::uint32_t size = cs.GetSize();
        ASSERT_GT(size, 0u);
        ASSERT_EQ(size % 512, 0u);
        // The reported size is the block's full length in whole units of 512 bytes, so a reader
        // who is given that many bytes has the complete image.
        ASSERT_EQ(qsizetype(size), image.block->size());
        framed = image.block->bytes().left(size);
        cs.Close();
        EXPECT_EQ(cs.m_root, nullptr);
        EXPECT_EQ(image.block->bytes(), framed); // closing wrote nothing new
    }

    auto block = MemoryBlock::allocate(framed.size());
    std::copy(framed.begin(), framed.end(), block->data());
    CCompoundStorage cs;
    cs.m_version = 103;
    ASSERT_TRUE(cs.OpenOnHGlobal(block));
    // Names are looked up in the current storage only, never further down.
    EXPECT_FALSE(cs.OpenStorage(u"DataList")); // it lives in "CorbelDoc"
    ASSERT_TRUE(cs.OpenStorage(u"CorbelDoc"));
    ASSERT_TRUE(cs.OpenStorage(u"DataList"));
    for (int i = 0; i < 3; ++i) {
        // Written as "Data.i" and found in lower case, since names compare without case.
        ASSERT_TRUE(cs.OpenStorage(QStringLiteral("data.%1").arg(i)));
        EXPECT_TRUE(cs.StorageExists(u"Wall"));
        EXPECT_FALSE(cs.StorageExists(u"Door"));
        ASSERT_TRUE(cs.OpenStorage(u"Wall"));
        ASSERT_TRUE(cs.OpenStream(u"Wall"));
        double x = 0;
        QString text;
        EXPECT_TRUE(cs.m_stream->ReadDouble(x));
        EXPECT_TRUE(cs.ReadText(*cs.m_stream, text));
        // Multiples of 1000.5 this small are exact in a double, so equality is the right test.
        EXPECT_EQ(x, 1000.5 * i);
        EXPECT_EQ(text, QStringLiteral("壁%1").arg(i));
        // Only "Data.1" was entered a second time and got the extra stream. That its "Wall" stream
        // is still readable shows that entering again kept the contents.
        EXPECT_EQ(cs.OpenStream(u"Wall._1"), i == 1);
        cs.LeaveStorage();
        cs.LeaveStorage();
    }
    cs.Close();
    EXPECT_EQ(block->bytes(), framed); // reading changes nothing
}

// The fields follow each other without padding, 4 + 8 + 1 + 8 + 4 = 25 bytes, lowest byte first.
// The single byte in the middle would expose any alignment of the number after it. 0x01020304 is
// stored as 04 03 02 01, and -2 as fe followed by seven ff.
TEST(CCompoundStorage, FixedWidthsAreLittleEndian)
{
    FreshImage image;
    CCompoundStorage& cs = image.cs;
    ASSERT_TRUE(cs.CreateStream(u"CorbelDoc"));
    cs.m_stream->WriteInt32(0x01020304);
    cs.m_stream->WriteDouble(1.5);
    cs.m_stream->WriteByte(0xAB);
    cs.m_stream->WriteInt64(-2);
    cs.m_stream->WriteFloat(-0.25f);
    cs.m_stream.reset();
    EXPECT_EQ(streamBytes(cs, u"CorbelDoc"_qs),
              QByteArray::fromHex("04030201" "000000000000f83f" "ab" "feffffffffffffff" "000080be"));
}

// Up to version 100 the length counts bytes: the sign takes two and the letter one, so 3. From 101
// on it counts 16-bit characters, so the same text has length 2 and four bytes of data. Empty text
// is just a zero length in both forms.
TEST(CCompoundStorage, TextFollowsTheFormatVersion)
{
    struct Case {
        int version;
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {103, u"壁A"_qs, QByteArray::fromHex("02000000" "c158" "4100")},
        {101, u"壁A"_qs, QByteArray::fromHex("02000000" "c158" "4100")},
        {100, u"壁A"_qs, QByteArray::fromHex("03000000" "95c7" "41")},
        {28, u"壁A"_qs, QByteArray::fromHex("03000000" "95c7" "41")},
        {25, u""_qs, QByteArray::fromHex("00000000")},
        {103, u""_qs, QByteArray::fromHex("00000000")},
    };
    for (const Case& c : cases) {
        FreshImage image;
        CCompoundStorage& cs = image.cs;
        cs.m_version = c.version;
        ASSERT_TRUE(cs.CreateStream(u"Text"));
        ASSERT_TRUE(cs.WriteText(*cs.m_stream, c.text));
        cs.m_stream.reset();
        ASSERT_TRUE(cs.OpenStream(u"Text"));
        QByteArray written;
        cs.m_stream->ReadBytes(cs.m_stream->Size(), written);
        EXPECT_EQ(written.toHex(), c.bytes.toHex()) << c.version;
        // Goes back to the start, because reading the raw bytes moved the position to the end.
        cs.m_stream->Seek(0, SeekOrigin::Set);
        QString back;
        EXPECT_TRUE(cs.ReadText(*cs.m_stream, back));
        EXPECT_EQ(back, c.text) << c.version;
    }
}

// The length has to be checked against what the stream still holds before any text is read. On
// refusal the target is emptied, so the caller never keeps the old text by mistake.
TEST(CCompoundStorage, ReadTextRefusesBadLengths)
{
    const QByteArray cases[] = {
        QByteArray::fromHex("ffffffff"),         // negative
        QByteArray::fromHex("05000000" "41004200"), // five characters promised, two there
        QByteArray::fromHex("ffffff7f"),         // far beyond the stream
        QByteArray::fromHex("0100"),             // no whole length
    };
    // Both forms are tried because the length means different things: five characters need ten
    // bytes at 103 and five at 28, and only four follow.
    for (const int version : {103, 28}) {
        for (const QByteArray& bytes : cases) {
            FreshImage image;
            CCompoundStorage& cs = image.cs;
            cs.m_version = version;
            ASSERT_TRUE(cs.CreateStream(u"Text"));
            cs.m_stream->WriteBytes(bytes);
            cs.m_stream->Seek(0, SeekOrigin::Set);
            QString text = u"old"_qs;
            EXPECT_FALSE(cs.ReadText(*cs.m_stream, text)) << bytes.toHex().constData();
            EXPECT_TRUE(text.isEmpty());
        }
    }
}

TEST(CCompoundStorage, ReadOnlyModeRefusesChanges)
{
    FreshImage image;
    ASSERT_TRUE(image.cs.CreateStorage(u"Layer"));
    image.cs.Close();

    CCompoundStorage cs;
    // The mode has to be set before opening, as it is applied to the image being opened.
    cs.m_mode = StgmRead;
    ASSERT_TRUE(cs.OpenOnHGlobal(image.block));
    EXPECT_TRUE(cs.OpenStorage(u"Layer"));
    // Opening a storage still works, but creating a stream or a storage is denied, and the refused
    // storage does not change the depth.
    EXPECT_FALSE(cs.CreateStream(u"Layer.0"));
    EXPECT_EQ(cs.m_result, StgAccessDenied);
    EXPECT_FALSE(cs.CreateStorage(u"Sub"));
    EXPECT_EQ(cs.m_depth, 1);
}

// Creating a new image on a cursor that stands two levels deep drops the old one without a Close:
// depth, current storage and parents start afresh.
TEST(CCompoundStorage, NewImageReplacesTheOpenOne)
{
    FreshImage image;
    CCompoundStorage& cs = image.cs;
    ASSERT_TRUE(cs.CreateStorage(u"A"));
    ASSERT_TRUE(cs.CreateStorage(u"B"));
    auto other = MemoryBlock::allocate(0);
    ASSERT_TRUE(cs.CreateOnHGlobal(other));
    EXPECT_EQ(cs.m_depth, 0);
    EXPECT_EQ(cs.m_current, cs.m_root);
    EXPECT_FALSE(cs.StorageExists(u"A"));
    EXPECT_EQ(cs.m_parents[0], nullptr);
    // The first image was written out when it was let go.
    CCompoundStorage first;
    // The old image's block is still held by the fixture, and a second cursor finds both nested
    // storages in it.
    ASSERT_TRUE(first.OpenOnHGlobal(image.block));
    EXPECT_TRUE(first.OpenStorage(u"A"));
    EXPECT_TRUE(first.StorageExists(u"B"));
}
