/*
 * Checks the stored camera views: default values, unique names, lookup and copying, and saving to
 * image storage and to an archive. Small helpers build cameras that differ only in name and light
 * switches, so a whole record can be compared after a round trip. The storage tests also look at
 * the raw streams, because the form of the name depends on the image version. Others read an image
 * with no views, or with false counts, to fix what the array holds afterwards.
 */
#include "elements/viewpoint/sk3DViewPoint.h"

#include "platform/classlib/Exceptions.h"
#include "platform/classlib/SchemaOverride.h"
#include "platform/text/CodePage.h"
#include "core/ModelTestDoubles.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace {

using modeltest::Image;

// Every number is fixed, so two cameras with the same name and switches compare equal, and a test
// can rebuild the expected one instead of keeping it.
sk3DViewPoint camera(const QString& name, std::vector<std::int32_t> lights = {})
{
    sk3DViewPoint v(name, {100.5, -200.0, 1500.0}, {0.6, 0.8, 0.0}, 45.0, 2.5, 6000.0);
    v.IntList = std::move(lights);
    return v;
}

void fill(sk3DViewPointArray& array, const QStringList& names)
{
    for (const QString& name : names)
        array.Add(std::make_unique<sk3DViewPoint>(camera(name)));
}

class ViewPointTest : public ::testing::Test
{
protected:
    modeltest::ModelFixture model;
};

TEST_F(ViewPointTest, UniqueNamesNumberFromOneAndFailAfter999)
{
    // The result is 1 when a free name was found and 0 when there was none. With force set, a
    // number is added even if the plain name is free.
    struct Case
    {
        QStringList present;
        bool force;
        QString expected;
        int result;
    };
    QStringList all{QStringLiteral("A")};
    // Pads the number to three digits, so 7 becomes A007. Together with the plain A, the list then
    // holds every name that could be tried.
    for (int n = 1; n <= 999; ++n)
        all << QStringLiteral("A%1").arg(n, 3, 10, QLatin1Char('0'));
    const Case cases[] = {
        {{}, false, QStringLiteral("A"), 1},
        {{}, true, QStringLiteral("A001"), 1},
        {{QStringLiteral("A")}, false, QStringLiteral("A001"), 1},
        {{QStringLiteral("A001"), QStringLiteral("A002")}, true, QStringLiteral("A003"), 1},
        {all, true, QStringLiteral("A"), 0},
    };
    for (const Case& c : cases) {
        sk3DViewPointArray array;
        fill(array, c.present);
        QString out;
        // When all numbers are taken, the output still receives the plain base name, so a caller
        // has to look at the result to know that it is in use.
        EXPECT_EQ(array.MakeUniqueName(QStringLiteral("A"), out, c.force), c.result) << c.present.size();
        EXPECT_EQ(out, c.expected) << c.present.size();
    }
}

TEST_F(ViewPointTest, DefaultsAndNameLookup)
{
    const sk3DViewPoint v;
    EXPECT_EQ(v.Eye, (std::array<double, 3>{7500.0, -7500.0, 10606.6}));
    EXPECT_EQ(v.Direction, (std::array<double, 3>{0.0, 1.0, 0.0}));
    EXPECT_EQ(v.ViewAngle, 60.0);
    EXPECT_EQ(v.Distance, 15000.0);
    sk3DViewPointArray array;
    fill(array, {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_TRUE(array.NameExists(QStringLiteral("b")));
    // The second argument is an index to leave out. The only "b" is at index 1, so a view does not
    // clash with its own name.
    EXPECT_FALSE(array.NameExists(QStringLiteral("b"), 1));
    // Two entries allow the indexes 0 and 1, so 2 is the first one out of range.
    EXPECT_THROW(array.RemoveAt(2), CInvalidArgException);
    // The copy owns its own cameras, which is why renaming the original below does not reach it.
    sk3DViewPointArray copy;
    copy.CopyFrom(array);
    array.GetAt(0).Name = QStringLiteral("changed");
    EXPECT_EQ(copy.GetAt(0).Name, QStringLiteral("a"));
}

TEST_F(ViewPointTest, StorageKeepsNamesByImageVersion)
{
    const QString name = QStringLiteral("会議室の視点");
    for (const int version : {103, 28, 25}) {
        Image image(version);
        sk3DViewPointArray written;
        // One camera with switches and one without, so the reader must also cope with an empty
        // list.
        written.Add(std::make_unique<sk3DViewPoint>(camera(name, {1, 0, 1})));
        written.Add(std::make_unique<sk3DViewPoint>(camera(QStringLiteral("second"))));
        written.LoadSaveOle(image.cs, true, -1);
        image.Reopen();

        // The record stream: int32 length, then UTF-16 units above version 100, ANSI bytes else.
        ASSERT_TRUE(image.cs.OpenStorage(u"3DViewPointArray"));
        EXPECT_EQ(image.Elements(), (QStringList{QStringLiteral("3DViewPoint/"), QStringLiteral("Size")}));
        ASSERT_TRUE(image.cs.OpenStorage(u"3DViewPoint"));
        const QByteArray record = image.Stream(QStringLiteral("3DViewPoint.0"));
        const QByteArray text = version > 100 ? QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2)
                                              : platform::text::toAnsi(name);
        // The length counts UTF-16 units in new images but bytes in old ones. For the six
        // characters of this name a new image stores 6, followed by 12 bytes of text.
        const std::int32_t units = version > 100 ? std::int32_t(name.size()) : std::int32_t(text.size());
        EXPECT_EQ(record.left(4), QByteArray(reinterpret_cast<const char*>(&units), 4)) << version;
        EXPECT_EQ(record.mid(4, text.size()), text) << version;
        // After the length and the text come nine doubles: three for the eye, three for the
        // direction, and angle, lens and distance values. In a new image that makes 4 + 12 + 72 =
        // 88 bytes. The light switches are not in this stream.
        EXPECT_EQ(record.size(), 4 + text.size() + 9 * 8) << version;
        // Two storages were opened, so two are left, and the reader below starts from the same
        // level as the writer did.
        image.cs.LeaveStorage();
        image.cs.LeaveStorage();

        sk3DViewPointArray read;
        // Five entries stand in the array before two are read, so leftovers would show in the
        // size.
        fill(read, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                    QStringLiteral("5")});
        read.LoadSaveOle(image.cs, false, -1);
        ASSERT_EQ(read.GetSize(), 2) << version;
        EXPECT_EQ(read.GetAt(0), camera(name, {1, 0, 1})) << version;
        EXPECT_EQ(read.GetAt(1), camera(QStringLiteral("second"))) << version;
    }
}

TEST_F(ViewPointTest, ReadingAnImageWithoutViewPointsKeepsTheArray)
{
    Image image;
    image.Reopen();
    sk3DViewPointArray read;
    // Unlike a stored array, which replaces the contents, a missing one must leave these two in
    // place.
    fill(read, {QStringLiteral("1"), QStringLiteral("2")});
    read.LoadSaveOle(image.cs, false, -1);
    EXPECT_EQ(read.GetSize(), 2);
}

TEST_F(ViewPointTest, DamagedCountsMakeUpNoRecords)
{
    Image image;
    sk3DViewPointArray written;
    written.Add(std::make_unique<sk3DViewPoint>(camera(QStringLiteral("only"), {1})));
    written.LoadSaveOle(image.cs, true, -1);
    // The "Size" says two billion, the light switch count one billion.
    ASSERT_TRUE(image.cs.OpenStorage(u"3DViewPointArray"));
    skData::OpenStream(image.cs, u"Size", true)->WriteInt32(2000000000);
    ASSERT_TRUE(image.cs.OpenStorage(u"3DViewPoint"));
    // The switches of record 0 have a stream of their own that begins with their count. One
    // billion 32-bit values would need about 4 GB, so the reader has to measure the count against
    // the stream before it trusts it.
    skData::OpenStream(image.cs, u"3DViewPoint.0.1", true)->WriteInt32(1000000000);
    image.cs.LeaveStorage();
    image.cs.LeaveStorage();
    image.Reopen();
    sk3DViewPointArray read;
    EXPECT_EQ(read.LoadSaveOle(image.cs, false, -1), 0) << "the reader says the array is damaged";
    EXPECT_EQ(read.GetSize(), 0) << "the one record's switches run past its stream: it is left out";
}

TEST_F(ViewPointTest, ArchiveRoundTripWithAndWithoutLightSwitches)
{
    sk3DViewPointArray written;
    written.Add(std::make_unique<sk3DViewPoint>(camera(QStringLiteral("視点"), {1, 1, 0})));
    // Returns the array itself, not a camera, because GetAt gives access to an object the array
    // owns. In the one-line comparisons the temporary lives until the statement ends.
    const auto read = [](const QByteArray& bytes) {
        auto array = std::make_unique<sk3DViewPointArray>();
        EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { array->Serialize(ar); }));
        return array;
    };
    // Current format: the switches travel with the camera.
    EXPECT_EQ(read(stored([&](CArchive& ar) { written.Serialize(ar); }))->GetAt(0), written.GetAt(0));
    // Oldest format: the writer drops them under an old schema, and the reader, seeing that
    // schema, reads no switches and takes nothing of what follows.
    {
        // The override lasts only for this block, so the save further down uses the current schema
        // again.
        platform::classlib::SchemaOverride old({RUNTIME_CLASS(sk3DViewPoint)}, VERSIONABLE_SCHEMA | 15);
        // Kept in a variable because two statements look into it.
        const auto back = read(stored([&](CArchive& ar) { written.Serialize(ar); }));
        EXPECT_TRUE(back->GetAt(0).IntList.empty());
        EXPECT_EQ(back->GetAt(0).Name, QStringLiteral("視点"));
    }
    // The save format alone changes nothing: the fields follow the schema written, so what the
    // oldest format's save writes under the current schema is read back whole.
    model.document.selector = SaveFormatVersion18;
    // All three switches must come back although an old save format is selected, which shows that
    // the selector does not decide which fields are written.
    EXPECT_EQ(read(stored([&](CArchive& ar) { written.Serialize(ar); }))->GetAt(0), written.GetAt(0));
}

} // namespace
