// The colour table: defaults, renumbering of the indexes the model holds,
// look-ups and appends, old texture names, and both stored forms with the
// texture files carried inside the document.

#include "FakeColorTableHost.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/RecordResources.h"

#include "core/persist/CCompoundStorage.h"
#include "core/geometry/CVector.h"
#include "core/ModelServices.h"
#include "core/persist/OldTextureNames.h"
#include "core/skColorArray.h"
#include "core/skPrimitiveIDCreator.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "support/ArchiveBytes.h"
#include "support/WindowLayerApplication.h"
#include "platform/storage/Stream.h"

#include <QDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

using platform::storage::MemoryBlock;

namespace {

// A model object holding colour indexes, as walls and pillars do.
class Holder : public skData, public skColorIndexHolder {
public:
    // Holds the index values itself, so a test can compare them after the table has renumbered.
    explicit Holder(std::initializer_list<std::int32_t> held) : indexes(held) {}
    void GetColorIndexes(std::vector<std::int32_t*>& out) override
    {
        // Hands out the addresses of its own elements, so whoever collects them can rewrite the
        // indexes in place. The pointers hold only while the vector keeps its size and storage.
        for (std::int32_t& i : indexes)
            out.push_back(&i);
    }
    std::vector<std::int32_t> indexes;
};

// Builds a heap entry of the constructed kind with a colour given as 0xBBGGRR, so 0x0000FF is red.
// The file name is the name plus ".cwc". The entry goes either to a table through m_colors.Add or
// to a unique_ptr.
skColor* entry(std::uint32_t rgb, const QString& name)
{
    auto* c = new skColor;
    MakeMaterialFromRGB(rgb, c->m_material);
    c->m_name = name;
    c->m_fileName = name + QStringLiteral(".cwc");
    return c;
}

// Makes an entry that MatchesDefault recognises by its values alone, without names or sample
// files. n must be 0 to 3: 0 is the entry as constructed, and the others index the value arrays
// with n - 1.
skColor* defaultEntry(int n)
{
    static const double color[3] = {0.196078, 1.0, 0.862745};
    static const float first[3] = {0.5f, 0.52f, 0.54f};
    static const float third[3] = {0.2f, 0.5f, 0.5f};
    auto* c = new skColor;
    if (n == 0)
        return c;
    // Writes three triples, at 0 to 2, 3 to 5 and 6 to 8. For n = 2 they hold 0.52, 1.0 and 0.5.
    // The remaining values and the flags stay as the constructor left them, and the match relies
    // on them too.
    for (int i = 0; i < 3; ++i) {
        c->m_material.values[i] = first[n - 1];
        c->m_material.values[3 + i] = float(color[n - 1]);
        c->m_material.values[6 + i] = third[n - 1];
    }
    return c;
}

// Plays both the document and the application, so one registered object answers the model's
// questions about either. It has no layers.
class FakeDocument : public IModelDocument, public WindowLayerApplication {
public:
    skLayer* GetLayer(int) const override { return nullptr; }
    bool IsCategoryVisible(std::int32_t) const override { return true; }
    std::int32_t GetSaveFormatSelector() const override { return selector; }
    skPrimitiveIDCreator& GetIDCreator() override { return ids; }
    std::int32_t GetCurrentLayer() const override { return 0; }
    void RefreshViews() override {}
    // The interface asks for a non-const document from a const method, hence the cast. The object
    // returned is this one.
    IModelDocument* GetDocument() const override { return const_cast<FakeDocument*>(this); }
    int GetHandleHalfSize() const override { return 3; }
    double GetRotationStepAngle() const override { return 0; }

    // Chooses the form in which a table is archived. A test changes it between two stores to get
    // the old texture names.
    std::int32_t selector = SaveFormatCurrent;
    skPrimitiveIDCreator ids;
};

// Reads a table back from archived bytes. An exception raised by Serialize reaches the caller,
// which the refusal tests depend on.
void load(const QByteArray& bytes, skColorArray& table)
{
    unarchived(bytes, [&](CArchive& ar) { table.Serialize(ar); });
}

class ColorArrayTest : public ::testing::Test {
protected:
    // The three texts are the name of the base default, its file name, and the folder put before
    // file names of version 25 images. They must be recorded before a table sets its defaults or
    // loads such an image.
    void SetUp() override
    {
        resources.strings[38183] = QStringLiteral(u"デフォルト色");
        resources.strings[36706] = QStringLiteral(u"01基本\\29ﾃﾞﾌｫﾙﾄ色.cwc");
        resources.strings[38175] = QStringLiteral(u"99お気に入り");
        // The model reads the recorded texts and shows its boxes through the application.
        ModelServices::SetApplication(&application);
    }
    void TearDown() override
    {
        list.DeleteAll();
        ModelServices::Reset();
    }

    // A document list with one live and one deleted member.
    Holder* addLive(std::initializer_list<std::int32_t> held)
    {
        auto* h = new Holder(held);
        list.AddTailObject(h);
        return h;
    }
    // The step between adding and deleting puts the deletion in a later step than the addition.
    // The member stays in the list marked as deleted, and the returned pointer stays usable for
    // checking its indexes.
    Holder* addDeleted(std::initializer_list<std::int32_t> held)
    {
        auto* h = addLive(held);
        list.NextStep();
        h->MarkDeleted(list);
        return h;
    }

    // Writes the table into a new image of the format version and returns the block.
    std::shared_ptr<MemoryBlock> save(skColorArray& table, int version)
    {
        // The block starts empty and takes the image as it is written. The version is set by hand
        // before LoadSaveOle, whose second argument true means save, and the storage is closed
        // before the block is handed on.
        auto block = MemoryBlock::allocate(0);
        CCompoundStorage cs;
        EXPECT_TRUE(cs.CreateOnHGlobal(block));
        cs.m_version = version;
        EXPECT_TRUE(table.LoadSaveOle(cs, true));
        cs.Close();
        return block;
    }
    // The version must be the one the image was saved with, since it is set here by the caller. A
    // failed ASSERT leaves only this helper, not the calling test, so the table would then be
    // checked as it was before.
    void loadImage(const std::shared_ptr<MemoryBlock>& block, int version, skColorArray& table)
    {
        CCompoundStorage cs;
        ASSERT_TRUE(cs.OpenOnHGlobal(block));
        cs.m_version = version;
        EXPECT_TRUE(table.LoadSaveOle(cs, false));
        cs.Close();
    }
    // The image of a table holding one texture of the texture folder, entry 4; the
    // texture is then removed from this machine unless kept.
    std::shared_ptr<MemoryBlock> imageWithTexture(const QString& name, const QByteArray& bytes, bool keep = false)
    {
        // The file must exist before the save, because that is when its bytes are put into the
        // image. The four defaults take entries 0 to 3, which is why the texture is entry 4.
        host.writeFile("texture", name, bytes);
        host.table.SetDefaultColors();
        host.table.AddTexture(name, QString());
        auto image = save(host.table, 103);
        if (!keep)
            QFile::remove(host.folder("texture") + u'/' + name);
        return image;
    }
    // The contents of an entry's file.
    static QByteArray fileOf(const skColor& entry)
    {
        // The marker text makes a file that cannot be opened differ from an empty one, so a failed
        // comparison shows which of the two happened.
        QFile file(entry.GetFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList extractedFiles() const
    {
        return QDir(host.folder("temp")).entryList(QDir::Files);
    }

    RecordResources resources;
    MessageRecorder boxes;
    FakeDocument application;
    FakeColorTableHost host;
    // Declared last and therefore destroyed first, before the host and the application it may be
    // used with.
    skDataList list;
};

TEST_F(ColorArrayTest, DefaultColoursFillTheTableAndCopiesAreDeep)
{
    // An entry already there shows that SetDefaultColors replaces the contents instead of
    // appending: the size afterwards is 4, not 5.
    host.table.m_colors.Add(entry(0x123456, QStringLiteral("old")));
    host.table.SetDefaultColors();
    ASSERT_EQ(host.table.GetSize(), 4);
    EXPECT_EQ(host.table.m_set, 1);
    EXPECT_TRUE(host.table.GetAt(0)->IsBaseDefault());
    EXPECT_EQ(host.table.GetAt(0)->GetName(), QStringLiteral(u"デフォルト色"));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(host.table.GetAt(n)->GetName(), QStringLiteral(u"既定%1").arg(n));
        // Setting the defaults makes no engine materials; the handle stays -1 until they are asked
        // for.
        EXPECT_EQ(host.table.GetAt(n)->m_materialHandle, -1);
    }
    // With four entries the valid indexes are 0 to 3. GetAt refuses 4 with an exception, while
    // GetEntryOrDefault answers an index past the end with entry 0.
    EXPECT_THROW(host.table.GetAt(4), CInvalidArgException);
    EXPECT_EQ(host.table.GetEntryOrDefault(99), host.table.GetAt(0));

    skColorArray copy;
    // The target has an entry of its own, so the size of 4 after the assignment shows that the old
    // contents were dropped.
    copy.m_colors.Add(new skColor);
    copy = host.table;
    ASSERT_EQ(copy.GetSize(), 4);
    EXPECT_EQ(copy.m_set, 1);
    // Different pointers with equal names: the copy has entries of its own, so changing or
    // destroying one table does not touch the other.
    EXPECT_NE(copy.GetAt(1), host.table.GetAt(1));
    EXPECT_EQ(copy.GetAt(1)->GetName(), host.table.GetAt(1)->GetName());
}

TEST_F(ColorArrayTest, MissingDefaultIsInsertedAndHeldIndexesMoveUp)
{
    // The sample of default 2 gives its recognised values.
    QDir(host.folder("color")).mkpath(QStringLiteral(u"01基本"));
    // The file only has to exist with a bitmap mark. The material comes from the record registered
    // below under the bare file name.
    host.writeFile("color", QStringLiteral(u"01基本/default2.cwc"), "BM");
    std::unique_ptr<skColor> second(defaultEntry(2));
    host.samplesByFile[QStringLiteral("default2.cwc")] = second->m_material;

    // The table holds defaults 0, 1 and 3 and then red, so default 3 sits at index 2 and red at
    // index 3. Default 2 is the one to be inserted.
    skColorArray& table = host.table;
    for (int n : {0, 1, 3})
        table.m_colors.Add(defaultEntry(n));
    table.m_colors.Add(entry(0x0000FF, QStringLiteral("red")));
    // The wall names default 3, default 1, red and default 0, in that order. After an insertion at
    // index 2, values from 2 upwards grow by one and 0 and 1 stay, giving 3, 1, 4, 0.
    Holder* wall = addLive({2, 1, 3, 0});
    Holder* dead = addDeleted({3});

    // The result is the number of defaults inserted, not an index. Each default has to end up at
    // the index equal to its number.
    EXPECT_EQ(table.EnsureDefaultColors(list), 1);
    ASSERT_EQ(table.GetSize(), 5);
    EXPECT_EQ(table.GetAt(2)->GetName(), QStringLiteral(u"既定2"));
    EXPECT_TRUE(table.GetAt(3)->MatchesDefault(3));
    EXPECT_EQ(wall->indexes, (std::vector<std::int32_t>{3, 1, 4, 0})); // red moved up with its user
    EXPECT_EQ(table.GetAt(4)->GetName(), QStringLiteral("red"));
    EXPECT_EQ(dead->indexes, std::vector<std::int32_t>{4}); // dead members move too

    // With all four in place a second call inserts nothing, so it can be repeated without moving
    // any index again.
    EXPECT_EQ(table.EnsureDefaultColors(list), 0);

    // An empty table (a layout stored without one) gets all four where its members
    // name them; an index past the table takes entry 0, as it is drawn, so that an
    // entry added later colours only the member it is given to.
    // (The missing samples of 1 and 3 are reported.)
    skColorArray empty;
    // Indexes 3 and 1 already name the defaults about to be created and must stay. Counting each
    // of the four insertions as a shift would carry 3 up to 7. The 5 lies past the four entries
    // and becomes 0, and -1 is left alone.
    wall->indexes = {3, 1, 5, 0, -1};
    dead->indexes = {7};
    EXPECT_EQ(empty.EnsureDefaultColors(list), 4);
    EXPECT_EQ(empty.GetSize(), 4);
    EXPECT_EQ(wall->indexes, (std::vector<std::int32_t>{3, 1, 0, 0, -1}));
    EXPECT_EQ(dead->indexes, std::vector<std::int32_t>{0});
    // The table makes its own entry from the material and the name, so this one remains the test's
    // and is freed by the unique_ptr.
    const std::unique_ptr<skColor> red(entry(0x0000FF, QStringLiteral("red")));
    EXPECT_EQ(empty.AddColorMaterial(red->m_material, red->GetName(), QString(), false), 4);
    EXPECT_EQ(wall->indexes, (std::vector<std::int32_t>{3, 1, 0, 0, -1}));
}

TEST_F(ColorArrayTest, PurgeKeepsDocumentDefaultsAndWhatLiveMembersUse)
{
    skColorArray& table = host.table;
    // Each name carries the original index, so the names left after the purge tell which entries
    // survived.
    for (int i = 0; i < 8; ++i)
        table.m_colors.Add(entry(0x10 * i, QStringLiteral("c%1").arg(i)));
    // Only the live member's 6 and 2 keep entries. The deleted member's 5 and 7 do not, though its
    // indexes are renumbered as well.
    Holder* live = addLive({6, 2});
    Holder* dead = addDeleted({5, 7});
    host.documentList = &list;
    // The document's defaults name 0, 1, 3 and 4. Together with 2 and 6 of the live member they
    // keep six entries, and c5 and c7 go.
    host.documentDefaults = {0, 1, 4, 0, 0, 0, 0, 0, 3};

    table.PurgeUnused();
    ASSERT_EQ(table.GetSize(), 6);
    const QStringList expected = {"c0", "c1", "c2", "c3", "c4", "c6"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(table.GetAt(i)->GetName(), expected[i]);
    // An index falls by the number of purged entries below it. Only c5 went from below 6, so 6
    // becomes 5, and 2 has nothing removed below it.
    EXPECT_EQ(live->indexes, (std::vector<std::int32_t>{5, 2}));
    // The same count applies to indexes whose own entry was purged: 5 has nothing removed below it
    // and stays 5, and 7 loses one and becomes 6.
    EXPECT_EQ(dead->indexes, (std::vector<std::int32_t>{5, 6}));

    // Without a document nothing is purged.
    host.documentList = nullptr;
    table.m_colors.Add(entry(0x999999, QStringLiteral("unused")));
    table.PurgeUnused();
    EXPECT_EQ(table.GetSize(), 7);
}

TEST_F(ColorArrayTest, LookupsAndAppends)
{
    skColorArray& table = host.table;
    table.SetDefaultColors();
    // Appends return the new index. The defaults occupy 0 to 3, so the texture becomes 4 and the
    // material file 5.
    const int tex = table.AddTexture(QStringLiteral("Wood\\Oak.bmp"), QStringLiteral(u"オーク"));
    const int mtb = table.AddMaterialFile(QStringLiteral("Stone\\Granite.mtb"), QStringLiteral(u"御影石"));
    EXPECT_EQ(tex, 4);
    EXPECT_EQ(mtb, 5);
    EXPECT_EQ(table.GetAt(tex)->m_kind, skColor::KindTexture);
    // FindByFileName ignores case, which lets the colour dialog's entry point below find the same
    // texture under another spelling.
    EXPECT_EQ(table.FindByFileName(QStringLiteral("wood\\oak.BMP")), tex);
    EXPECT_EQ(table.FindByFileName(QStringLiteral("01基本\\29ﾃﾞﾌｫﾙﾄ色.cwc")), -1); // plain colours are no files

    skColor probe;
    probe.m_kind = skColor::KindTexture;
    probe.m_fileName = QStringLiteral("wood\\oak.bmp");
    EXPECT_EQ(table.Find(probe), -1); // Find tells case apart
    probe.m_fileName = QStringLiteral("Stone\\Granite.mtb");
    // The probe still has the texture kind, and that is enough to find an entry appended by
    // AddMaterialFile, given the exact file name.
    EXPECT_EQ(table.Find(probe), mtb);
    // The file name still matches, but a kind the table does not know finds nothing.
    probe.m_kind = 7;
    EXPECT_EQ(table.Find(probe), -1);
    skColor grey;
    // The probe has no name, yet entry 0 is found: for plain colours Find goes by the material.
    // FindColorMaterial wants the name to agree as well, so the same material under "other" gives
    // -1.
    EXPECT_EQ(table.Find(grey), 0);
    EXPECT_EQ(table.FindColorMaterial(grey.m_material, QStringLiteral(u"デフォルト色")), 0);
    EXPECT_EQ(table.FindColorMaterial(grey.m_material, QStringLiteral("other")), -1);

    // Appends make engine materials only when asked.
    skColor red;
    MakeMaterialFromRGB(0x0000FF, red.m_material);
    red.m_name = QStringLiteral(u"赤");
    red.m_fileName = QStringLiteral("red.cwc");
    // A handle in the source must not be shared. The copy gets 100, the first one the fake host
    // gives out, instead of this 55.
    red.m_materialHandle = 55;
    const int copied = table.AddCopyOf(red, true);
    EXPECT_EQ(table.GetAt(copied)->m_materialHandle, 100);
    EXPECT_EQ(table.GetAt(copied)->m_material, red.m_material);
    EXPECT_EQ(table.GetAt(copied)->GetFileName(), QStringLiteral("red.cwc"));
    probe.m_kind = 9;
    // An entry of unknown kind is still appended, but as the base default without a file name, not
    // as a copy of the probe's texture name.
    const int odd = table.AddCopyOf(probe, true);
    EXPECT_TRUE(table.GetAt(odd)->IsBaseDefault());
    EXPECT_EQ(table.GetAt(odd)->GetFileName(), QString());
    // Both copies asked for an engine material and only red got one; the entry made from the
    // unknown kind has none yet.
    ASSERT_EQ(host.engineMaterials.size(), 1u);

    // The colour dialog's entry point reuses what the table has.
    EXPECT_EQ(table.AddColor(skColor::KindTexture, QStringLiteral("WOOD\\OAK.BMP"), QString()), tex);
    // A file the table does not have is appended behind the odd copy. An unknown kind, as in the
    // next call, gives -1 and appends nothing.
    EXPECT_EQ(table.AddColor(skColor::KindMaterialFile, QStringLiteral("x.mtb"), QStringLiteral("x")), odd + 1);
    EXPECT_EQ(table.AddColor(3, QStringLiteral("y"), QString()), -1);
    host.writeFile("color", QStringLiteral("blue.cwc"), "sample");
    MakeMaterialFromRGB(0xFF0000, host.sampleRecord);
    // With a 3D view open, AddColor makes the engine material at once, which is why blue has
    // handle 101, the one after red's 100.
    host.view3D = true;
    const int blue = table.AddColor(skColor::KindColor, QStringLiteral("blue.cwc"), QString());
    // The call passed an empty name, so the name delivered with the sample is used.
    EXPECT_EQ(table.GetAt(blue)->GetName(), QStringLiteral(u"見本"));
    EXPECT_EQ(table.GetAt(blue)->GetFileName(), QStringLiteral("blue.cwc"));
    EXPECT_EQ(table.GetAt(blue)->m_materialHandle, 101);
    EXPECT_EQ(host.sampleReads.back(), host.folder("color") + QStringLiteral("/blue.cwc"));
    // Asking again for the same sample returns the existing index instead of adding a second blue.
    EXPECT_EQ(table.AddColor(skColor::KindColor, QStringLiteral("blue.cwc"), QString()), blue);
    // A sample that cannot be read adds nothing.
    const qsizetype size = table.GetSize();
    EXPECT_EQ(table.AddColor(skColor::KindColor, QStringLiteral("missing.cwc"), QStringLiteral("missing")), -1);
    EXPECT_EQ(table.GetSize(), size);

    // Engine materials for every plain colour once the defaults are set.
    host.engineMaterials.clear();
    EXPECT_TRUE(table.CreateEngineMaterials());
    // The list was emptied just before, so it counts this call alone. Of the ten entries, the
    // three with texture or material files get no engine material, which leaves seven.
    EXPECT_EQ(host.engineMaterials.size(), 7u); // four defaults, red, the odd copy, blue
    EXPECT_EQ(table.GetAt(tex)->m_materialHandle, -1);
    skColorArray unset;
    // Adding an entry by hand does not mark the defaults as set, and without that mark
    // CreateEngineMaterials declines.
    unset.m_colors.Add(new skColor);
    EXPECT_FALSE(unset.CreateEngineMaterials());
}

TEST_F(ColorArrayTest, OldTextureNamesMapThroughTheNameTables)
{
    // The name tables work in pairs: the position of a name in one list selects its counterpart in
    // the other, so both lists must have the same order and length.
    host.nameTables[TextureNameTable::OldName8] = {"OLDWOOD.BMP"};
    host.nameTables[TextureNameTable::NewName8] = {"wood8.bmp"};
    QStringList newNames, oldNames;
    // Twelve filler pairs push the real ones to positions 12 and up, because the way back to old
    // names does not match the first twelve.
    for (int i = 0; i < 12; ++i) {
        newNames << QStringLiteral("skip%1").arg(i);
        oldNames << QStringLiteral("o%1").arg(i);
    }
    newNames << "woods\\oak" << "stone";
    oldNames << "OAK18" << "STONE18";
    host.nameTables[TextureNameTable::NewName18] = newNames;
    host.nameTables[TextureNameTable::OldName18] = oldNames;

    // Versions 17 and 18 drop the extension before the OldName18 look-up.
    host.nameTables[TextureNameTable::OldName18] << "marble";
    host.nameTables[TextureNameTable::NewName18] << "Stone\\Marble";
    // "Marble.bmp" loses its extension, matches "marble" without regard to case, takes the new
    // name at the same position and gets ".mtb". Version 19, two lines below, is already past the
    // conversion and keeps the name.
    EXPECT_EQ(ConvertOldTextureName(QStringLiteral("Marble.bmp"), 18), QStringLiteral("Stone\\Marble.mtb"));
    EXPECT_EQ(ConvertOldTextureName(QStringLiteral("Marble.bmp"), 17), QStringLiteral("Stone\\Marble.mtb"));
    EXPECT_EQ(ConvertOldTextureName(QStringLiteral("Marble.bmp"), 19), QStringLiteral("Marble.bmp"));
    EXPECT_EQ(ConvertOldTextureName(QStringLiteral("marble"), 16), QStringLiteral("Stone\\Marble.mtb"));
    // Version 8 and older also map through OldName8.
    EXPECT_EQ(ConvertOldTextureName(QStringLiteral("oldwood.bmp"), 8), QStringLiteral("wood8.bmp"));
    // Only the version differs from the call above: 8 still goes through OldName8, 9 no longer
    // does.
    EXPECT_EQ(ConvertOldTextureName(QStringLiteral("oldwood.bmp"), 9), QStringLiteral("oldwood.bmp"));

    skColorArray& table = host.table;
    table.SetDefaultColors();
    table.AddTexture(QStringLiteral("Marble.bmp"), QString());
    // An empty texture name must come through the conversion empty, without gaining an extension
    // or a folder.
    table.AddTexture(QString(), QString());
    table.ConvertOldTextureNames(18);
    EXPECT_EQ(table.GetAt(4)->GetFileName(), QStringLiteral("Stone\\Marble.mtb"));
    EXPECT_TRUE(table.GetAt(5)->GetFileName().isEmpty());
    // The conversion touches texture entries only; a plain colour keeps its sample file name.
    EXPECT_EQ(table.GetAt(0)->GetFileName(), QStringLiteral(u"01基本\\29ﾃﾞﾌｫﾙﾄ色.cwc"));

    // Back to the old names: the first twelve new names are never matched.
    EXPECT_EQ(ToOldTextureName(QStringLiteral("Woods\\Oak.mtb")), QStringLiteral("OAK18.mtb"));
    // The folders in front of the name and its upper case do not prevent the match with "stone".
    // The result has the old name without folders, with the extension put back.
    EXPECT_EQ(ToOldTextureName(QStringLiteral("..\\..\\texture\\abcd\\STONE.mtb")), QStringLiteral("STONE18.mtb"));
    EXPECT_EQ(ToOldTextureName(QStringLiteral("skip3.mtb")), QStringLiteral("skip3.mtb"));
    EXPECT_EQ(ToOldTextureName(QString()), QString());
}

TEST_F(ColorArrayTest, ArchiveFormKeepsEntriesAndRefusesOtherClasses)
{
    // The test uses its own document so that it can switch the save format; registering it
    // replaces the fixture's.
    FakeDocument document;
    ModelServices::SetApplication(&document);
    host.nameTables[TextureNameTable::NewName18] = QStringList(12, "x") << "woods\\oak";
    host.nameTables[TextureNameTable::OldName18] = QStringList(12, "y") << "OAK18";

    skColorArray& table = host.table;
    table.SetDefaultColors();
    table.AddTexture(QStringLiteral("Woods\\Oak.mtb"), QStringLiteral(u"オーク"));
    // These two values part ways in the archive: the handle comes back as 42, while the temporary
    // mark comes back as 0.
    table.GetAt(4)->m_temporary = 1;
    table.GetAt(1)->m_materialHandle = 42;
    const QByteArray bytes = stored([&](CArchive& ar) { table.Serialize(ar); });

    skColorArray loaded;
    load(bytes, loaded);
    ASSERT_EQ(loaded.GetSize(), 5);
    EXPECT_EQ(loaded.m_set, 1);
    EXPECT_EQ(loaded.GetAt(4)->GetFileName(), QStringLiteral("Woods\\Oak.mtb"));
    EXPECT_EQ(loaded.GetAt(4)->GetName(), QStringLiteral(u"オーク"));
    EXPECT_EQ(loaded.GetAt(4)->m_temporary, 0);
    EXPECT_EQ(loaded.GetAt(1)->m_materialHandle, 42);
    EXPECT_EQ(loaded.GetAt(2)->m_material, table.GetAt(2)->m_material);

    // The version-18 save format names textures the old way.
    document.selector = SaveFormatVersion18;
    load(stored([&](CArchive& ar) { table.Serialize(ar); }), loaded);
    EXPECT_EQ(loaded.GetAt(4)->GetFileName(), QStringLiteral("OAK18.mtb"));

    // An array holding anything but colours is refused, the table unchanged.
    const QByteArray foreign = stored([](CArchive& ar) {
        // The number and the object array imitate the layout of an archived table, so the refusal
        // comes from the class of the element. The array does not own the vector, which lives on
        // the stack.
        ar << std::int32_t(1);
        CVector v;
        CObArray objects;
        objects.Add(&v);
        objects.Serialize(ar);
    });
    EXPECT_THROW(load(foreign, loaded), CArchiveException);
    EXPECT_EQ(loaded.GetSize(), 5);
    // Half the bytes end in the middle of the data. The table keeps its five entries, so the new
    // ones may replace the old only after the whole array has been read.
    EXPECT_THROW(load(bytes.left(bytes.size() / 2), loaded), CArchiveException);
    EXPECT_EQ(loaded.GetSize(), 5);
}

TEST_F(ColorArrayTest, StorageCarriesTexturesToAMachineWithoutThem)
{
    const QByteArray texture = "BM texture bytes " + QByteArray(3000, 't');
    QDir(host.folder("texture")).mkpath(QStringLiteral("Wood"));
    host.writeFile("texture", QStringLiteral("Wood/Oak.bmp"), texture);

    skColorArray& table = host.table;
    table.SetDefaultColors();
    table.AddTexture(QStringLiteral("Wood\\Oak.bmp"), QStringLiteral(u"オーク"));
    // The bytes are embedded now, while the file exists. The same image then serves both loads
    // below, with and without the texture on the machine.
    const auto image = save(table, 103);

    // With the texture on this machine nothing is extracted.
    skColorArray here;
    loadImage(image, 103, here);
    ASSERT_EQ(here.GetSize(), 5);
    EXPECT_EQ(here.m_set, 1);
    EXPECT_EQ(here.GetAt(4)->GetFileName(), QStringLiteral("Wood\\Oak.bmp"));
    EXPECT_EQ(here.GetAt(4)->GetName(), QStringLiteral(u"オーク"));
    EXPECT_EQ(here.GetAt(4)->m_temporary, 0);
    EXPECT_EQ(here.GetAt(1)->GetName(), QStringLiteral(u"既定1"));
    EXPECT_TRUE(extractedFiles().isEmpty());

    // Without it the embedded bytes become a "$TX" file in the temporary folder.
    QFile::remove(host.folder("texture") + QStringLiteral("/Wood/Oak.bmp"));
    skColorArray there;
    loadImage(image, 103, there);
    const QStringList files = extractedFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("$TX")));
    EXPECT_TRUE(files[0].endsWith(QStringLiteral(".mtb")));
    // The entry is renamed to the extracted file, which ends in ".mtb" although the source was a
    // ".bmp". The mark checked next makes GetFilePath look in the temporary folder instead of the
    // texture folder.
    EXPECT_EQ(there.GetAt(4)->GetFileName(), files[0]);
    EXPECT_EQ(there.GetAt(4)->m_temporary, 1);
    QFile extracted(host.folder("temp") + u'/' + files[0]);
    ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
    EXPECT_EQ(extracted.readAll(), texture);

    // Once the extracted file is gone, saving embeds nothing.
    QDir(host.folder("temp")).removeRecursively();
    // The emptied folder must exist again, so that finding no files after the last load means that
    // nothing was extracted.
    QDir().mkpath(host.folder("temp"));
    const auto again = save(there, 103);
    skColorArray third;
    loadImage(again, 103, third);
    EXPECT_EQ(third.GetAt(4)->m_temporary, 0); // the source was gone: nothing embedded
    EXPECT_TRUE(extractedFiles().isEmpty());
}

TEST_F(ColorArrayTest, ReSavedExtractedTextureTravelsOn)
{
    const QByteArray texture = "BM" + QByteArray(1500, 'k');
    const auto image = imageWithTexture(QStringLiteral("Oak.bmp"), texture);

    skColorArray there;
    loadImage(image, 103, there);
    ASSERT_EQ(there.GetAt(4)->m_temporary, 1);
    // The only source for this save is the file extracted by the load before it, so the bytes
    // travel on although the texture folder does not have them.
    const auto again = save(there, 103);
    skColorArray onward;
    loadImage(again, 103, onward);
    EXPECT_EQ(onward.GetAt(4)->m_temporary, 1);
    QFile copy(host.folder("temp") + u'/' + onward.GetAt(4)->GetFileName());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), texture);
    // The first extracted file is still there, and the second load writes a file of its own
    // instead of sharing it, so the two tables do not depend on the same file.
    EXPECT_NE(onward.GetAt(4)->GetFileName(), there.GetAt(4)->GetFileName());
}

TEST_F(ColorArrayTest, OlderImagesUseNarrowTextAndTheFavouritesFolder)
{
    host.table.SetDefaultColors();
    // One name has a folder and the other has none, because version 25 treats them differently on
    // loading. The Japanese letters show that the narrow text keeps them.
    host.table.AddMaterialFile(QStringLiteral(u"木目\\楢.mtb"), QStringLiteral(u"楢"));
    host.table.AddMaterialFile(QStringLiteral(u"単独.mtb"), QStringLiteral(u"単独"));
    for (int version : {25, 28}) {
        skColorArray loaded;
        loadImage(save(host.table, version), version, loaded);
        ASSERT_EQ(loaded.GetSize(), 6) << version;
        EXPECT_EQ(loaded.GetAt(4)->GetName(), QStringLiteral(u"楢"));
        // In version 25 the part before the backslash gives way to the favourites folder, and the
        // backslash is the name's own. A name without one is therefore joined directly to the
        // folder name, as entry 5 shows. Version 28 keeps both names as stored.
        EXPECT_EQ(loaded.GetAt(4)->GetFileName(),
                  version == 25 ? QStringLiteral(u"99お気に入り\\楢.mtb") : QStringLiteral(u"木目\\楢.mtb"));
        EXPECT_EQ(loaded.GetAt(5)->GetFileName(),
                  version == 25 ? QStringLiteral(u"99お気に入り単独.mtb") : QStringLiteral(u"単独.mtb"));
    }
}

TEST_F(ColorArrayTest, DamagedImagesLeaveTheTableOrStopAtTheirEnd)
{
    host.table.SetDefaultColors();
    auto block = MemoryBlock::allocate(0);
    {
        CCompoundStorage cs;
        ASSERT_TRUE(cs.CreateOnHGlobal(block));
        cs.m_version = 103;
        ASSERT_TRUE(cs.CreateStorage(u"ColorArray"));
        ASSERT_TRUE(cs.CreateStream(u"ColorArray"));
        // The main stream holds the mark for set defaults and then the number of entries.
        cs.m_stream->WriteInt32(1);
        cs.m_stream->WriteInt32(0x7FFFFFFF); // far more entries than the image holds
        // Each stream is released before the next one is created, as the storage keeps a single
        // current stream in m_stream.
        cs.m_stream.reset();
        ASSERT_TRUE(cs.CreateStorage(u"Color"));
        ASSERT_TRUE(cs.CreateStream(u"Color.0"));
        cs.m_stream->WriteInt32(1); // the kind, then nothing
        cs.m_stream.reset();
        ASSERT_TRUE(cs.CreateStream(u"Color.0.1"));
        // The second stream of an entry holds the embedded file: a mark that there is one, its
        // length, then the bytes. Here the length claims 2^30 bytes and nine follow.
        cs.m_stream->WriteInt32(1);
        cs.m_stream->WriteInt32(1 << 30); // an embedded file longer than its stream
        cs.m_stream->WriteBytes("only this");
        cs.m_stream.reset();
        cs.Close();
    }
    // A count beyond the entries: the table stays as it was and the load says the image is damaged.
    skColorArray table;
    // The entry already in the table is the evidence: its count of 1 must survive the refused
    // load. loadImage cannot be used here because it expects the load to succeed.
    table.m_colors.Add(new skColor);
    {
        CCompoundStorage cs;
        ASSERT_TRUE(cs.OpenOnHGlobal(block));
        cs.m_version = 103;
        EXPECT_FALSE(table.LoadSaveOle(cs, false));
        cs.Close();
    }
    EXPECT_EQ(table.GetSize(), 1);

    // The same image with a count it can hold: the short main stream leaves the
    // rest of the entry as constructed, the short file ends where the stream does.
    {
        CCompoundStorage cs;
        ASSERT_TRUE(cs.OpenOnHGlobal(block));
        ASSERT_TRUE(cs.OpenStorage(u"ColorArray"));
        // Creating the stream again under the same name replaces the old count; the entry streams
        // written earlier stay in the image.
        ASSERT_TRUE(cs.CreateStream(u"ColorArray"));
        cs.m_stream->WriteInt32(1);
        cs.m_stream->WriteInt32(1);
        cs.m_stream.reset();
        cs.Close();
    }
    loadImage(block, 103, table);
    ASSERT_EQ(table.GetSize(), 1);
    // The kind tells the loaded entry from the constructed one that was there before, since both
    // tables have size 1.
    EXPECT_EQ(table.GetAt(0)->m_kind, skColor::KindTexture);
    EXPECT_EQ(table.GetAt(0)->m_temporary, 1);
    QFile extracted(host.folder("temp") + u'/' + table.GetAt(0)->GetFileName());
    ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
    EXPECT_EQ(extracted.readAll(), QByteArray("only this"));

    // No "ColorArray" storage at all: the table stays.
    skColorArray untouched;
    untouched.SetDefaultColors();
    auto empty = MemoryBlock::allocate(0);
    {
        CCompoundStorage cs;
        ASSERT_TRUE(cs.CreateOnHGlobal(empty));
        cs.Close();
    }
    // An image without colours is no failure: loadImage expects true here, unlike the false for an
    // impossible count, and the four defaults remain.
    loadImage(empty, 103, untouched);
    EXPECT_EQ(untouched.GetSize(), 4);
}

} // namespace

TEST_F(ColorArrayTest, TextureNamesStayInsideTheirFolder)
{
    // Files beside and above the texture folder that a document names.
    host.writeFile("program", QStringLiteral("secret.bmp"), "BM secret");
    // The names cover climbing out directly, climbing out through a subfolder, a full path, a path
    // from the root, a drive letter, and the bare parent folder.
    const QString outside[] = {
        QStringLiteral("..\\program\\secret.bmp"),
        QStringLiteral("Wood\\..\\..\\program\\secret.bmp"),
        host.folder("program") + QStringLiteral("/secret.bmp"),
        QStringLiteral("\\etc\\passwd"),
        QStringLiteral("C:\\secret.bmp"),
        QStringLiteral(".."),
    };
    for (const QString& name : outside) {
        skColor entry;
        entry.m_kind = skColor::KindTexture;
        entry.m_fileName = name;
        // An empty path is the answer for a name outside the folder. It does not stem from the
        // file not existing, since a name inside gets its path below without any file behind it.
        EXPECT_TRUE(entry.GetFilePath().isEmpty()) << name.toStdString();
        // The mark moves the search to the temporary folder, where the same limit has to hold.
        entry.m_temporary = 1;
        EXPECT_TRUE(entry.GetFilePath().isEmpty()) << name.toStdString();
    }
    skColor inside;
    // Dots are allowed as long as the result stays below the folder: "Wood\.." cancels out, "." is
    // dropped, and the backslashes become slashes.
    inside.m_fileName = QStringLiteral("Wood\\..\\Stone\\.\\Marble.mtb");
    EXPECT_EQ(inside.GetFilePath(), host.folder("texture") + QStringLiteral("/Stone/Marble.mtb"));

    // Saving never embeds a file outside the folder.
    skColorArray& table = host.table;
    table.SetDefaultColors();
    for (const QString& name : outside)
        table.AddTexture(name, QString());
    skColorArray loaded;
    // The first of the outside names belongs to a file that does exist, so the empty temporary
    // folder shows that its bytes were not taken into the image.
    loadImage(save(table, 103), 103, loaded);
    ASSERT_EQ(loaded.GetSize(), table.GetSize());
    EXPECT_TRUE(extractedFiles().isEmpty());
    EXPECT_EQ(loaded.GetAt(4)->GetFileName(), outside[0]); // the name itself is kept
}

TEST_F(ColorArrayTest, AnEmbeddedTextureIsNotTakenForAFileOutsideTheFolder)
{
    // An image whose texture name, rewritten in place, climbs out of the texture folder
    // to a file that exists there.
    const QByteArray texture = "BM" + QByteArray(700, 'k');
    host.writeFile("program", QStringLiteral("x.bmp"), "BM other");
    const auto image = imageWithTexture(QStringLiteral("OakTexture12.bmp"), texture, true);
    const QString hostile = QStringLiteral("..\\program\\x.bmp");
    // The name as UTF-16 bytes: sixteen characters, 32 bytes. The replacement also has sixteen
    // characters, so rewriting it moves nothing else in the image.
    const QByteArray from(reinterpret_cast<const char*>(u"OakTexture12.bmp"), 32);
    const QByteArray to(reinterpret_cast<const char*>(hostile.utf16()), 2 * hostile.size());
    ASSERT_EQ(from.size(), to.size());
    QByteArray bytes = image->bytes();
    // The replacement changes each occurrence it finds, so there must be exactly one, the stored
    // file name.
    ASSERT_EQ(bytes.count(from), 1);
    image->assign(bytes.replace(from, to));

    skColorArray loaded;
    loadImage(image, 103, loaded);
    const skColor* entry = loaded.GetAt(4);
    // Had the outside file been accepted as the entry's texture, nothing would have been extracted
    // and the mark would be 0.
    EXPECT_EQ(entry->m_temporary, 1); // extracted, not matched with the outside file
    EXPECT_EQ(fileOf(*entry), texture);
}

TEST_F(ColorArrayTest, ExtractionNeverTakesOverAnExistingFile)
{
    const QByteArray texture = "BM" + QByteArray(900, 'w');
    const auto image = imageWithTexture(QStringLiteral("Oak.bmp"), texture);

    skColorArray first;
    loadImage(image, 103, first);
    const QString firstName = first.GetAt(4)->GetFileName();
    ASSERT_TRUE(firstName.startsWith(QStringLiteral("$TX")));
    // The name the next extraction would take already holds another document's texture.
    bool ok = false;
    // Cuts the hexadecimal number out of the name: three characters "$TX" in front and four of
    // ".mtb" behind make the 7. "$TX1A2F.mtb" gives 1A2F, so the next is 1A30. The mask wraps FFFF
    // to 0, which is then replaced by 1.
    unsigned next = (firstName.mid(3, firstName.size() - 7).toUInt(&ok, 16) + 1) & 0xFFFF;
    ASSERT_TRUE(ok);
    if (next == 0)
        next = 1;
    const QString takenName = QStringLiteral("$TX") + QString::number(next, 16).toUpper() + QStringLiteral(".mtb");
    host.writeFile("temp", takenName, "BM another document");

    skColorArray second;
    loadImage(image, 103, second);
    const skColor* entry = second.GetAt(4);
    EXPECT_EQ(entry->m_temporary, 1);
    EXPECT_NE(entry->GetFileName(), takenName);
    // The first extraction's file also still exists, so its name is taken as well.
    EXPECT_NE(entry->GetFileName(), firstName);
    EXPECT_EQ(fileOf(*entry), texture);
    QFile theirs(host.folder("temp") + u'/' + takenName);
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    // The other document's bytes must be unchanged: the extraction has to pass over the name, not
    // merely report a different one.
    EXPECT_EQ(theirs.readAll(), QByteArray("BM another document"));
}
