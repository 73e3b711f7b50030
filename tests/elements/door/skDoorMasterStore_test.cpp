// Catalogue entries stored and exchanged: the archive form with its older schemas, the
// structured-storage form with the customizer's conversion and the model folder re-rooted into
// the data folder, the XML element, the catalogue array, and cbfit.dat with hostile values.

#include "DoorFixture.h"

#include "core/SymbolFiles.h"
#include "core/skPrimitiveList.h"
#include "elements/door/skDoorMasterArray.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageRecorder.h"

using namespace doortest;
using namespace elementtest;

namespace {

// Gives the two sides different names, files, numbers, specs and bytes, so a reader that swaps
// them or fills both from one is noticed.
skDoorMaster Sample()
{
    skDoorMaster e;
    e.Class1 = "建具";
    e.Class2 = "ドア";
    e.Name = {QStringLiteral("左"), QStringLiteral("右")};
    e.Symbol = 3;
    e.SizeDefault = 800;
    e.Width = 800;
    e.Depth = 100;
    e.Height = 2000;
    e.BoundRect = skRect(0, -50, 800, 50);
    e.Form3D = 1;
    e.M3dFolder = "fit";
    e.M3dFile = {QStringLiteral("DL.M3D"), QStringLiteral("DR.M3D")};
    e.HeightMethod = 2;
    e.BaseHeight = 5;
    e.M3dLR = 1;
    e.Maker = "Korvath";
    e.Number = {QStringLiteral("N1"), QStringLiteral("N2")};
    e.Color = "白";
    e.Spec = {QStringLiteral("S1"), QStringLiteral("S2")};
    e.PriceText = "12,000";
    e.SymbolAngle = 90;
    e.PlanSymbol = std::make_unique<skSymbol>();
    e.PlanSymbol->m_name = "片開き";
    e.ModelData = {QByteArray("left model"), QByteArray("right")};
    // A handle means something only to the running engine. The value 7 is here to show that it
    // does not come back from a stored form, where -1 is expected.
    e.ModelHandle[0].handle = 7;
    return e;
}

// Entry a must have a plan symbol, as it is read without a check. The engine handles are left out
// because they are not stored. The ASSERT leaves only this helper, so the calling test goes on
// after it fails.
void ExpectSame(const skDoorMaster& a, const skDoorMaster& b)
{
    EXPECT_EQ(a.Class1, b.Class1);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Symbol, b.Symbol);
    EXPECT_EQ(edges(a.BoundRect), edges(b.BoundRect));
    EXPECT_EQ(a.M3dFile, b.M3dFile);
    EXPECT_EQ(a.M3dLR, b.M3dLR);
    EXPECT_EQ(a.Number, b.Number);
    EXPECT_EQ(a.Spec, b.Spec);
    EXPECT_EQ(a.PriceText, b.PriceText);
    EXPECT_EQ(a.SymbolAngle, b.SymbolAngle);
    ASSERT_NE(b.PlanSymbol, nullptr);
    EXPECT_EQ(a.PlanSymbol->m_name, b.PlanSymbol->m_name);
    EXPECT_EQ(a.ModelData, b.ModelData);
}

// The customizer's conversion: stored bytes get a tag in front, loaded ones lose it.
class TaggingHost : public modeltest::TestPluginHost
{
public:
    // Direction 0 is saving and puts the tag in front. The other direction demands the tag and
    // fails without it, so bytes that were stored unconverted cannot pass as converted ones.
    bool ConvertModelData(std::int32_t direction, const QByteArray& bytes, QByteArray& converted) override
    {
        // Counted before the outcome is known, so refused conversions are included in the total.
        ++calls;
        if (direction == 0) {
            converted = "CONV" + bytes;
            return true;
        }
        if (!bytes.startsWith("CONV"))
            return false;
        converted = bytes.mid(4);
        return true;
    }
    int calls = 0;
};

class DoorMasterStoreTest : public DoorTest
{
protected:
    // The test texts are UTF-8 literals, but cbfit.dat is read in the ANSI code page, so they are
    // converted first. Otherwise the Japanese names would come back garbled.
    void WriteFitting(const QByteArray& text) { WriteFile(dir.filePath("cbfit.dat"), platform::text::toAnsi(QString::fromUtf8(text))); }
};

// A list element with nothing but a master index, reached through IDoorMasterUser. That interface
// is how the catalogue finds out which entries are in use and renumbers them.
class Door : public skPrimitive, public IDoorMasterUser
{
public:
    explicit Door(std::int32_t index) : index(index) {}
    std::int32_t GetMasterIndex() const override { return index; }
    void SetMasterIndex(std::int32_t value) override { index = value; }
    std::int32_t index;
};

} // namespace

TEST_F(DoorMasterStoreTest, ArchiveFormRoundTripsAndReadsTheOlderSchemas)
{
    skDoorMaster e = Sample();
    skDoorMaster read;
    ASSERT_TRUE(fromArchive(archived(e), read));
    ExpectSame(e, read);
    EXPECT_EQ(read.ModelHandle[0].handle, -1);

    // An entry without a plan symbol stores an empty one.
    skDoorMaster bare;
    // The target still holds the symbol from the first load, so the empty name proves that it is
    // replaced and not kept.
    ASSERT_TRUE(fromArchive(archived(bare), read));
    ASSERT_NE(read.PlanSymbol, nullptr);
    EXPECT_TRUE(read.PlanSymbol->m_name.isEmpty());

    // Schema 25 has one name; 25 and 26 keep the price as a number followed by a dropped text.
    for (std::uint16_t schema : {25, 26}) {
        SCOPED_TRACE(schema);
        const QByteArray bytes = stored([&](CArchive& ar) {
            // This is the head CArchive expects for an array with one object: the count, 0xFFFF
            // for a class not met before, the schema, the length of the class name and its 12
            // characters.
            ar << std::uint32_t(1) << std::uint16_t(0xFFFF) << schema << std::uint16_t(12);
            ar.Write("skDoorMaster", 12);
            ar << QStringLiteral("C1") << QStringLiteral("C2") << QStringLiteral("名");
            if (schema == 26)
                ar << QStringLiteral("名R");
            // The order is fixed: symbol number, default size, width, depth, height, the four
            // edges of the bounds and the 3D flag.
            ar << std::int32_t(1) << 800.0 << 800.0 << 100.0 << 2000.0 << 0.0 << 0.0 << 0.0 << 0.0 << std::int32_t(1);
            ar << QStringLiteral("fit") << QStringLiteral("D.M3D") << QStringLiteral("D.M3D") << std::int32_t(0) << 0.0
               << std::int32_t(0);
            // Maker, two numbers, colour and two specs, all empty.
            for (int i = 0; i < 6; ++i)
                ar << QString();
            ar << 12000.0 << QStringLiteral("dropped") << 0.0;
            skSymbol().Serialize(ar);
            // Each side's model is a byte count followed by the bytes; side 0 has two and side 1
            // none.
            ar << std::uint32_t(2);
            ar.Write("ab", 2);
            ar << std::uint32_t(0);
        });
        skDoorMasterArray array;
        ASSERT_TRUE(fromArchive(bytes, array));
        ASSERT_EQ(array.GetSize(), 1);
        const skDoorMaster& old = *array.GetAt(0);
        EXPECT_EQ(old.Name[0], QStringLiteral("名"));
        // With one name in the file both sides get it, so side 1 is not left blank.
        EXPECT_EQ(old.Name[1], schema == 25 ? QStringLiteral("名") : QStringLiteral("名R"));
        // The price is a text in the entry, so the stored number is written out with six decimals.
        EXPECT_EQ(old.PriceText, QStringLiteral("12000.000000"));
        EXPECT_EQ(old.ModelData[0], "ab");
    }
}

TEST_F(DoorMasterStoreTest, StorageFormInBothTextFormsWithTheCustomizersConversion)
{
    TaggingHost host;
    ModelServices::SetPluginHost(&host);
    // Versions above 100 store texts as UTF-16 and lower ones in the ANSI code page, so both forms
    // go through the same steps.
    for (int version : {103, 28}) {
        SCOPED_TRACE(version);
        skDoorMaster e = Sample();
        modeltest::Image image(version);
        ASSERT_TRUE(e.LoadSaveOle(image.cs, true, 4));
        EXPECT_EQ(e.ModelData[0], "left model"); // the entry keeps its own bytes
        ASSERT_TRUE(image.cs.OpenStorage(u"DoorMaster.4"));
        const QByteArray main = image.Stream(QStringLiteral("DoorMaster.4"));
        // The count in front of the text is in units of the form used: the two characters are 2
        // units of UTF-16 but 4 bytes in the code page. Both therefore take 8 bytes here.
        const QByteArray class1 = version > 100 ? QByteArray("\x02\x00\x00\x00\xFA\x5e\x77\x51", 8)
                                                : QByteArray("\x04\x00\x00\x00\x8c\x9a\x8b\xef", 8);
        EXPECT_EQ(main.left(8).toHex(' '), class1.toHex(' '));
        // The stored lengths are those of the converted bytes: 4 + 10 = 14 for side 0 and 4 + 5 =
        // 9 for side 1. A writer that put down the original length would cut the model short on
        // loading.
        EXPECT_TRUE(main.endsWith(QByteArray("\x0E\x00\x00\x00" "CONVleft model\x09\x00\x00\x00" "CONVright", 31)));
        EXPECT_FALSE(image.Stream(QStringLiteral("DoorMaster.4.2")).startsWith("<missing>"));
        EXPECT_EQ(image.cs.StorageExists(u"Symbol.4"), true);
        // The check above entered the entry's storage. It has to be left again so that the load
        // after reopening starts from the root, as the save did.
        image.cs.LeaveStorage();
        image.Reopen();
        skDoorMaster read;
        ASSERT_TRUE(read.LoadSaveOle(image.cs, false, 4));
        ExpectSame(e, read);
        EXPECT_EQ(read.ModelHandle[0].handle, -1);
    }
    // Two versions, each saved and loaded, with two sides each time: 2 x 2 x 2 = 8 calls.
    EXPECT_EQ(host.calls, 8);
}

TEST_F(DoorMasterStoreTest, AnOlderStorageWithoutNameAndPriceStreams)
{
    // The names carry no number, which matches the index -1 passed to the load below.
    modeltest::Image image;
    ASSERT_TRUE(image.cs.CreateStorage(u"DoorMaster"));
    ASSERT_TRUE(image.cs.CreateStream(u"DoorMaster"));
    auto& s = *image.cs.m_stream;
    for (const QString& t : {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("名")})
        image.cs.WriteText(s, t);
    s.WriteInt32(2);
    // The eight doubles are default size, width, depth, height and the four edges of the bounds.
    for (int i = 0; i < 8; ++i)
        s.WriteDouble(i);
    s.WriteInt32(1);
    for (const QString& t : {QStringLiteral("C:\\Old\\fit\\Doors"), QStringLiteral("D.M3D"), QStringLiteral("D.M3D")})
        image.cs.WriteText(s, t);
    s.WriteInt32(0);
    s.WriteDouble(0);
    s.WriteInt32(0);
    for (int i = 0; i < 6; ++i)
        image.cs.WriteText(s, QString());
    s.WriteDouble(12000);
    // In this layout the bytes of side 0 stand before the symbol angle. Reading them in the wrong
    // order would spoil the 45 checked below.
    s.WriteUInt32(3);
    s.WriteBytes("abc");
    s.WriteDouble(45);
    s.WriteUInt32(0);
    s.WriteUInt32(0);
    image.cs.m_stream.reset();
    image.cs.LeaveStorage();
    image.Reopen();
    skDoorMaster read;
    // The name of side 1 has a stream of its own, which this storage lacks. The marker shows that
    // the load succeeds all the same and leaves the field untouched.
    read.Name[1] = "kept";
    ASSERT_TRUE(read.LoadSaveOle(image.cs, false, -1));
    EXPECT_EQ(read.Name[0], QStringLiteral("名"));
    EXPECT_EQ(read.Name[1], "kept");
    EXPECT_EQ(read.PriceText, "12000.000000");
    EXPECT_EQ(read.SymbolAngle, 45);
    // The model folder follows the installation: the data folder and \fit\Doors.
    EXPECT_EQ(read.M3dFolder, app.dataFolder + QStringLiteral("\\fit\\Doors"));
}

TEST(DoorModelFolder, ReRootedFoldersStayInsideTheDataFolder)
{
    struct Case
    {
        const char* stored;
        const char* result;
    };
    // The path is kept from its fit part on, found in either letter case, and put behind the data
    // folder. Both slashes separate parts, a single dot is dropped and two dots take back the part
    // before. Going above the data folder, as fit\..\..\etc does, or naming a drive further on
    // gives an empty path. A path without a fit part is returned as it is.
    const Case cases[] = {
        {"C:\\Old\\fit\\Doors", "/data\\fit\\Doors"},
        {"C:\\Old\\FIT\\Doors\\.\\Wood", "/data\\FIT\\Doors\\Wood"},
        {"C:\\Old\\fit\\Doors\\..\\Windows", "/data\\fit\\Windows"},
        {"C:\\Old\\fit\\..\\..\\etc", ""},
        {"X\\fit\\a/../../../etc", ""},
        {"X\\fit\\C:\\Windows", ""},
        {"D:\\Parts\\Doors", "D:\\Parts\\Doors"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RerootModelFolder(QString::fromUtf8(c.stored), QStringLiteral("/data")), QString::fromUtf8(c.result))
            << c.stored;
    // Without a data folder there is nothing to root the path in, so the result is empty and not a
    // path relative to the current folder.
    EXPECT_EQ(RerootModelFolder(QStringLiteral("C:\\Old\\fit\\Doors"), QString()), QString());
}

TEST_F(DoorMasterStoreTest, XmlElementCarriesTheIdAndTheSymbolAtTheEntrysWidth)
{
    skDoorMaster e = Sample();
    // The id is larger than 32 bits can hold; cut to 32 bits it would be written as 2 instead of
    // 4294967298.
    e.XmlId = 0x1'0000'0002ull;
    e.PlanSymbol->m_rects.push_back({});
    // Symbol corners are in units of the entry's width, so x = 1 comes out as 1 x 800 = 800.
    e.PlanSymbol->m_rects[0].corners[2] = {1, 0, 0, 0};
    modeltest::TestXmlWriter writer;
    auto root = std::make_shared<modeltest::TestXmlElement>(QStringLiteral("TessaroData"));
    e.WriteXml(root, writer);
    ASSERT_EQ(root->children.size(), 1);
    const auto& element = *root->children[0];
    EXPECT_EQ(element.name, "doormaster");
    EXPECT_EQ(element.attributes[0], (std::pair<QString, QString>{"id", "4294967298"}));
    const auto& symbols = *element.children[0];
    EXPECT_EQ(symbols.name, "Symbols");
    EXPECT_TRUE(symbols.children[0]->attributes[0].second.contains("800.000000,0.000000"));
}

TEST_F(DoorMasterStoreTest, CatalogueFindsCopiesAndDropsEntriesNoDoorUses)
{
    skDoorMasterArray catalogue;
    for (int i = 0; i < 3; ++i) {
        auto* e = new skDoorMaster(Sample());
        // The three entries are alike except for the bytes of side 0, so the search has to compare
        // the model data to tell them apart.
        e->ModelData[0] = QByteArray::number(i);
        catalogue.Add(e);
    }
    skDoorMaster probe = Sample();
    probe.ModelData[0] = "2";
    skDoorMaster* found = nullptr;
    EXPECT_EQ(catalogue.Find(probe, &found), 2);
    EXPECT_EQ(found, catalogue.GetAt(2));
    // The bytes still match entry 2, but another default size makes it a different entry, and the
    // search returns -1.
    probe.SizeDefault = 900;
    EXPECT_EQ(catalogue.Find(probe, &found), -1);

    skDoorMasterArray copy;
    copy = catalogue;
    const skDoorMasterArray& same = copy; // assignment to itself, through a second name
    // An assignment that empties the target before copying would lose the entries here, as source
    // and target are the same array.
    copy = same;
    ASSERT_EQ(copy.GetSize(), 3);
    // The copy has entries of its own, so changing or deleting one array leaves the other intact.
    EXPECT_NE(copy.GetAt(0), catalogue.GetAt(0));
    EXPECT_EQ(copy.GetModelFileName(1), QStringLiteral("DL.M3D"));
    copy.ResetModelHandles();
    EXPECT_EQ(copy.GetAt(0)->ModelHandle[0].handle, -1);

    // Doors use entries 0 and 2: entry 1 goes and the doors of 2 refer to 1.
    skPrimitiveList list;
    auto* first = new Door(0);
    auto* third = new Door(2);
    list.AddTailObject(first);
    list.AddTailObject(third);
    // Indexes above a removed entry have to move down with the entries, or the door of entry 2
    // would point beyond the end of an array of two.
    catalogue.RemoveUnused(&list);
    ASSERT_EQ(catalogue.GetSize(), 2);
    EXPECT_EQ(catalogue.GetAt(1)->ModelData[0], "2");
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(third->index, 1);
    // No list means no information about use, so nothing is removed. Taking it as an empty list
    // would clear the whole catalogue.
    catalogue.RemoveUnused(nullptr);
    EXPECT_EQ(catalogue.GetSize(), 2);
    list.DeleteAll();

    // Both stored forms of the array.
    skDoorMasterArray read;
    ASSERT_TRUE(fromArchive(archived(catalogue), read));
    ASSERT_EQ(read.GetSize(), 2);
    modeltest::Image image;
    catalogue.LoadSaveOle(image.cs, true);
    image.Reopen();
    // The array still holds the two entries from the archive. The size of 2 afterwards shows that
    // loading replaces them and does not append.
    read.LoadSaveOle(image.cs, false);
    ASSERT_EQ(read.GetSize(), 2);
    ExpectSame(*catalogue.GetAt(1), *read.GetAt(1));
}

TEST_F(DoorMasterStoreTest, FittingFileVersionGateAndHostileValues)
{
    // Collects the message boxes so that they can be counted and no one has to close them.
    MessageRecorder boxes;
    struct Case
    {
        const char* name;
        const char* text;
        int result;
        qsizetype entries;
        int messages;
    };
    // Versions 2.00 and 2.5 pass, 1.99 and 3.0 do not, and a missing or unreadable version is
    // refused in the same way, with result 0 and one message. The count is held between 0 and
    // kMaxEntries, so 2147483647 cannot make the loader allocate that many entries and -4 gives
    // none. Entries are added even where their sections are absent.
    const Case cases[] = {
        {"version 2.5, no entries", "[Symbol]\nVersion=2.5\nNumber=0\n", 1, 0, 0},
        {"version 3.0", "[Symbol]\nVersion=3.0\nNumber=1\n", 0, 0, 1},
        {"version 1.99", "[Symbol]\nVersion=1.99\n", 0, 0, 1},
        {"version not a number", "[Symbol]\nVersion=two\n", 0, 0, 1},
        {"no version", "[Symbol]\nNumber=1\n", 0, 0, 1},
        {"huge number", "[Symbol]\nVersion=2.00\nNumber=2147483647\n", 1, skDoorMasterArray::kMaxEntries, 0},
        {"negative number", "[Symbol]\nVersion=2.00\nNumber=-4\n", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.boxes.clear();
        WriteFitting(c.text);
        skDoorMasterArray catalogue;
        EXPECT_EQ(catalogue.LoadFittingFile(), c.result);
        EXPECT_EQ(catalogue.GetSize(), c.entries);
        EXPECT_EQ(int(boxes.boxes.size()), c.messages);
        if (c.messages)
            EXPECT_EQ(boxes.boxes[0].type & 0xF0, platform::ui::MB_ICONSTOP);
    }
    // A missing file is no error: the result is 1 with an empty catalogue, unlike a file with a
    // bad version.
    QFile::remove(dir.filePath("cbfit.dat"));
    skDoorMasterArray none;
    EXPECT_EQ(none.LoadFittingFile(), 1);
    EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(DoorMasterStoreTest, FittingFileEntriesTakeTheirKeysAndDefaults)
{
    // Sections count from 1 and array positions from 0, so Fitting1 becomes entry 0. Number says 3
    // but only two sections follow, which leaves the third entry with its defaults.
    WriteFitting("[Symbol]\nVersion=2.00\nNumber=3\n"
                 "[Fitting1]\nName=片開き戸\nClass1=ドア\nSymbol=2\nSizeDefault=800\nWidth=800.5\nBoundRect=0,-50,800,50\n"
                 "3DForm=7\nFile1=a.bmp\nM3dFolder=fit\\Doors\nM3dFile=Door.M3D\nM3dLR=1\nM3dConvertReversed=1\n"
                 "HeightMethod=3\nBaseHeight=900\n"
                 "[Fitting2]\nM3dLR=yes\nM3dConvertReversed=01\nBoundRect=1,2,x,4\n");
    skDoorMasterArray catalogue;
    ASSERT_EQ(catalogue.LoadFittingFile(), 1);
    ASSERT_EQ(catalogue.GetSize(), 3);
    const skDoorMaster& a = *catalogue.GetAt(0);
    EXPECT_EQ(a.Name[0], QStringLiteral("片開き戸"));
    // The file has one name for both sides.
    EXPECT_EQ(a.Name[1], QStringLiteral("片開き戸"));
    EXPECT_EQ(a.Symbol, 2);
    EXPECT_EQ(a.Width, 800.5);
    EXPECT_EQ(edges(a.BoundRect), (Edges{0, -50, 800, 50}));
    // The file says 7, which is stored as a plain flag of 1.
    EXPECT_EQ(a.Form3D, 1);
    EXPECT_EQ(a.File1, "a.bmp");
    EXPECT_EQ(a.M3dFolder, QStringLiteral("fit\\Doors"));
    EXPECT_EQ(a.M3dLR, 1);
    EXPECT_EQ(a.M3dConvertReversed, 1);
    EXPECT_EQ(a.HeightMethod, 3);
    EXPECT_EQ(a.BaseHeight, 900);
    // Loading the list leaves the entry with the names of its model files but without model bytes
    // or a plan symbol, so users of a fresh entry must expect both to be absent.
    EXPECT_TRUE(a.ModelData[0].isEmpty());
    EXPECT_EQ(a.PlanSymbol, nullptr);
    const skDoorMaster& b = *catalogue.GetAt(1);
    EXPECT_EQ(b.M3dLR, 0);
    // The flag is compared as text: 01 would be 1 as a number, yet it leaves the flag at 0.
    EXPECT_EQ(b.M3dConvertReversed, 0);
    // Reading stops at the first part that is no number, so the valid 4 behind the x is not taken
    // either and both remaining edges stay 0.
    EXPECT_EQ(edges(b.BoundRect), (Edges{1, 2, 0, 0}));
    EXPECT_EQ(catalogue.GetAt(2)->Name[0], QString());
}
