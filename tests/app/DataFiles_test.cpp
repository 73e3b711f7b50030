// The application's own data files: layer definitions, type definitions, the tab titles of the
// colour folders and the folders built on the common data folder.

#include "app/customizer/CustomizerHost.h"
#include "app/folders/CLayerData.h"
#include "app/folders/DataFolders.h"
#include "app/folders/FolderTabs.h"
#include "app/folders/TemporaryFolders.h"
#include "app/folders/TypeDefinitions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The parent folders are created first, so callers can name nested paths directly. A failed open
// ends only this helper and marks the test as failed; the caller runs on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(LayerDefinitions, ColumnsAsTheFileGivesThem)
{
    LayerDefinitions layers;
    // The columns are number, name, first colour, second colour, palette kind, value, folder,
    // selectable and third colour. The first line fills all nine; the others stop early, leave a
    // column empty or end in CR LF.
    layers.Parse(QStringLiteral("1\t建物\tFF8000\t00FF00\t1\t0\tBuilding\t1\t0000FF\n"
                                "\n"
                                "5\t備品\t12345\tABCDEF\t3\t7\t/\t0\r\n"
                                "6\t小物\t\tFFFFFF\t2\t0\tAccessory\n" // an empty column shifts the rest left
                                "\t\t\n"
                                "5\t二番目\n"));
    // Of the six lines only the wholly empty one is dropped. The line of bare tabs still counts,
    // as a blank record at index 3.
    ASSERT_EQ(layers.GetLineCount(), 5);

    const CLayerData* first = layers.FindLayer(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->m_strName, "建物");
    // FF8000 has red 255, green 128 and blue 0, so the stored value is 255 + 128*256 = 0x0080FF.
    EXPECT_EQ(first->m_crFirst, 0x0080FFu) << "RRGGBB is stored as red + green*256 + blue*65536";
    EXPECT_EQ(first->m_crSecond, 0x00FF00u);
    EXPECT_EQ(first->m_nPaletteKind, 1);
    EXPECT_EQ(first->m_strFolder, "Building");
    EXPECT_EQ(first->m_crThird, 0xFF0000u);

    const CLayerData* parts = layers.GetAt(1);
    EXPECT_EQ(parts->m_crFirst, 0u) << "five characters are too few for a colour";
    EXPECT_EQ(parts->m_crSecond, 0xEFCDABu);
    EXPECT_EQ(parts->m_nValue, 7);
    EXPECT_TRUE(parts->m_strFolder.isEmpty()) << "\"/\" stands for no folder";
    EXPECT_EQ(parts->m_nSelectable, 0);

    // Without its empty column the line reads 6, name, FFFFFF, 2, 0, Accessory. Each later column
    // is therefore taken one place too early, and the last ones are missing.
    EXPECT_EQ(layers.GetLayerName(6), "小物");
    EXPECT_EQ(layers.FindLayer(6)->m_crFirst, 0xFFFFFFu) << "the second colour moved into the first";
    EXPECT_EQ(layers.GetLayerPaletteKind(6), 0) << "the second int moved into the palette kind";
    EXPECT_TRUE(layers.GetLayerFolderName(6).isEmpty()) << "the folder moved into column 6";
    EXPECT_EQ(layers.FindLayer(6)->m_nSelectable, 1) << "a missing column keeps its default";

    const CLayerData* blank = layers.GetAt(3);
    EXPECT_EQ(blank->m_nLayer, 0);
    EXPECT_TRUE(blank->m_strName.isEmpty());

    // The same number twice: number lookups see the later line, index lookups both.
    EXPECT_EQ(layers.GetLayerName(5), "二番目");
    // Indexes count the kept lines from 0. The two lines numbered 5 sit at 1 and 4, and the lookup
    // by number gives 4.
    EXPECT_EQ(layers.GetLayerIndex(5), 4);
    EXPECT_EQ(layers.GetLayerNumberAt(1), 5);
    // An index past the end and an unknown number both give -1, and an unknown number has an empty
    // name.
    EXPECT_EQ(layers.GetLayerNumberAt(9), -1);
    EXPECT_EQ(layers.GetLayerIndex(42), -1);
    EXPECT_TRUE(layers.GetLayerName(42).isEmpty());
}

TEST(LayerDefinitions, FileOrPluginBlock)
{
    QTemporaryDir dir;
    // UTF-16 with its mark.
    QByteArray utf16("\xFF\xFE", 2);
    const QString text = QStringLiteral("3\tゾーン\tFF0000\t00FF00\t2\t0\tZone\n");
    // The size counts 16-bit units, so the byte length is twice that. The units are copied in the
    // machine's own byte order, which must be little-endian to agree with the FF FE mark.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    WriteFile(dir.filePath("LayerDef.dat"), utf16);

    LayerDefinitions fromFile;
    fromFile.LoadLayerDef(nullptr, dir.path());
    EXPECT_EQ(fromFile.GetLayerName(3), "ゾーン");

    LayerDefinitions missing;
    missing.LoadLayerDef(nullptr, dir.filePath("nowhere"));
    // A missing file is no error for the caller to handle; the table simply stays empty.
    EXPECT_EQ(missing.GetLineCount(), 0);

    // A plug-in handing the definitions over in memory wins over the file.
    class Handing : public ICustomEventSink
    {
    public:
        void RaiseEvent(tagCUSTOMEVENT& record, int number) override
        {
            // The block is handed over as an address in Value1 and a byte count in Value6. The
            // sink keeps owning the bytes, so it has to outlive the load. Other event numbers
            // leave the record untouched.
            if (number == 95) {
                record.Value1 = std::uint64_t(reinterpret_cast<std::uintptr_t>(m_block.constData()));
                record.Value6 = std::uint64_t(m_block.size());
            }
        }
        QByteArray m_block = "9\tPlugin\tFFFFFF\tFFFFFF\t0\t0\tP\n";
    } handing;
    LayerDefinitions fromPlugin;
    fromPlugin.LoadLayerDef(&handing, dir.path());
    EXPECT_EQ(fromPlugin.GetLayerName(9), "Plugin");
    // Layer 3 is in the file of the same folder, so its absence shows that the block replaces the
    // file and is not merged with it.
    EXPECT_TRUE(fromPlugin.GetLayerName(3).isEmpty());
}

TEST(TypeDefinitions, SectionsAndRows)
{
    TypeDefinitions types;
    // Rows before any section go to table 0. Both "=" and "," separate fields, in section lines as
    // well as in rows. Row 21 follows the unaccepted section 2 and so joins row 20 in table 1,
    // while section 0 can be entered again for row 11.
    types.Parse(QStringLiteral("10,a,b,c,d\n"
                               "/ a comment\n"
                               "#TYPEDEF\n"
                               "#TYPE=1\n"
                               "20=x,,y\n"
                               "#TYPE,2\n"
                               "21,z\n"
                               "#TYPE,0\n"
                               "11,e\n"));
    ASSERT_EQ(types.Table(0).size(), 2u);
    ASSERT_EQ(types.Table(1).size(), 2u) << "section 2 keeps the current section";
    EXPECT_EQ(types.Table(1)[0], (QStringList{"20", "x", "y"})) << "empty fields are skipped";
    ASSERT_TRUE(types.FindRow(0, 10));
    // A row keeps its own number as element 0, so the fourth text is at index 4.
    EXPECT_EQ(types.FindRow(0, 10)->at(4), "d");
    EXPECT_EQ(types.FindRow(1, 10), nullptr);

    QTemporaryDir dir;
    TypeDefinitions none;
    EXPECT_EQ(none.LoadTypeDefinitions(dir.path()), TypeDefinitions::LoadResult::Missing);
    WriteFile(dir.filePath("typedef.mwc"), "1,a\n");
    EXPECT_EQ(none.LoadTypeDefinitions(dir.path()), TypeDefinitions::LoadResult::Loaded);
    // With every permission removed the file still exists but cannot be opened, which has to be
    // told apart from a missing one.
    QFile::setPermissions(dir.filePath("typedef.mwc"), QFileDevice::Permissions());
    TypeDefinitions unreadable;
    if (!QFile(dir.filePath("typedef.mwc")).open(QIODevice::ReadOnly)) // root reads anything
        EXPECT_EQ(unreadable.LoadTypeDefinitions(dir.path()), TypeDefinitions::LoadResult::Unreadable);
}

TEST(FolderTabs, OrderTitlesAndLookups)
{
    QTemporaryDir dir;
    const QString color = dir.filePath("color");
    // The title is the first line alone, without the UTF-8 mark before it and the carriage return
    // after it.
    WriteFile(color + "/b/tabname.txt", QByteArray("\xEF\xBB\xBF") + "木目\r\nsecond line");
    WriteFile(color + "/A/tabname.txt", "\n");
    QDir(color).mkpath("c");
    WriteFile(color + "/file.txt", "not a folder");
    FolderTabs tabs;
    tabs.Load(color);
    EXPECT_EQ(tabs.Names(), (QStringList{"A", "b", "c"})) << "ordinal order puts capitals first";
    EXPECT_EQ(tabs.Titles(), (QStringList{"A", "木目", "c"})) << "an empty or missing title is the folder's name";
    // The folder is called "b"; lookups by name ignore case although the sort order does not.
    EXPECT_EQ(tabs.TitleOf("B"), "木目");

    FolderTabs textures;
    WriteFile(dir.filePath("texture/stone/tabname.txt"), "Stone");
    textures.Load(dir.filePath("texture"));
    QString file;
    // Colour tabs are numbered from 0 and the texture tabs follow them. Folder b is second, giving
    // 1; stone is the first texture after three colour tabs, giving 3. An entry without a folder,
    // or with an unknown one, falls to tab 0.
    EXPECT_EQ(FindColorTabOfEntry("B\\oak.bmp", tabs, textures, file), 1);
    EXPECT_EQ(file, "oak.bmp");
    EXPECT_EQ(FindColorTabOfEntry("texture\\STONE\\granite.bmp", tabs, textures, file), 3);
    EXPECT_EQ(FindColorTabOfEntry("plain.bmp", tabs, textures, file), 0);
    EXPECT_EQ(FindColorTabOfEntry("x\\plain.bmp", tabs, textures, file), 0);
}

TEST(DataFolders, BuiltOnTheCommonFolder)
{
    LayerDefinitions layers;
    layers.Parse(QStringLiteral("5\t備品\tFFFFFF\tFFFFFF\t3\t0\tParts\n"));
    // The folder /data need not exist: when nothing on disk matches, the paths are put together
    // from the table's names as they are.
    const DataFolders folders = DataFolders::Build("/data", layers);
    EXPECT_EQ(folders.layer[5], "/data/Parts");
    EXPECT_EQ(folders.expired[5], "/data/expired/Parts");
    EXPECT_EQ(folders.layer[2], "/data") << "an unknown layer has no folder name";
    EXPECT_EQ(folders.island, "/data/Layout");
    EXPECT_EQ(folders.expiredManuals, "/data/expired/man");

    // The office edition's table names the shipped folders in another case.
    QTemporaryDir shipped;
    for (const char* folder : {"parts", "fit", "acssry", "expired/parts", "layout"})
        QDir(shipped.path()).mkpath(folder);
    layers.Parse(QStringLiteral("4\t建具\tFFFFFF\tFFFFFF\t0\t1\tFit\n5\t備品\tFFFFFF\tFFFFFF\t0\t1\tParts\n"
                                "6\t小物\tFFFFFF\tFFFFFF\t0\t1\tAcssry\n7\t天井\tFFFFFF\tFFFFFF\t0\t1\tCeiling\n"));
    // Where file names are case-sensitive, the table's "Parts" would not open the shipped "parts",
    // so Build has to return the spelling found on disk. This covers the expired and layout
    // folders too.
    const DataFolders office = DataFolders::Build(shipped.path(), layers);
    EXPECT_EQ(office.layer[4], shipped.filePath("fit"));
    EXPECT_EQ(office.layer[5], shipped.filePath("parts"));
    EXPECT_EQ(office.layer[6], shipped.filePath("acssry"));
    EXPECT_EQ(office.expired[5], shipped.filePath("expired/parts"));
    EXPECT_EQ(office.island, shipped.filePath("layout"));
    EXPECT_EQ(office.layer[7], shipped.filePath("Ceiling")) << "a missing folder keeps the table's spelling";

    QTemporaryDir dir;
    WriteFile(dir.filePath("from/a.m3d"), "a");
    WriteFile(dir.filePath("from/b.txt"), "b");
    WriteFile(dir.filePath("to/a.m3d"), "old");
    // This folder's name matches the pattern, yet the count of 1 below shows that only files are
    // moved.
    QDir(dir.path()).mkpath("from/sub.m3d");
    QString first;
    EXPECT_EQ(MoveFilesToFolder(dir.filePath("from"), dir.filePath("to"), "*.m3d", first), 1);
    EXPECT_EQ(first, dir.filePath("to/a.m3d"));
    QFile moved(first);
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "a");
    EXPECT_FALSE(QFile::exists(dir.filePath("from/a.m3d")));
    // With no pattern every file qualifies. After the move b.txt is the only file left, and the
    // folder sub.m3d is passed over.
    EXPECT_EQ(FindFirstFileInFolder(dir.filePath("from"), {}), dir.filePath("from/b.txt"));
    EXPECT_TRUE(FindFirstFileInFolder(dir.filePath("from"), "*.m3d").isEmpty());

    // A file that cannot be written over the target stays where it was, and the target too.
    WriteFile(dir.filePath("from/c.m3d"), "c");
    WriteFile(dir.filePath("from/d.m3d"), "d");
    // A folder already holding the target name makes the move of c.m3d fail.
    QDir(dir.path()).mkpath("to/c.m3d");
    QStringList notMoved;
    // The failure does not end the run: d.m3d is still moved and counted, and it becomes the first
    // moved file because c.m3d never arrived.
    EXPECT_EQ(MoveFilesToFolder(dir.filePath("from"), dir.filePath("to"), "*.m3d", first, &notMoved), 1);
    EXPECT_EQ(notMoved, QStringList{dir.filePath("from/c.m3d")});
    EXPECT_TRUE(QFileInfo(dir.filePath("to/c.m3d")).isDir());
    EXPECT_TRUE(QFile::exists(dir.filePath("from/c.m3d")));
    EXPECT_EQ(first, dir.filePath("to/d.m3d"));
    // Hidden files are listed as well, so a temporary file left behind by the failed move would
    // show up here.
    EXPECT_EQ(QDir(dir.filePath("to")).entryList(QDir::Files | QDir::Hidden), QStringList({"a.m3d", "d.m3d"}));
    // Into a folder that is not there nothing moves, and nothing is lost.
    EXPECT_EQ(MoveFilesToFolder(dir.filePath("from"), dir.filePath("none"), "*.m3d", first, &notMoved), 0);
    EXPECT_TRUE(QFile::exists(dir.filePath("from/c.m3d")));
}

TEST(TemporaryFolders, PrivateAndRemovedByTheLastInstance)
{
    QTemporaryDir system;
    // Someone else's folder under the per-user name is not used.
    const QString squatted = system.filePath(QStringLiteral("tessaro-%1").arg(::getuid()));
    QDir().mkpath(squatted);
    // The folder has the right name but is open to other users, and that alone must rule it out.
    QFile::setPermissions(squatted, QFile::permissions(squatted) | QFile::WriteOther | QFile::ReadOther | QFile::ExeOther);
    {
        TemporaryFolders folders(system.path(), "~tstmp");
        EXPECT_FALSE(folders.Work().startsWith(squatted + "/"));
        // Refusing the shared folder must still leave the program with working folders somewhere
        // else.
        EXPECT_TRUE(QFileInfo(folders.Extraction()).isDir());
    }
    // With the name free again, the next instance can create the per-user folder itself, with its
    // own permissions.
    QDir(squatted).removeRecursively();

    TemporaryFolders folders(system.path(), "~tstmp");
    ASSERT_TRUE(folders.Work().startsWith(squatted + "/"));
    EXPECT_EQ(QFileInfo(squatted).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
              QFileDevice::Permissions());
    // The file makes the work folder non-empty, so its later deletion has to remove contents too.
    WriteFile(folders.Work() + "/scratch.tmp", "x");
    EXPECT_EQ(folders.CountInstances(), 1);

    // Another running instance keeps the folders.
    QLockFile other(squatted + "/instances/other.lock");
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_EQ(folders.CountInstances(), 2);
    // While the other lock is held the call must leave the folders alone; once it is released, the
    // same call removes them.
    folders.DeleteTemporaryFolders();
    EXPECT_TRUE(QFileInfo(folders.Work()).isDir());
    other.unlock();
    folders.DeleteTemporaryFolders();
    EXPECT_FALSE(QFileInfo::exists(folders.Work()));
}

} // namespace
