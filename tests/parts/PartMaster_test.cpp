// The part master's state, copying, equality and its archive and document storage forms.
#include "PartFileFixtures.h"

#include "elements/polygon/skPolygon.h"
#include "elements/string/skString.h"
#include "parts/master/PickPointReading.h"
#include "parts/master/skPartMaster.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/SchemaOverride.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/m3d/M3dBytes.h"

#include <QDir>

namespace {

using modeltest::Image;

// A master with something in every stored member.
std::unique_ptr<skPartMaster> FilledMaster()
{
    // The values differ from the defaults and mostly from each other, so a member that a copy or a
    // load skips or swaps shows up in the comparisons. PlacementKind, for example, is 3 here and 1
    // in a new master.
    auto m = std::make_unique<skPartMaster>();
    m->Reverse = 1;
    m->Kind = 7;
    m->Class1 = QStringLiteral("机");
    m->Class2 = QStringLiteral("平机");
    m->Maker = QStringLiteral("Tessaro");
    m->Name1 = QStringLiteral("デスク 1200");
    m->Name2 = QStringLiteral("Desk");
    m->Number1 = QStringLiteral("D-1200");
    m->Number2 = QStringLiteral("D2");
    m->Color = QStringLiteral("White");
    m->Spec = QStringLiteral("W1200");
    m->Width = 1200;
    m->Depth = 700;
    m->Height = 720;
    // The comma makes the two ways of storing a price tell apart: kept as text it returns as
    // "12,000", kept as a number it returns as "12000.000000".
    m->Price = QStringLiteral("12,000");
    m->PropertyCode = 0x01020304;
    // The three symbols are of three classes. Comparing class names by index therefore checks
    // their order too, and the storage test relies on the polygon being at 0 and the text at 2.
    m->AddSymbol(new skPolygon({{0, 0}, {1200, 0}, {1200, 700}, {0, 700}}, 1, 0x112233, 2, 0x445566));
    m->AddSymbol(new skPolyline(0, 1, 2, 0x778899, {{0, 350}, {1200, 350}}));
    m->AddSymbol(new skString(0, 0, skPoint(600, 350), 0, 0, 0, QStringLiteral("机"), QStringLiteral("IPAGothic"),
                              3, 0));
    // Two points at least are needed, because ExpectSameStoredMembers reads Points[1].
    m->Points = {{1, 2}, {3, 4}};
    m->PlanBox = skRect(0, 0, 1200, 700);
    m->PlacementKind = 3;
    m->PlacementHeight = 450;
    // The length is given because the block has a zero byte inside: 11 characters of text and the
    // bytes 0, 1 and 2 make 14. Measured as a C string it would end after 11.
    m->ModelBytes = QByteArray("model bytes\0\1\2", 14);
    m->SolidArea = 0.84;
    m->WorkArea = 1.2;
    m->MovableArea = 0.3;
    m->AllowedStorage = 55.5;
    m->AddSolidAreaShape(new skPolygon({{0, 0}, {1200, 0}, {1200, 700}}, 0, 0, 0, 0));
    m->AddWorkAreaShape(new skPolygon({{0, 700}, {1200, 700}, {1200, 1400}}, 0, 0, 0, 0));
    // One pick point is enough, and its class name in the archived bytes is the mark by which
    // PickPointsAreReadPerArchive finds where to cut.
    m->AddPickPoint(new modeltest::TestPoint(600, 0));
    return m;
}

// The members both stored forms keep (the price aside).
void ExpectSameStoredMembers(const skPartMaster& a, const skPartMaster& b)
{
    // The allowed storage, the area shapes and the pick points are left to the callers as well,
    // since the oldest archive format does not bring them back.
    EXPECT_EQ(a.Reverse, b.Reverse);
    EXPECT_EQ(a.Kind, b.Kind);
    // Pointers to members let one loop compare the nine texts. A failure prints the two values but
    // not which member they came from.
    for (auto member : {&skPartMaster::Class1, &skPartMaster::Class2, &skPartMaster::Maker, &skPartMaster::Name1,
                        &skPartMaster::Name2, &skPartMaster::Number1, &skPartMaster::Number2, &skPartMaster::Color,
                        &skPartMaster::Spec})
        EXPECT_EQ(a.*member, b.*member);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Depth, b.Depth);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.PropertyCode, b.PropertyCode);
    // ASSERT leaves only this helper, not the calling test. It keeps the loop below from indexing
    // past the end of the shorter array.
    ASSERT_EQ(a.Symbols.GetSize(), b.Symbols.GetSize());
    // Only the class of each symbol is compared, not its contents. With no symbols on either side,
    // as in the oldest format's test, the loop does nothing.
    for (qsizetype i = 0; i < a.Symbols.GetSize(); ++i)
        EXPECT_STREQ(a.Symbols[i]->GetRuntimeClass()->GetClassName(), b.Symbols[i]->GetRuntimeClass()->GetClassName());
    ASSERT_EQ(a.Points.size(), b.Points.size());
    EXPECT_EQ(a.Points[1].y, b.Points[1].y);
    EXPECT_EQ(a.PlanBox.x2, b.PlanBox.x2);
    EXPECT_EQ(a.PlanBox.y2, b.PlanBox.y2);
    EXPECT_EQ(a.PlacementKind, b.PlacementKind);
    EXPECT_EQ(a.PlacementHeight, b.PlacementHeight);
    EXPECT_EQ(a.ModelBytes, b.ModelBytes);
}

class PartMasterTest : public ::testing::Test
{
protected:
    // Supplies the document that single tests switch to another save format, hand to an
    // application of their own, or close.
    modeltest::ModelFixture fixture;
};

TEST_F(PartMasterTest, NewMasterHasTheDefaults)
{
    const skPartMaster m;
    EXPECT_EQ(m.Total, 1);
    EXPECT_EQ(m.Price, QStringLiteral("0"));
    EXPECT_EQ(m.PlacementKind, 1);
    // -1 stands for no loaded model. Masters read from either stored form have it too, and
    // DuplicateModel returns to it when the engine does not know the handle.
    EXPECT_EQ(m.ModelHandle, -1);
    EXPECT_EQ(m.ModelSize(), 0u);
    EXPECT_TRUE(m.Class1.isEmpty() && m.Maker.isEmpty() && m.Name1.isEmpty() && m.Spec.isEmpty());
    EXPECT_TRUE(m.Symbols.IsEmpty() && m.PickPoints.IsEmpty());
}

TEST_F(PartMasterTest, CopyTakesTheDefinitionButNotTheRemarksPickPointsOrData)
{
    auto source = FilledMaster();
    // The members a copy leaves out are filled first. Empty ones would look the same whether they
    // had been copied or not.
    source->SizeInfo = QStringLiteral("W1200");
    source->Remarks1 = QStringLiteral("r1");
    source->Remarks2 = QStringLiteral("r2");
    source->SetDataItem(QStringLiteral("MAKER"), 0, 0, QStringLiteral("x"), 3);
    source->ModelHandle = 5;
    source->FilePath = QStringLiteral("parts\\desk.m3d");

    std::unique_ptr<skPartMaster> copy(source->Clone());
    ExpectSameStoredMembers(*source, *copy);
    EXPECT_EQ(copy->Price, source->Price);
    // The handle is copied as a plain number, so source and copy then name the same engine model.
    EXPECT_EQ(copy->ModelHandle, 5);
    EXPECT_EQ(copy->FilePath, source->FilePath);
    EXPECT_EQ(copy->SolidAreaShapes.GetSize(), 1);
    EXPECT_NE(copy->Symbols[0], source->Symbols[0]); // deep copies
    // QByteArray shares its buffer between copies until one of them is written to, so plain
    // assignment would give equal pointers here. Different ones show that the copy has bytes of
    // its own.
    EXPECT_NE(copy->ModelBytes.constData(), source->ModelBytes.constData());
    EXPECT_TRUE(copy->SizeInfo.isEmpty() && copy->Remarks1.isEmpty() && copy->Remarks2.isEmpty());
    EXPECT_TRUE(copy->PickPoints.IsEmpty());
    EXPECT_EQ(copy->Data.GetCount(), 0);

    // Assigns the master to itself through a reference. An assignment that emptied its arrays
    // before copying would lose the three symbols here.
    skPartMaster& self = *copy;
    self = *copy;
    EXPECT_EQ(copy->Symbols.GetSize(), 3);
}

TEST_F(PartMasterTest, EqualityLooksAtTheCatalogueKeyAndTheModelBytesOnly)
{
    const auto base = FilledMaster();
    struct Case
    {
        const char* change;
        // Lambdas without captures convert to this plain function pointer, so each row can carry
        // its own edit.
        void (*apply)(skPartMaster&);
        bool equal;
    };
    // The last column is the expected answer. Lower-casing the maker must count as a difference,
    // and the "model bytes" row changes one byte but not the length, so comparing sizes alone
    // would not pass.
    const Case cases[] = {
        {"Name2", [](skPartMaster& m) { m.Name2 = QStringLiteral("other"); }, true},
        {"Color", [](skPartMaster& m) { m.Color = QStringLiteral("Black"); }, true},
        {"sizes", [](skPartMaster& m) { m.Width = 1400; m.Height = 1; }, true},
        {"price", [](skPartMaster& m) { m.Price = QStringLiteral("1"); }, true},
        {"Maker case", [](skPartMaster& m) { m.Maker = QStringLiteral("tessaro"); }, false},
        {"Number1", [](skPartMaster& m) { m.Number1 += QLatin1Char('x'); }, false},
        {"Kind", [](skPartMaster& m) { m.Kind = 8; }, false},
        {"model bytes", [](skPartMaster& m) { m.ModelBytes[0] = 'M'; }, false},
        {"no model bytes", [](skPartMaster& m) { m.ModelBytes.clear(); }, false},
    };
    for (const Case& c : cases) {
        // Each row edits a fresh clone, so the changes do not add up. An unedited clone equals the
        // base, which leaves the row's own change as the only possible cause of a difference.
        std::unique_ptr<skPartMaster> other(base->Clone());
        c.apply(*other);
        EXPECT_EQ(base->Equals(*other), c.equal) << c.change;
    }
    skPartMaster a, b;
    EXPECT_TRUE(a.Equals(b)); // two empty blocks
}

TEST_F(PartMasterTest, DataItemsReplaceByKeyAndAnswerDoublesAndTexts)
{
    skPartMaster m;
    // The last argument tells which of the three values counts: 3 goes with the text, 2 with the
    // double and 1 with the integer.
    m.SetDataItem(QStringLiteral("PRICE"), 0, 0, QStringLiteral("100"), 3);
    m.SetDataItem(QStringLiteral("STORAGE_SIZE_LITER"), 9, 12.5, QString(), 2);
    m.SetDataItem(QStringLiteral("PRICE"), 0, 0, QStringLiteral("200"), 3);
    m.SetDataItem(QStringLiteral("TOTAL"), 4, 0, QString(), 1);
    // Four calls leave three items, because the second PRICE replaces the first instead of being
    // added beside it.
    EXPECT_EQ(m.Data.GetCount(), 3);
    // No item holds -1, so finding it again after a call shows that the output was not written.
    double d = -1;
    QString text;
    m.GetDataItem(QStringLiteral("PRICE"), &d, &text);
    EXPECT_EQ(text, QStringLiteral("200"));
    EXPECT_EQ(d, -1);
    // Either output can be asked for alone; a null text pointer is accepted. The 9 stored beside
    // the 12.5 plays no part in the answer.
    m.GetDataItem(QStringLiteral("STORAGE_SIZE_LITER"), &d, nullptr);
    EXPECT_EQ(d, 12.5);
    d = -1;
    m.GetDataItem(QStringLiteral("TOTAL"), &d, &text); // integers are not answered
    EXPECT_EQ(d, -1);
}

TEST_F(PartMasterTest, PathInsideTheDataFolderIsKeptRelative)
{
    struct App : modeltest::TestApplication
    {
        QString GetCommonDataFolder() const override { return QStringLiteral("/opt/Tessaro/Data"); }
    } app;
    app.document = &fixture.document;
    ModelServices::SetApplication(&app);
    skPartMaster m;
    // The folder is matched without regard to case. The separator after it goes as well, which
    // leaves "parts/desk.m3d" and not "/parts/desk.m3d".
    m.FilePath = QStringLiteral("/OPT/tessaro/data/parts/desk.m3d");
    EXPECT_TRUE(m.MakePathRelative());
    EXPECT_EQ(m.FilePath, QStringLiteral("parts/desk.m3d"));
    // This path begins with the same characters as the data folder but lies in another one,
    // "Database". The match has to end at a separator, not just at equal text.
    m.FilePath = QStringLiteral("/opt/Tessaro/Database/x.m3d");
    EXPECT_FALSE(m.MakePathRelative());
}

TEST_F(PartMasterTest, ArchiveFormKeepsEveryStoredMember)
{
    auto source = FilledMaster();
    // WriteObject puts the class and its schema before the members, which is how ReadObject knows
    // what to create and which layout to read.
    const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(source.get()); });
    std::unique_ptr<CObject> read;
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { read.reset(ar.ReadObject(RUNTIME_CLASS(skPartMaster))); }));
    auto* m = dynamic_cast<skPartMaster*>(read.get());
    ASSERT_NE(m, nullptr);
    ExpectSameStoredMembers(*source, *m);
    EXPECT_EQ(m->ModelHandle, -1);
    // The current format keeps the price as its text, comma included.
    EXPECT_EQ(m->Price, QStringLiteral("12,000"));
    EXPECT_EQ(m->AllowedStorage, 55.5);
    EXPECT_EQ(m->WorkAreaShapes.GetSize(), 1);
    EXPECT_EQ(m->PickPoints.GetSize(), 1);
    EXPECT_TRUE(m->FilePath.isEmpty());
}

TEST_F(PartMasterTest, OldestSaveFormatStoresThePriceAsANumberAndNothingAfterTheModel)
{
    // (The plan primitives have old forms of their own; the master's is the subject here.)
    auto source = FilledMaster();
    ClearObArray(source->Symbols);
    // The selector makes the document ask for the old format while the master is written. It is
    // set back before reading, so the reader has to go by the schema stored in the bytes.
    fixture.document.selector = SaveFormatVersion18;
    QByteArray bytes;
    {
        // Makes the class write itself as schema 2, for this block only. In MFC,
        // VERSIONABLE_SCHEMA marks a class whose loading copes with schema numbers other than its
        // current one.
        platform::classlib::SchemaOverride schema({RUNTIME_CLASS(skPartMaster)}, VERSIONABLE_SCHEMA | 2);
        bytes = stored([&](CArchive& ar) { ar.WriteObject(source.get()); });
    }
    fixture.document.selector = SaveFormatCurrent;
    std::unique_ptr<CObject> read;
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { read.reset(ar.ReadObject(RUNTIME_CLASS(skPartMaster))); }));
    auto* m = dynamic_cast<skPartMaster*>(read.get());
    ASSERT_NE(m, nullptr);
    ExpectSameStoredMembers(*source, *m);
    // "12,000" was turned into the number 12000 on writing, and the number becomes text with six
    // decimals on reading.
    EXPECT_EQ(m->Price, QStringLiteral("12000.000000"));
    // The source had 55.5. The old layout ends before this member, so the new master's 0 remains.
    EXPECT_EQ(m->AllowedStorage, 0);
    EXPECT_TRUE(m->SolidAreaShapes.IsEmpty() && m->PickPoints.IsEmpty());
}

// Bytes of a master archived under schema 1 naming a folder and a file of the family folders.
QByteArray SchemaOneMaster(const QString& folder, const QString& file, std::int32_t kind)
{
    // Writes by hand what WriteObject would: the tag 0xFFFF for a class not yet seen in the
    // archive, schema 1, and the length of the class name, whose 12 characters follow. The members
    // then have to come in exactly the order the reader takes them.
    return stored([&](CArchive& ar) {
        ar << std::uint16_t(0xFFFF) << std::uint16_t(1) << std::uint16_t(12);
        ar.Write("skPartMaster", 12);
        ar << std::int32_t(0) << std::int32_t(1) << std::int32_t(0) << std::int32_t(0) << kind;
        for (int i = 0; i < 9; ++i)
            ar << QStringLiteral("t%1").arg(i);
        // The fourth double is the price, which this schema holds as a number: 1500.0 is read back
        // as "1500.000000".
        ar << 100.0 << 50.0 << 70.0 << 1500.0 << std::uint32_t(9) << std::int32_t(0);
        ar.WriteCount(0); // symbols
        ar.WriteCount(0); // points
        ar << 0.0 << 0.0 << 100.0 << 50.0 << std::int32_t(0);
        // Only the first and third of these texts make up the model's path. The "x" and "y"
        // between and after them never appear in it.
        ar << folder << QStringLiteral("x") << file << QStringLiteral("y");
        // Placement kind and height come last. They arrive correctly only if the reader took
        // everything before them, even after refusing the names.
        ar << std::int32_t(2) << 300.0;
    });
}

TEST_F(PartMasterTest, SchemaOneReloadsTheModelFromTheFamilyFolderButNeverLeavesIt)
{
    QTemporaryDir dir;
    struct App : modeltest::TestApplication
    {
        QString folder;
        QString GetCommonDataFolder() const override { return folder; }
    } app;
    app.folder = dir.path();
    app.document = &fixture.document;
    ModelServices::SetApplication(&app);
    // Masters of kind 5, as passed below, have their models looked up under this family folder.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("expired/man/chairs")));
    platform::m3d::M3dModel model;
    platform::m3d::addBox(model, "seat", platform::m3d::addNode(model, "chair", -1, {}), {0, 0, 0}, {50, 50, 45}, -1);
    QFile f(dir.filePath(QStringLiteral("expired/man/chairs/chair.m3d")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(platform::m3d::writeModelFile(model, {}, {}));
    // Closing writes the buffered bytes out, so the loader finds a complete file.
    f.close();

    // Gives null when the object read is not a master, which the ASSERT_TRUE after each call
    // catches.
    const auto read = [](const QByteArray& bytes) {
        std::unique_ptr<CObject> object;
        EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { object.reset(ar.ReadObject(RUNTIME_CLASS(skPartMaster))); }));
        return std::unique_ptr<skPartMaster>(dynamic_cast<skPartMaster*>(object.release()));
    };
    const auto good = read(SchemaOneMaster(QStringLiteral("chairs"), QStringLiteral("chair.m3d"), 5));
    ASSERT_TRUE(good);
    // The path is kept relative to the data folder and with backslashes, though the folders were
    // made with forward slashes.
    EXPECT_EQ(good->FilePath, QStringLiteral("expired\\man\\chairs\\chair.m3d"));
    EXPECT_GT(good->ModelSize(), 0u);
    EXPECT_EQ(good->Price, QStringLiteral("1500.000000"));
    EXPECT_EQ(good->PlacementKind, 2);
    EXPECT_EQ(good->PlacementHeight, 300.0);

    // Names that would climb out of the family folder or name another one are refused.
    const QString hostile[][2] = {{"..", "chair.m3d"},
                                  {"chairs", ".."},
                                  {"..\\..\\expired\\man\\chairs", "chair.m3d"},
                                  {"chairs/../chairs", "chair.m3d"},
                                  {"chairs", "c:chair.m3d"},
                                  {"", "chair.m3d"}};
    // The third and fourth pairs lead back to the real chairs folder, where chair.m3d does exist.
    // They must be refused for the form of the names, not because no file was found.
    for (const auto& names : hostile) {
        const auto m = read(SchemaOneMaster(names[0], names[1], 5));
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->FilePath.isEmpty()) << names[0].toStdString() << " " << names[1].toStdString();
        EXPECT_EQ(m->ModelSize(), 0u);
        EXPECT_EQ(m->PlacementHeight, 300.0); // the rest is still read in place
    }
}

TEST_F(PartMasterTest, PickPointsAreReadPerArchive)
{
    auto source = FilledMaster();
    // The pick points are the last thing the master writes. Cutting 8 bytes before the name
    // "TestPoint", 6 for the class tag and 2 for the count, leaves all the other members whole.
    const QByteArray good = stored([&](CArchive& ar) { ar.WriteObject(source.get()); });
    // A master of a pattern file written without the pick point array.
    // (The array is its u16 count and the point's class tag: u16 tag, u16 schema, u16 length.)
    const QByteArray withoutPickPoints = good.left(good.indexOf("TestPoint") - 6 - 2);

    // Answers whether the bytes could be read as a master with pick points expected or not. An
    // archive that ends too early throws a CException, which counts as no.
    const auto load = [](const QByteArray& bytes, bool pickPoints) {
        std::unique_ptr<CObject> object;
        try {
            CMemFile file(bytes);
            CArchive ar(&file, CArchive::load);
            // The setting belongs to this archive and ends with the object, also when ReadObject
            // throws. It is declared after the archive and so is destroyed before it.
            PickPointReading reading(ar, pickPoints);
            object.reset(ar.ReadObject(RUNTIME_CLASS(skPartMaster)));
        } catch (const CException&) {
            return false;
        }
        return object != nullptr;
    };
    EXPECT_FALSE(load(withoutPickPoints, true));
    EXPECT_TRUE(load(withoutPickPoints, false));
    // The failed read leaves later archives reading their pick points.
    std::unique_ptr<CObject> read;
    EXPECT_TRUE(unarchived(good, [&](CArchive& ar) { read.reset(ar.ReadObject(RUNTIME_CLASS(skPartMaster))); }));
    EXPECT_EQ(static_cast<skPartMaster*>(read.get())->PickPoints.GetSize(), 1);
}

TEST_F(PartMasterTest, StorageFormKeepsTheMasterAndEmptiesItsPath)
{
    auto source = FilledMaster();
    source->FilePath = QStringLiteral("parts\\desk.m3d");
    Image image;
    // True stores and false loads. The number picks the storage, so 2 gives "PartMaster.2" and
    // several masters can lie side by side.
    EXPECT_EQ(source->SaveLoadStorage(image.cs, true, 2), 1);
    EXPECT_EQ(image.Elements(), QStringList{QStringLiteral("PartMaster.2/")});
    image.Reopen();
    skPartMaster m;
    // A path set beforehand shows that loading clears the member, rather than just leaving it as
    // it was.
    m.FilePath = QStringLiteral("before");
    EXPECT_EQ(m.SaveLoadStorage(image.cs, false, 2), 1);
    ExpectSameStoredMembers(*source, m);
    EXPECT_EQ(m.ModelHandle, -1);
    EXPECT_STREQ(m.Symbols[2]->GetRuntimeClass()->GetClassName(), "skString");
    // The shared comparison looks only at class names, so one value from inside a symbol is
    // checked here: the hatch colour FilledMaster gave its polygon.
    EXPECT_EQ(static_cast<skPolygon*>(m.Symbols[0])->m_hatchColor, 0x445566u);
    EXPECT_EQ(m.SolidAreaShapes.GetSize(), 1);
    EXPECT_EQ(m.WorkAreaShapes.GetSize(), 1);
    EXPECT_EQ(m.AllowedStorage, 55.5);
    EXPECT_TRUE(m.FilePath.isEmpty());

    skPartMaster missing;
    EXPECT_EQ(missing.SaveLoadStorage(image.cs, false, 3), 1); // no such storage: defaults
    EXPECT_EQ(missing.Price, QStringLiteral("0"));

    // Storage 2 was read without trouble above, so the 0 below comes from the closed document
    // alone.
    fixture.CloseDocument();
    EXPECT_EQ(missing.SaveLoadStorage(image.cs, false, 2), 0);
}

TEST_F(PartMasterTest, PriceStreamIsANumberFromUnicodeFilesOnly)
{
    // Version 103 stores the price as a number and version 100 as text, so the same master comes
    // back with two different prices.
    for (const int version : {103, 100}) {
        auto source = FilledMaster();
        Image image(version);
        source->SaveLoadStorage(image.cs, true, 0);
        image.Reopen();
        skPartMaster m;
        m.SaveLoadStorage(image.cs, false, 0);
        EXPECT_EQ(m.Price, version == 103 ? QStringLiteral("12000.000000") : QStringLiteral("12,000")) << version;
        // The name has Japanese characters, so this also checks the text encoding of both file
        // versions.
        EXPECT_EQ(m.Name1, source->Name1) << version;
    }
}

TEST_F(PartMasterTest, HostileCountsInTheStorageEndAtTheObjectsStored)
{
    skPartMaster source;
    source.AddSymbol(new skPolyline(0, 0, 0, 0, {{0, 0}, {1, 1}}));
    Image image;
    source.SaveLoadStorage(image.cs, true, 0);
    // Overwrite the symbol count (after two integers, nine empty texts, three sizes, price
    // and property code) with a huge one.
    ASSERT_TRUE(skData::EnterStorage(image.cs, QStringLiteral("PartMaster.0"), false));
    {
        const auto stream = skData::OpenStream(image.cs, QStringLiteral("PartMaster.0"), false);
        ASSERT_TRUE(stream);
        stream->Seek(8 + 9 * 4 + 24 + 4, platform::storage::SeekOrigin::Set);
        stream->WriteUInt32(0xFFFFFFF0u);
    }
    skData::CommitAndLeave(image.cs);
    image.Reopen();
    skPartMaster m;
    EXPECT_EQ(m.SaveLoadStorage(image.cs, false, 0), 1);
    EXPECT_LE(m.Symbols.GetSize(), 2);
}

TEST_F(PartMasterTest, DuplicateModelCopiesTheKeptModelWhileTheEngineKnowsIt)
{
    using namespace platform::engine3d;
    RecordingEngine engine;
    platform::m3d::M3dModel model;
    platform::m3d::addBox(model, "body", platform::m3d::addNode(model, "desk", -1, {}), {0, 0, 0}, {1, 1, 1}, -1);
    // The model is really loaded, under a group of its own, so the engine knows the handle that
    // the master is given below.
    const Handle loaded = engine.EngineLoadModel(engine.EngineCreateChildGroup(kTop), model);
    ASSERT_GT(loaded, 0);

    skPartMaster m;
    // Filled with 9 so that the zeros written when there is no model can be seen.
    float extent[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(m.DuplicateModel(engine, extent), -1);
    EXPECT_EQ(extent[0] + extent[5], 0);
    const float kept[6] = {1, 2, 3, 4, 5, 6};
    // The master keeps the extent along with the handle, and DuplicateModel hands it out with each
    // copy. The last value, 6, is the one checked.
    m.SetModelHandle(loaded, kept);
    const Handle copy = m.DuplicateModel(engine, extent);
    EXPECT_GT(copy, 0);
    EXPECT_NE(copy, loaded);
    EXPECT_EQ(extent[5], 6);
    // A handle the engine never gave out stands for a model it has dropped. The master then
    // forgets the handle as well as answering -1, so later calls do not try it again.
    m.ModelHandle = 999999; // no longer known
    EXPECT_EQ(m.DuplicateModel(engine, extent), -1);
    EXPECT_EQ(m.ModelHandle, -1);
}

} // namespace
