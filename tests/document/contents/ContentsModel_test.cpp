// The stored forms of field definitions, value records and contents sets in each format version,
// the map's order, the archive form and the XML form.
#include "document/contents/ContentsTestSupport.h"

#include "document/contents/CContentsSetManager.h"
#include "document/contents/CContentsDataSet.h"
#include "document/contents/CSearchResult.h"
#include "document/contents/CStorageContentsField.h"
#include "platform/classlib/MemArchive.h"

using namespace contentstest;

namespace {

// CP932 bytes of the names the cases use.
const QByteArray kTanaAnsi("\x92\x49", 2);             // 棚
const QByteArray kSuryoAnsi("\x90\x94\x97\xCA", 4);    // 数量

// A format version and the exact stream bytes that a save in that version has to give.
struct FieldForm
{
    int version;
    QByteArray expected;
};

TEST(ContentsModelTest, FieldDefinitionStoredFormPerVersion)
{
    const QString tana = QStringLiteral("棚");
    // Each form is the name, a 16-bit type and a 32-bit width. Only the name changes: UTF-16 from
    // version 101 on, CP932 in version 100.
    const FieldForm cases[] = {
        {103, Utf16(tana) + U16(3) + U32(120)},
        {101, Utf16(tana) + U16(3) + U32(120)},
        {100, Ansi(kTanaAnsi) + U16(3) + U32(120)},
    };
    for (const FieldForm& c : cases) {
        SCOPED_TRACE(c.version);
        CStorageContentsField field(tana, ContentsLink, 120);
        // Two definitions go into one image. The index becomes the suffix of the stream name, so
        // they end up side by side as ".0" and ".1".
        const BlockPtr image = WriteImage(c.version, [&](CCompoundStorage& s) {
            field.LoadSaveOle(s, true, u"Contents", 0);
            CStorageContentsField(QString(), ContentsText).LoadSaveOle(s, true, u"Contents", 1);
        });
        // Compared as hex so that a failure prints readable bytes.
        EXPECT_EQ(StreamBytes(image, {"ContentsFieldItem", "ContentsFieldItem.0"}).toHex(), c.expected.toHex());
        // An empty name is written with length 0 and reads back empty.
        EXPECT_EQ(StreamBytes(image, {"ContentsFieldItem", "ContentsFieldItem.1"}), U32(0) + U16(0) + U32(100));
        // Read back in the version it was written in, since the version decides how the name is
        // decoded.
        ReadImage(image, c.version, [&](CCompoundStorage& s) {
            CStorageContentsField read;
            EXPECT_EQ(read.LoadSaveOle(s, false, u"Contents", 0), 1);
            EXPECT_EQ(read.m_name, tana);
            EXPECT_EQ(read.m_type, ContentsLink);
            EXPECT_EQ(read.m_width, 120u);
        });
    }
}

// `readBack` is separate from `value` because a real stored as a number does not return with the
// text it was given.
struct RecordForm
{
    int version;
    std::uint16_t type;
    QString value;
    QByteArray expected;
    QString readBack;
};

// Version 103 keeps every value as text; the earlier versions keep integers and reals as numbers,
// and that is what a save in those versions writes too.
TEST(ContentsModelTest, ValueRecordStoredFormPerVersion)
{
    const QString suryo = QStringLiteral("数量");
    // From 101 on texts are UTF-16, before that CP932. Integers take 32 bits, so "-7" is stored in
    // two's complement; reals take a 64-bit double and return with six decimals, so "1.5" saved in
    // version 101 reads back as "1.500000", while version 103 returns "1.5".
    const RecordForm cases[] = {
        {103, ContentsInteger, "12", Utf16(suryo) + U16(1) + Utf16("12"), "12"},
        {103, ContentsReal, "1.5", Utf16(suryo) + U16(2) + Utf16("1.5"), "1.5"},
        {102, ContentsInteger, "12", Utf16(suryo) + U16(1) + U32(12), "12"},
        {101, ContentsReal, "1.5", Utf16(suryo) + U16(2) + F64(1.5), "1.500000"},
        {101, ContentsLink, "a.pdf", Utf16(suryo) + U16(3) + Utf16("a.pdf"), "a.pdf"},
        {100, ContentsInteger, "-7", Ansi(kSuryoAnsi) + U16(1) + U32(std::uint32_t(-7)), "-7"},
        {28, ContentsReal, "2.25", Ansi(kSuryoAnsi) + U16(2) + F64(2.25), "2.250000"},
        {25, ContentsText, "棚", Ansi(kSuryoAnsi) + U16(0) + Ansi(kTanaAnsi), "棚"},
    };
    for (const RecordForm& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " type " << c.type);
        CStorageContentsData record(suryo, c.type, c.value);
        // Index 4 only chooses the stream name; it is not stored in the bytes.
        const BlockPtr image = WriteImage(c.version, [&](CCompoundStorage& s) { record.LoadSaveOle(s, true, 4); });
        EXPECT_EQ(StreamBytes(image, {"StorageContentsData", "StorageContentsData.4"}).toHex(), c.expected.toHex());
        ReadImage(image, c.version, [&](CCompoundStorage& s) {
            CStorageContentsData read;
            EXPECT_EQ(read.LoadSaveOle(s, false, 4), 1);
            EXPECT_EQ(read.m_name, suryo);
            EXPECT_EQ(read.m_type, c.type);
            EXPECT_EQ(read.GetValue(), c.readBack);
        });
    }
}

TEST(ContentsModelTest, DamagedRecordIsLeftAsItWas)
{
    // A text length beyond the stream, and a version-101 integer cut short.
    const QByteArray damaged[] = {U32(1000) + QByteArray("ab"), Utf16("n") + U16(1) + QByteArray("\x01\x02", 2)};
    // The first stream announces a length of 1000 with two bytes behind it. The second has a whole
    // name and type but two of the four bytes of its integer.
    for (const QByteArray& bytes : damaged) {
        const BlockPtr image = WriteImage(101, [&](CCompoundStorage& s) {
            // Built by hand because a save would not give such bytes. The stream is created inside
            // the storage, so the storage comes first; both carry the plain name that index -1
            // looks for.
            ASSERT_TRUE(s.CreateStorage(u"StorageContentsData"));
            ASSERT_TRUE(s.CreateStream(u"StorageContentsData"));
            s.m_stream->WriteBytes(bytes);
        });
        ReadImage(image, 101, [&](CCompoundStorage& s) {
            CStorageContentsData read(QStringLiteral("kept"), 0, QStringLiteral("v"));
            // In the second stream the name could be read, yet the old one stays: nothing may be
            // assigned until the whole record has been read.
            EXPECT_EQ(read.LoadSaveOle(s, false, -1), 0);
            EXPECT_EQ(read.m_name, QStringLiteral("kept"));
            EXPECT_EQ(read.m_value, QStringLiteral("v"));
        });
    }
}

std::unique_ptr<CStorageContentsData> Record(const char* name, const char* value, std::uint16_t type = 0)
{
    return std::make_unique<CStorageContentsData>(QString::fromUtf8(name), type, QString::fromUtf8(value));
}

// Gives the names in the order Records() yields them, which is also the order of saving and
// searching.
QStringList Names(const CContentsDataSet& set)
{
    QStringList names;
    for (const CStorageContentsData* record : set.Records())
        names << record->m_name;
    return names;
}

// Names land in bucket (h * 33 + unit) mod 17: "a" and "r" share bucket 12, "b" is in 13 and the
// empty name in 0; within a bucket the name entered last comes first, and a replaced value keeps
// its name's place.
TEST(ContentsModelTest, MapOrderAndReplacement)
{
    // Entered as a, b, r and the empty name. The walk goes through the buckets in rising order:
    // the empty name from 0, then r and a from 12, r being the later entry, then b from 13.
    CContentsDataSet set(7, 0);
    set.SetData(Record("a", "1"));
    set.SetData(Record("b", "2"));
    set.SetData(Record("r", "3"));
    set.SetData(Record("", "4"));
    EXPECT_EQ(Names(set), (QStringList{"", "r", "a", "b"}));
    set.SetData(Record("a", "5"));
    EXPECT_EQ(Names(set), (QStringList{"", "r", "a", "b"}));
    // Setting "a" again replaced its record; it did not add a fifth.
    EXPECT_EQ(set.GetCount(), 4);
    EXPECT_EQ(set.GetValue("a"), "5");
    EXPECT_EQ(set.GetValue("A"), QString()) << "names are exact";
    set.SetData(Record("ab", "6")); // (97 * 33 + 98) mod 17 = 5
    // The new name falls in a bucket between that of the empty name and bucket 12, so it comes
    // second although it was entered last.
    EXPECT_EQ(Names(set), (QStringList{"", "ab", "r", "a", "b"}));
}

TEST(ContentsModelTest, SetStoredFormAndReadBack)
{
    // Eight different bytes in the ID, so a wrong byte order or a cut to 32 bits would show.
    CContentsDataSet set(0x0102030405060708ull, 0);
    set.SetData(Record("b", "x", 0));
    set.SetData(Record("a", "3", 1));
    const BlockPtr image = WriteImage(103, [&](CCompoundStorage& s) { set.LoadSaveOle(s, true, -1); });
    // Two 64-bit part IDs and a 32-bit record count, 8 + 8 + 4 = 20 bytes; the records lie in
    // streams of their own.
    EXPECT_EQ(StreamBytes(image, {"ContentsSet", "ContentsSet"}), U64(0x0102030405060708ull) + U64(0) + U32(2));
    // Streams numbered in the map's order: "a" (bucket 12) before "b" (13).
    EXPECT_EQ(StreamBytes(image, {"ContentsSet", "StorageContentsData", "StorageContentsData.0"}),
              Utf16("a") + U16(1) + Utf16("3"));
    ReadImage(image, 103, [&](CCompoundStorage& s) {
        CContentsDataSet read;
        EXPECT_EQ(read.LoadSaveOle(s, false, -1), 1);
        EXPECT_EQ(read.m_contentsPartID, 0x0102030405060708ull);
        // "b" was entered first, but reading back gives the same order as saving did.
        EXPECT_EQ(Names(read), (QStringList{"a", "b"}));
        EXPECT_EQ(read.GetValue("b"), "x");
    });

    // A set without records writes its 20 bytes and no record storage.
    CContentsDataSet empty(0, 9);
    const BlockPtr bare = WriteImage(103, [&](CCompoundStorage& s) { empty.LoadSaveOle(s, true, 3); });
    EXPECT_EQ(StreamBytes(bare, {"ContentsSet", "ContentsSet.3"}), U64(0) + U64(9) + U32(0));
    // The count of 0 already says that there is nothing to look for, so the storage is not
    // created.
    EXPECT_FALSE(Exists(bare, {"ContentsSet", "StorageContentsData"}));
}

TEST(ContentsModelTest, SetWithCountBeyondItsRecordsKeepsWhatIsThere)
{
    const BlockPtr image = WriteImage(103, [&](CCompoundStorage& s) {
        CContentsDataSet set(5, 0);
        set.SetData(Record("a", "1"));
        // A proper save comes first, and then its count is overwritten in the same storage.
        set.LoadSaveOle(s, true, -1);
        // The set's stream now claims four billion records.
        ASSERT_TRUE(s.OpenStorage(u"ContentsSet"));
        ASSERT_TRUE(s.OpenStream(u"ContentsSet"));
        // Offset 16 lies behind the two 8-byte part IDs, where the count begins.
        s.m_stream->Seek(16, platform::storage::SeekOrigin::Set);
        s.m_stream->WriteUInt32(0xFFFFFFFFu);
    });
    ReadImage(image, 103, [&](CCompoundStorage& s) {
        CContentsDataSet read;
        // The result is 0 because the second record is not there, yet "a" stays: a set keeps the
        // records read so far, unlike a single record, which takes all or nothing. Reading has to
        // stop at the first missing stream and may not reserve room by the count.
        EXPECT_EQ(read.LoadSaveOle(s, false, -1), 0);
        EXPECT_EQ(Names(read), QStringList{"a"});
    });
}

TEST(ContentsModelTest, ArchiveForms)
{
    CContentsDataSet set(1, 2);
    set.SetData(Record("n", "v"));
    // In the archive the records follow the set directly, without names or numbers of their own,
    // so the count alone says where the set ends.
    const QByteArray bytes = StoreToBytes([&](CArchive& ar) { set.Serialize(ar); });
    // IDs, count, then the record: tagged texts "n" and "v" around the type.
    const QByteArray text_n = QByteArray("\xFF\xFE\xFF\x01n\x00", 6);
    // Three marker bytes, a length of 1 counted in UTF-16 units, then the unit itself. The
    // explicit size of 6 keeps the closing zero byte in the array.
    const QByteArray text_v = QByteArray("\xFF\xFE\xFF\x01v\x00", 6);
    EXPECT_EQ(bytes.toHex(), (U64(1) + U64(2) + U32(1) + text_n + U16(0) + text_v).toHex());
    CContentsDataSet read;
    ASSERT_TRUE(LoadFromBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(read.m_extendedInfoPartID, 2u);
    EXPECT_EQ(read.GetValue("n"), "v");

    // A count the bytes cannot hold, and bytes cut short, are refused.
    EXPECT_FALSE(LoadFromBytes(U64(1) + U64(0) + U32(0x7FFFFFFF), [&](CArchive& ar) { read.Serialize(ar); }));
    // One byte short cuts into the last text, so the load has to fail although the IDs, the count
    // and the name are whole.
    EXPECT_FALSE(LoadFromBytes(bytes.left(bytes.size() - 1), [&](CArchive& ar) { read.Serialize(ar); }));

    // The typed form writes a 0.0 in place of a number and skips it on reading.
    CStorageContentsData number(QStringLiteral("n"), ContentsInteger, QStringLiteral("12"));
    // "12" is lost in this form: after the name and type come eight zero bytes, the double 0.0.
    const QByteArray typed = StoreToBytes([&](CArchive& ar) { number.SerializeTyped(ar); });
    EXPECT_EQ(typed.toHex(), (text_n + U16(1) + F64(0.0)).toHex());
    CStorageContentsData typedRead(QStringLiteral("x"), 0, QStringLiteral("kept"));
    ASSERT_TRUE(LoadFromBytes(typed, [&](CArchive& ar) { typedRead.SerializeTyped(ar); }));
    // Name and type are replaced while the value stays, because the stored number is read past and
    // not used.
    EXPECT_EQ(typedRead.m_value, "kept");

    CStorageContentsField field(QStringLiteral("n"), ContentsReal, 80);
    // The definition is stored as tagged name, 16-bit type and 32-bit width.
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { field.Serialize(ar); }).toHex(), (text_n + U16(2) + U32(80)).toHex());
}

TEST(ContentsModelTest, XmlForm)
{
    CContentsSetManager sets;
    // The largest 64-bit ID: it has to be written as an unsigned decimal, where a signed one would
    // give -1.
    auto contents = std::make_unique<CContentsDataSet>(18446744073709551615ull, 0);
    contents->SetData(Record("b", "2", 1));
    // The ampersand reaches the XML writer as it is, so escaping is not done by WriteXml.
    contents->SetData(Record("a", "x&y"));
    sets.AddSet(std::move(contents));
    // PID is the storage-contents part ID, so this set, which has only an extended-information ID,
    // is written with PID=0 and no data.
    sets.AddSet(std::make_unique<CContentsDataSet>(0, 5));
    RecordingXml xml;
    sets.WriteXml(xml, xml.AddChild(nullptr, "layout"));
    // "a" comes before "b" because the records follow the map's order, not the order of entry.
    EXPECT_EQ(xml.Lines(), (QStringList{"layout", "layout/contents", "layout/contents/item PID=18446744073709551615",
                                        "layout/contents/item/data name=a type=0 val=x&y",
                                        "layout/contents/item/data name=b type=1 val=2", "layout/contents/item PID=0"}));
}

TEST(ContentsModelTest, FindKeywordTakesTheFirstMatchInMapOrder)
{
    CContentsDataSet set(1, 0);
    set.SetData(Record("b", "Abc-File"));
    set.SetData(Record("a", "ABC"));
    CSearchResult hit;
    // Without a field name all records are tried. Both values contain "abc" in some case; "a" wins
    // because its bucket comes first, although "b" was entered earlier.
    EXPECT_TRUE(set.FindKeyword("abc", nullptr, hit));
    EXPECT_EQ(hit.field, "a");
    const QString field = QStringLiteral("B");
    // Here the field name matches in any case, "B" finding "b", while GetValue takes names
    // exactly. The earlier hit is overwritten.
    EXPECT_TRUE(set.FindKeyword("file", &field, hit));
    EXPECT_EQ(hit.field, "b");
    EXPECT_EQ(hit.value, "Abc-File");
    CSearchResult untouched;
    // The values are lower-cased for the comparison but the keyword is not, so "ABC" misses even
    // the value "ABC". A miss leaves the result unfilled.
    EXPECT_FALSE(set.FindKeyword("ABC", nullptr, untouched)) << "the keyword comes lower-cased";
    EXPECT_TRUE(untouched.field.isEmpty());
}

} // namespace
