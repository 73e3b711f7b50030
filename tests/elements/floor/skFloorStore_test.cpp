// The floor's stored forms: the storage "Floor" byte for byte and read back
// in both text forms, missing and short streams, a slope's shape storage; the
// archive read back in every save format, including the slope written flat
// for the oldest one without touching the live floor; cut archives refused.
#include "FloorFixture.h"

#include "elements/slope/skRectangle.h"
#include "platform/classlib/SchemaOverride.h"
#include "platform/gdi/RecordingDC.h"
#include "support/HostileNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using elementtest::doubles;
using modeltest::Image;

// Lays out the numbers as a stream holds them, four bytes each in the machine's own byte order.
QByteArray int32s(std::initializer_list<std::int32_t> values)
{
    QByteArray out;
    for (std::int32_t v : values)
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    return out;
}

// Expected form of a wide text: the count of UTF-16 units as a 32-bit number, then two bytes a
// unit without a terminator. "Hall" gives 4 and eight bytes, twelve in all.
QByteArray utf16(const QString& text)
{
    return int32s({std::int32_t(text.size())}) +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Builds the floors that are stored and compares what comes back. sample() is a plain floor with
// points, slope() one that has a rectangle in place of them.
class FloorStoreTest : public floortest::FloorTest
{
protected:
    std::unique_ptr<skFloor> sample()
    {
        // The label's values and the seats differ from what a reader leaves when a file lacks
        // them, so a field that was not read shows up.
        auto f = floor();
        f->m_seats = 12;
        f->m_labelPos = {0.25, -0.125};
        f->m_fontName = QStringLiteral("Face");
        f->m_fontSize = 4.5;
        f->m_fontAttr = 5;
        f->m_fontAngle = 30;
        f->m_fontColor = 0x112233;
        f->m_nameDisplay = 2;
        return f;
    }
    static std::unique_ptr<skFloor> slope()
    {
        // The matrix makes x' = 500 - y and y' = 500 + x, a quarter turn about the rectangle's
        // centre with a shift to (500, 500).
        const skRectangle shape(skRect(-1500, -1000, 1500, 1000), skMatrix2D(0, 1, -1, 0, 500, 500), 0, 600, 120);
        auto f = std::make_unique<skFloor>(outline({}), shape, values());
        skRect r;
        f->CalcBounds(r, nullptr);
        f->SetBounds(r);
        return f;
    }
    // Compares the floor's own values. The slab shape is not among them, so a test with a slope
    // has to check it separately.
    static void expectSameFields(const skFloor& a, const skFloor& b)
    {
        EXPECT_EQ(a.Points(), b.Points());
        EXPECT_EQ(a.m_name1, b.m_name1);
        EXPECT_EQ(a.m_name2, b.m_name2);
        EXPECT_EQ(a.m_height, b.m_height);
        EXPECT_EQ(a.m_thickness, b.m_thickness);
        EXPECT_EQ(a.m_colorUpper, b.m_colorUpper);
        EXPECT_EQ(a.m_colorLower, b.m_colorLower);
        EXPECT_EQ(a.m_nameDisplay, b.m_nameDisplay);
        EXPECT_EQ(a.m_labelPos, b.m_labelPos);
        EXPECT_EQ(a.m_fontName, b.m_fontName);
        EXPECT_EQ(a.m_fontSize, b.m_fontSize);
        EXPECT_EQ(a.m_fontAttr, b.m_fontAttr);
        EXPECT_EQ(a.m_fontAngle, b.m_fontAngle);
        EXPECT_EQ(a.m_fontColor, b.m_fontColor);
        EXPECT_EQ(a.m_seats, b.m_seats);
        EXPECT_EQ(a.m_hatchStyle, b.m_hatchStyle);
    }
};

TEST_F(FloorStoreTest, StorageStreamsByteForByteAndBack)
{
    const auto f = sample();
    Image image;
    // true stores and false loads. The index 3 becomes part of the element names; with -1 the
    // names carry no number.
    ASSERT_TRUE(f->LoadSaveOle(image.cs, true, 3));
    image.Reopen();
    ASSERT_TRUE(image.cs.OpenStorage(QStringLiteral("Floor")));
    // The trailing slash marks a storage, the others are streams. The base's outline goes into its
    // own storage beside the floor's two streams.
    EXPECT_EQ(image.Elements(), (QStringList{"Floor.3", "Floor.3._1", "Polygon.3/"}));
    // Order in the stream: first name, height and thickness, the two colours, second name, name
    // display, label place, then the font's name, size, attributes, angle and colour. Compared as
    // hex so that a mismatch can be read.
    EXPECT_EQ(image.Stream("Floor.3").toHex(),
              (utf16("Hall") + doubles({150, 200}) + int32s({5, 6}) + utf16("Second") + int32s({2}) +
               doubles({0.25, -0.125}) + utf16("Face") + doubles({4.5}) + int32s({5}) + doubles({30}) +
               int32s({0x112233}))
                  .toHex());
    // The seats have a stream of their own, so a file without it can still be read.
    EXPECT_EQ(image.Stream("Floor.3._1"), int32s({12}));
    // Back to the root, because LoadSaveOle opens the storage "Floor" itself.
    image.cs.LeaveStorage();

    skFloor loaded;
    ASSERT_TRUE(loaded.LoadSaveOle(image.cs, false, 3));
    expectSameFields(loaded, *f);
    EXPECT_EQ(loaded.GetShape(), nullptr);
}

TEST_F(FloorStoreTest, NarrowTextsInOlderImagesAndMissingOrShortStreams)
{
    const auto f = sample();
    f->m_name1 = QStringLiteral("床A");
    Image image(100);
    ASSERT_TRUE(f->LoadSaveOle(image.cs, true, -1));
    image.Reopen();
    ASSERT_TRUE(image.cs.OpenStorage(QStringLiteral("Floor")));
    // In this image the text is narrow and its count is in bytes: two for 床 in Shift-JIS and one
    // for A make 3. The literal is split because A is a hex digit and would otherwise be read as
    // part of the \xb0 escape.
    EXPECT_TRUE(image.Stream("Floor").startsWith(int32s({3}) + QByteArray("\x8f\xb0" "A")));
    // Takes away the stream with the seats, as in a file that never had one.
    image.cs.m_current->DestroyElement(QStringLiteral("Floor._1"));
    image.cs.LeaveStorage();
    skFloor loaded;
    loaded.LoadSaveOle(image.cs, false, -1);
    EXPECT_EQ(loaded.m_name1, f->m_name1);
    EXPECT_EQ(loaded.m_seats, 0) << "a file without the second stream gives 0 seats";

    // A first stream cut short changes nothing and is reported.
    Image cut;
    f->LoadSaveOle(cut.cs, true, 1);
    cut.Reopen();
    ASSERT_TRUE(cut.cs.OpenStorage(QStringLiteral("Floor")));
    const QByteArray whole = cut.Stream("Floor.1");
    // The whole stream is removed first, so the shortened one can be created under the same name.
    cut.cs.m_current->DestroyElement(QStringLiteral("Floor.1"));
    const auto stream = skData::OpenStream(cut.cs, QStringLiteral("Floor.1"), true);
    // Two bytes less cut into the font colour at the very end. All values before it are complete,
    // yet none of them may reach the floor, as the empty name below shows.
    stream->WriteBytes(whole.left(whole.size() - 2));
    cut.cs.LeaveStorage();
    skFloor damaged;
    EXPECT_FALSE(damaged.LoadSaveOle(cut.cs, false, 1));
    EXPECT_TRUE(damaged.m_name1.isEmpty());
    EXPECT_EQ(damaged.m_seats, 12) << "the intact second stream is still read";
}

TEST_F(FloorStoreTest, SlopeStoresItsRectangleAndKeepsNoPoints)
{
    const auto f = slope();
    Image image;
    f->LoadSaveOle(image.cs, true, 0);
    image.Reopen();
    ASSERT_TRUE(image.cs.OpenStorage(QStringLiteral("Floor")));
    EXPECT_TRUE(image.Elements().contains(QStringLiteral("Shape_Rectangle.0/")));
    ASSERT_TRUE(image.cs.OpenStorage(QStringLiteral("Shape_Rectangle.0")));
    // Thirteen numbers: the rectangle's four, the matrix's six, then the two heights and the
    // thickness.
    EXPECT_EQ(image.Stream("Shape_Rectangle.0"),
              doubles({-1500, -1000, 1500, 1000, 0, 1, -1, 0, 500, 500, 0, 600, 120}));
    // Two storages were opened one inside the other, so both have to be left before loading starts
    // from the root.
    image.cs.LeaveStorage();
    image.cs.LeaveStorage();
    skFloor loaded;
    loaded.LoadSaveOle(image.cs, false, 0);
    const auto* shape = dynamic_cast<const skRectangle*>(loaded.GetShape());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->m_height2, 600);
    EXPECT_TRUE(loaded.m_points.empty());
    EXPECT_EQ(loaded.GetPointCount(), 0);
    // No points are kept, so the corner is worked out from the rectangle: (-1500, -1000) goes
    // through the matrix to (1500, -1000).
    elementtest::expectPoint(loaded.GetPoint(0), 1500, -1000);
}

// Each save format writes the floor under the schemas its files carry (the
// oldest up to 15, the two older ones 16 to 19, the current one 22 on); the
// reader of that schema takes back exactly what was written.
TEST_F(FloorStoreTest, ArchiveReadsBackInEverySaveFormat)
{
    // name2 and label say whether the schema carries the second name and the label's values with
    // the seats. Where it does not, the loaded floor must show the defaults.
    struct Case
    {
        SaveFormat format;
        std::uint32_t schema;
        bool name2;
        bool label;
    };
    // Schemas 1 and 15 share one save format but differ in the second name, so the writer has to
    // go by the schema as well as by the format.
    for (const Case& c : {Case{SaveFormatVersion18, 1, false, false}, Case{SaveFormatVersion18, 15, true, false},
                          Case{SaveFormatVersion25, 16, true, false}, Case{SaveFormatVersion25, 17, true, false},
                          Case{SaveFormatVersion28, 19, true, false},
                          Case{SaveFormatCurrent, 25, true, true}}) {
        document.selector = c.format;
        const auto f = sample();
        // Holds until the end of the loop's pass and so covers the writing as well as the reading;
        // both sides must see the same schema.
        platform::classlib::SchemaOverride old({RUNTIME_CLASS(skFloor)}, VERSIONABLE_SCHEMA | c.schema);
        const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(f.get()); });
        skFloor* raw = nullptr;
        EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { ar >> raw; })) << c.schema;
        ASSERT_NE(raw, nullptr);
        // The archive allocates the floor it reads and the caller owns it, so it goes into a smart
        // pointer at once.
        const std::unique_ptr<skFloor> loaded(raw);
        EXPECT_EQ(loaded->Points(), f->Points());
        EXPECT_EQ(loaded->m_height, 150);
        EXPECT_EQ(loaded->m_colorLower, 6);
        EXPECT_EQ(loaded->m_name2, c.name2 ? f->m_name2 : QString()) << c.schema;
        EXPECT_EQ(loaded->m_seats, c.label ? 12 : 0) << c.schema;
        EXPECT_EQ(loaded->m_nameDisplay, c.label ? 2 : 0) << c.schema;
        EXPECT_EQ(loaded->m_fontName, c.label ? QStringLiteral("Face") : elementtest::kFace) << c.schema;
        EXPECT_EQ(loaded->m_fontSize, c.label ? 4.5 : 3.0) << c.schema;
    }
}

TEST_F(FloorStoreTest, OldestFormatWritesASlopeFlatAndLeavesTheLiveFloorAlone)
{
    const auto f = slope();
    document.selector = SaveFormatVersion18;
    // The oldest format has no place for a slab shape, so the writer must turn the slope into
    // points, a height and a thickness for the file.
    platform::classlib::SchemaOverride old({RUNTIME_CLASS(skFloor)}, VERSIONABLE_SCHEMA | 15);
    const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(f.get()); });
    // Those flat values go to the archive only. If they were left in the floor, saving in the old
    // format would alter the open document.
    EXPECT_EQ(f->m_height, 0) << "the live slope keeps its own levels";
    EXPECT_EQ(f->m_thickness, 0);
    EXPECT_TRUE(f->m_points.empty());
    ASSERT_NE(f->GetShape(), nullptr);

    skFloor* raw = nullptr;
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { ar >> raw; }));
    const std::unique_ptr<skFloor> loaded(raw);
    EXPECT_EQ(loaded->GetShape(), nullptr);
    // Of the heights 0 and 600 the flat floor takes the second, and the slab's thickness of 120
    // with it.
    EXPECT_EQ(loaded->m_height, 600) << "the second height";
    EXPECT_EQ(loaded->m_thickness, 120);
    ASSERT_EQ(loaded->m_points.size(), 4u);
    elementtest::expectPoint(loaded->m_points[0], 1500, -1000);
    // The corner opposite the first: (1500, 1000) becomes 500 - 1000 = -500 and 500 + 1500 = 2000.
    elementtest::expectPoint(loaded->m_points[2], -500, 2000);
}

TEST_F(FloorStoreTest, CurrentArchiveKeepsTheShapeAndCutArchivesAreRefused)
{
    const auto f = slope();
    const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(f.get()); });
    skFloor* raw = nullptr;
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { ar >> raw; }));
    const std::unique_ptr<skFloor> loaded(raw);
    const auto* shape = dynamic_cast<const skRectangle*>(loaded->GetShape());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->m_matrix.tx, 500);
    EXPECT_EQ(shape->m_thickness, 120);
    EXPECT_TRUE(loaded->m_points.empty());

    // Starts with an empty archive. The step of 7 is no multiple of a field's 4 or 8 bytes, so the
    // cuts fall at changing places inside the fields as well as between them.
    for (qsizetype length = 0; length < bytes.size(); length += 7) {
        skFloor* partial = nullptr;
        EXPECT_THROW(unarchived(bytes.left(length), [&](CArchive& ar) { ar >> partial; }), CArchiveException)
            << length;
    }
}

// A label angle, size or place that no label takes (not a number, an infinity, far beyond any
// drag) reads as level, the default size and the centre, in both stored forms; the floor stays
// and its label is drawn.
TEST_F(FloorStoreTest, ALabelAngleSizeOrPlaceThatIsNoNumberReadsAsTheDefault)
{
    struct Field
    {
        const char* name;
        // Gives a reference to the field to spoil. A lambda without captures converts to a plain
        // function pointer, which can also be compared to tell the fields apart.
        double& (*at)(skFloor&);
    };
    const Field fields[] = {
        {"angle", [](skFloor& f) -> double& { return f.m_fontAngle; }},
        {"size", [](skFloor& f) -> double& { return f.m_fontSize; }},
        {"place x", [](skFloor& f) -> double& { return f.m_labelPos.x; }},
        {"place y", [](skFloor& f) -> double& { return f.m_labelPos.y; }},
    };
    for (const Field& field : fields)
        for (const double value : testsupport::kHostileNumbers) {
            // A new floor for every value, so that just one field is bad and the others can be
            // checked for being left alone.
            const auto f = sample();
            field.at(*f) = value;
            Image image;
            ASSERT_TRUE(f->LoadSaveOle(image.cs, true, 0));
            image.Reopen();
            skFloor fromImage;
            EXPECT_TRUE(fromImage.LoadSaveOle(image.cs, false, 0)) << field.name << " " << value;
            skFloor* raw = nullptr;
            EXPECT_TRUE(unarchived(stored([&](CArchive& ar) { ar.WriteObject(f.get()); }), [&](CArchive& ar) { ar >> raw; }));
            ASSERT_NE(raw, nullptr);
            const std::unique_ptr<skFloor> fromArchive(raw);
            // The storage and the archive have readers of their own, and both must come to the
            // same result.
            for (skFloor* read : {&fromImage, fromArchive.get()}) {
                const std::string what = std::string(field.name) + " " + std::to_string(value);
                // Finds the field by its function pointer; what is neither angle nor size is one
                // of the two places.
                const bool angle = field.at == fields[0].at, size = field.at == fields[1].at;
                // A finite angle, however large, is brought within one turn and keeps its sign:
                // 725 would read as 5. Only a value that is not finite becomes 0. When another
                // field is bad, the angle stays at 30.
                EXPECT_EQ(read->m_fontAngle, angle ? (std::isfinite(value) ? std::fmod(value, 360.0) : 0.0) : 30.0)
                    << what;
                EXPECT_EQ(read->m_fontSize, size ? 3.0 : 4.5) << what;
                const bool place = !angle && !size;
                // The place is reset as a whole: with a bad y the good x of 0.25 is given up too,
                // and the label returns to the centre.
                EXPECT_EQ(read->m_labelPos, place ? skPoint() : skPoint(0.25, -0.125)) << what;
                // The label's place is a fraction of the bounds, so the floor just read needs them
                // before its label can be drawn.
                read->SetBounds(f->m_bounds);
                platform::gdi::RecordingDC dc;
                read->DrawNameLabel(ViewTransform{0, 0, 10, 0}, dc, 0, 0, nullptr, true);
                EXPECT_FALSE(dc.CallsOf(platform::gdi::Op::TextOut).empty()) << what;
            }
        }
}

TEST_F(FloorStoreTest, NothingIsArchivedWithoutADocument)
{
    const auto f = sample();
    // The document is taken from the model and from the application before archiving. The floor
    // then writes nothing at all, not even a header.
    model.CloseDocument();
    application.document = nullptr;
    EXPECT_TRUE(elementtest::archived(*f).isEmpty());
}

} // namespace
