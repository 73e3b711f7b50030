// The named values of parts and masters: replacing by key and both stored forms.
#include "core/CPrimitiveData.h"
#include "core/ModelTestDoubles.h"
#include "core/persist/CCompoundStorage.h"
#include "platform/classlib/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// The type selects the value that is stored: 1 the integer, 2 the double, 3 the text. Other types,
// such as 5 in these tests, store none of them.
CPrimitiveAttribute Item(const QString& key, std::int16_t type, std::int32_t i = 0, double d = 0,
                         const QString& text = {})
{
    CPrimitiveAttribute item;
    item.key = key;
    item.type = type;
    item.intValue = i;
    item.doubleValue = d;
    item.textValue = text;
    return item;
}

// One item of each kind. The first header has two different bytes so that a form keeping only the
// low one is noticed, and "odd" carries values that must not come back after loading.
CPrimitiveDataEx Sample()
{
    CPrimitiveDataEx data;
    data.m_headerA = 0x1234;
    data.m_headerB = -7;
    data.SetItem(Item(QStringLiteral("MAKER"), 3, 0, 0, QStringLiteral("テッサロ")));
    data.SetItem(Item(QStringLiteral("TOTAL"), 1, 4));
    data.SetItem(Item(QStringLiteral("STORAGE_SIZE_LITER"), 2, 0, 35.5));
    data.SetItem(Item(QStringLiteral("odd"), 5, 9, 9, QStringLiteral("not stored")));
    return data;
}

// The argument from is the number of items that were there before the load, so the four samples
// are expected right behind them and nothing after.
void ExpectItems(const CPrimitiveDataEx& data, qsizetype from = 0)
{
    ASSERT_EQ(data.GetCount(), from + 4);
    EXPECT_EQ(data.GetItem(from).textValue, QStringLiteral("テッサロ"));
    EXPECT_EQ(data.GetItem(from + 1).intValue, 4);
    EXPECT_EQ(data.GetItem(from + 2).doubleValue, 35.5);
    // A type without a value keeps only its key and type.
    const CPrimitiveAttribute& odd = data.GetItem(from + 3);
    EXPECT_EQ(odd.key, QStringLiteral("odd"));
    EXPECT_EQ(odd.type, 5);
    EXPECT_EQ(odd.intValue, 0);
    EXPECT_TRUE(odd.textValue.isEmpty());
}

TEST(PrimitiveData, SetItemReplacesOnlyTheFirstItemOfItsKey)
{
    CPrimitiveDataEx data = Sample();
    EXPECT_EQ(data.GetStorageSizeLiter(-1), 35.5);
    // Keys are compared with their case.
    EXPECT_EQ(data.FindItem(QStringLiteral("maker")), nullptr);
    // An appending load leaves two items of one key.
    const QByteArray bytes = stored([&](CArchive& ar) { data.Serialize(ar); });
    // Loading into the object that was stored doubles its items: indexes 4 to 7 repeat 0 to 3.
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { data.Serialize(ar); }));
    ASSERT_EQ(data.GetCount(), 8);
    // The first MAKER, at index 0, is removed and the new item goes to the end, so the count stays
    // 8. The loaded copy moves from index 4 to 3 and is now the first one a search meets.
    data.SetItem(Item(QStringLiteral("MAKER"), 3, 0, 0, QStringLiteral("new")));
    EXPECT_EQ(data.GetCount(), 8);
    EXPECT_EQ(data.FindItem(QStringLiteral("MAKER"))->textValue, QStringLiteral("テッサロ")); // the older one
    EXPECT_EQ(data.GetItem(7).textValue, QStringLiteral("new"));

    CPrimitiveDataEx empty;
    // Without a STORAGE_SIZE_LITER item the argument comes back as the default.
    EXPECT_EQ(empty.GetStorageSizeLiter(2.5), 2.5);
    EXPECT_EQ(empty.FindItem(QStringLiteral("MAKER")), nullptr);
}

TEST(PrimitiveData, ArchiveFormKeepsHeadersAndAppendsOnLoading)
{
    const CPrimitiveDataEx data = Sample();
    const QByteArray bytes = stored([&](CArchive& ar) { const_cast<CPrimitiveDataEx&>(data).Serialize(ar); });
    CPrimitiveDataEx read;
    read.SetItem(Item(QStringLiteral("before"), 1, 1));
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { read.Serialize(ar); }));
    // The archive keeps the whole first header; the storage form below keeps only 0x34 of it.
    EXPECT_EQ(read.m_headerA, 0x1234);
    EXPECT_EQ(read.m_headerB, -7);
    // The item set before loading stays at index 0, since this form appends.
    ExpectItems(read, 1);

    // A count beyond the data ends in an archive error, not a long allocation.
    QByteArray hostile = stored([](CArchive& ar) { ar << std::int32_t(0) << std::int32_t(0) << std::int32_t(0x7FFFFFFF); });
    // The stored data holds two zero headers and a count of 2147483647, with no items behind them.
    CPrimitiveDataEx victim;
    EXPECT_THROW(unarchived(hostile, [&](CArchive& ar) { victim.Serialize(ar); }), CArchiveException);
}

TEST(PrimitiveData, StorageFormByFileVersionKeepsTheLowByteOfTheFirstHeader)
{
    // Versions above 100 store text as UTF-16, version 100 as CP932; both have to load to the same
    // items.
    for (const int version : {103, 100}) {
        modeltest::Image image(version);
        CPrimitiveDataEx data = Sample();
        // The last argument becomes the suffix of the header stream, here ".4"; with -1 the name
        // has no suffix.
        EXPECT_EQ(data.LoadSaveOle(image.cs, true, 4), 1);
        image.Reopen();
        ASSERT_TRUE(skData::EnterStorage(image.cs, QStringLiteral("CBPrimitiveData"), false));
        const QByteArray header = image.Stream(QStringLiteral("CBPrimitiveData.4"));
        // One byte of the first header, four of the second and four of the item count.
        EXPECT_EQ(header.size(), 9);
        ASSERT_TRUE(skData::EnterStorage(image.cs, QStringLiteral("CBPrimitiveAttr"), false));
        // The text value: its length, then UTF-16 units or CP932 bytes.
        const QByteArray first = image.Stream(QStringLiteral("CBPrimitiveAttr.0"));
        // "MAKER" (5 units or bytes), type, "テッサロ" (4 units or 8 bytes).
        EXPECT_EQ(first.size(), version > 100 ? 4 + 10 + 2 + 4 + 8 : 4 + 5 + 2 + 4 + 8) << version;
        // One call for each of the two storages entered, innermost first, so that the load below
        // starts from the level it expects.
        skData::CommitAndLeave(image.cs);
        skData::CommitAndLeave(image.cs);

        CPrimitiveDataEx read;
        // Unlike the archive form, a load from storage drops the items already present.
        read.SetItem(Item(QStringLiteral("cleared"), 1));
        EXPECT_EQ(read.LoadSaveOle(image.cs, false, 4), 1);
        EXPECT_EQ(read.m_headerA, 0x34);
        EXPECT_EQ(read.m_headerB, -7);
        ExpectItems(read);

        CPrimitiveDataEx untouched;
        untouched.SetItem(Item(QStringLiteral("kept"), 1));
        // When the header stream is missing, the load returns before clearing anything, so the
        // kept item survives.
        untouched.LoadSaveOle(image.cs, false, 5); // no such header stream
        EXPECT_EQ(untouched.GetCount(), 1);
    }
}

TEST(PrimitiveData, StorageCountBeyondTheItemsStoredEndsAtTheLastItem)
{
    modeltest::Image image;
    CPrimitiveDataEx data = Sample();
    data.LoadSaveOle(image.cs, true, -1);
    ASSERT_TRUE(skData::EnterStorage(image.cs, QStringLiteral("CBPrimitiveData"), false));
    {
        const auto stream = skData::OpenStream(image.cs, QStringLiteral("CBPrimitiveData"), false);
        ASSERT_TRUE(stream);
        // The count follows the one-byte first header and the four-byte second one, hence offset
        // 5.
        stream->Seek(5, platform::storage::SeekOrigin::Set);
        stream->WriteInt32(0x7FFFFFFF);
    }
    // The inner block has closed the stream by now, so the changed count is written before the
    // storage is committed.
    skData::CommitAndLeave(image.cs);
    image.Reopen();
    CPrimitiveDataEx read;
    // Running out of items is not an error: the load still returns 1 and keeps the four it found.
    EXPECT_EQ(read.LoadSaveOle(image.cs, false, -1), 1);
    ExpectItems(read);
}

} // namespace
