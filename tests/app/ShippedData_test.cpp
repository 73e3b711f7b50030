// The data files shipped beside the program read as the program reads them.

#include "app/folders/CLayerData.h"
#include "app/folders/DataFolders.h"
#include "app/folders/TypeDefinitions.h"
#include "core/persist/ShippedFolderMoves.h"
#include "parts/folders/skFolder.h"
#include "platform/paths/FileSystemPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Checks the layer table first and then the data folders built from it, because DataFolders::Build
// takes the loaded definitions as input.
TEST(ShippedData, LayerDefinitions)
{
    LayerDefinitions layers;
    layers.LoadLayerDef(nullptr, QStringLiteral(TESSARO_BIN_DIR));
    ASSERT_EQ(layers.GetLineCount(), 14);
    for (int row = 0; row < 14; ++row) {
        // A row's index must equal its layer number. The loop relies on this when it passes `row`
        // to FindLayer, which looks a layer up by number and not by position.
        EXPECT_EQ(layers.GetLayerNumberAt(row), row);
        EXPECT_FALSE(layers.GetLayerName(row).isEmpty()) << row;
        EXPECT_EQ(layers.FindLayer(row)->m_nSelectable, 1) << row;
    }
    EXPECT_EQ(layers.GetLayerName(5), "備品");
    // Every palette layer has a data folder of its own; the door samples live in layer 4's.
    const DataFolders folders = DataFolders::Build(QStringLiteral(TESSARO_BIN_DIR "/data"), layers);
    // A layer whose entry equals `common` has no folder of its own. The list leaves out layers 0,
    // 1, 11 and 13, so nothing is required of them here.
    for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 12})
        EXPECT_NE(folders.layer[n], folders.common) << n;
    EXPECT_EQ(QDir(folders.layer[4]).dirName(), "fit");
}

// The palettes' folder lists show the shipped folders by their Japanese captions (in the same
// process as the program's own tab-title reader).
TEST(ShippedData, CatalogueFoldersCarryJapaneseCaptions)
{
    skFolder tree;
    BuildPartsFolderTree(&tree, platform::paths::toStoredPath(QStringLiteral(TESSARO_BIN_DIR "/data/parts")), "備品");
    QStringList captions;
    std::vector<skFolder*> nodes;
    tree.CollectTree(nodes);
    // Without a lower bound an empty tree would pass, since the loop below would then check
    // nothing.
    ASSERT_GT(nodes.size(), 10u);
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const QString caption = nodes[i]->GetCaption();
        // Only letters below 0x80 are refused; digits and signs may stay. A caption such as
        // "H1600" fails by its H, while "1600" passes.
        EXPECT_TRUE(std::none_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x80; }))
            << nodes[i]->name.toStdString() << " shows " << caption.toStdString();
        captions << caption;
    }
    // The letter check also passes for empty captions, so one caption that must exist is looked
    // for by name.
    EXPECT_TRUE(captions.contains(QStringLiteral("デスク"))) << captions.join(u' ').toStdString();
    FreeFolderTree(&tree);
}

// The door palette's three lists choose among the doors' and windows' tabs, classes and kinds: no
// model lies straight in the fit folder, and every kind holds some.
TEST(ShippedData, DoorsAndWindowsLieInTabsClassesAndKinds)
{
    const QString fit = QStringLiteral(TESSARO_BIN_DIR "/data/fit");
    // QDir's name filters ignore case unless told otherwise, so this also finds files ending in
    // .M3D.
    EXPECT_TRUE(QDir(fit).entryList({QStringLiteral("*.m3d")}, QDir::Files).isEmpty());
    skFolder tree;
    BuildPartsFolderTree(&tree, platform::paths::toStoredPath(fit), "建具");
    QStringList kinds;
    // Walks exactly three levels: tab, class, kind. A tab without classes adds nothing here and is
    // noticed only by the comparison of `kinds` after the loops.
    for (skFolder* tab = tree.firstChild; tab; tab = tab->next)
        for (skFolder* kindOf = tab->firstChild; kindOf; kindOf = kindOf->next) {
            EXPECT_NE(kindOf->firstChild, nullptr) << kindOf->GetPath().toStdString() << " has no kinds";
            for (skFolder* kind = kindOf->firstChild; kind; kind = kind->next) {
                kinds << tab->caption + u'/' + kindOf->caption + u'/' + kind->caption;
                // The tree was built from a stored path, so a node's path is turned back into a
                // file system path before QDir can list it.
                const QDir folder(platform::paths::toFileSystemPath(kind->GetPath()));
                EXPECT_FALSE(folder.entryList({QStringLiteral("*.m3d")}, QDir::Files).isEmpty()) << kinds.last().toStdString();
            }
        }
    // The comparison covers order as well as content: a kind added, missing, renamed or sorted
    // differently fails it.
    EXPECT_EQ(kinds, (QStringList{"ドア/引戸/引違い", "ドア/開き戸/両開き", "ドア/開き戸/片開き", "窓/引違い窓/腰窓",
                                  "窓/開き窓/小窓"}));
    FreeFolderTree(&tree);
}

// Layouts written when the sample catalogue had English folders (and the doors and windows lay in
// the fit folder) name those places: each still leads to its file.
TEST(ShippedData, TheOldPlacesOfTheSampleFilesLeadToThem)
{
    const QString data = QStringLiteral(TESSARO_BIN_DIR "/data");
    for (const char* old :
         {"parts/Desk/Flat/Standard/Desk1000x700.m3d", "parts/Desk/Flat/Wide/Desk1600x800.m3d", "parts/Desk/Side/Wagon/Wagon3.m3d",
          "parts/Chair/Task/Swivel/ChairArm.m3d", "parts/Chair/Meeting/Stacking/ChairStacking.m3d",
          "parts/Table/Meeting/Rectangle/Table1800.m3d", "parts/Table/Meeting/Round/TableRound1000.m3d",
          "parts/Storage/Cabinet/Double/Cabinet0918.m3d", "parts/Storage/Cabinet/Drawer/DrawerCabinet4.m3d",
          "parts/Storage/Shelf/Open/Shelf900x5.m3d", "parts/Storage/Locker/Personal/Locker6.m3d", "parts/Sofa/Lounge/Sofa/Sofa2.m3d",
          "acssry/Green/Plant/Floor/PlantLarge.m3d", "acssry/Machine/Copier/Floor/Copier.m3d",
          "acssry/Machine/Shredder/Floor/Shredder.m3d", "acssry/Machine/Printer/Desktop/Printer.m3d",
          "acssry/Machine/Computer/Desktop/Computer.m3d", "partition/Panel/Fabric/H1600/Partition900x1600.m3d",
          "partition/Panel/Fabric/H1200/Partition1200x1200.m3d", "fit/DoorSingleL.M3D", "fit/DoorSingleR.M3D", "fit/DoorDouble.M3D",
          "fit/DoorSlidingR.M3D", "fit/WindowSliding.M3D", "fit/WindowCasementL.M3D"}) {
        const QString path = data + u'/' + QString::fromUtf8(old);
        // The old place must be empty. If a file still lay there, finding it would prove nothing
        // about the move.
        EXPECT_FALSE(QFileInfo::exists(path)) << old << " still lies at its old place";
        const QString found = ShippedFolderMoves::LocateModelFile(path, data);
        // Getting the same path back means that no new place was found for it; the next check then
        // makes sure that the new place holds a real file.
        EXPECT_NE(found, path) << old;
        EXPECT_TRUE(QFileInfo(platform::paths::toFileSystemPath(found)).isFile()) << old << " is not at " << found.toStdString();
    }
}

TEST(ShippedData, TypeDefinitionsNameCatalogueEntries)
{
    TypeDefinitions types;
    ASSERT_EQ(types.LoadTypeDefinitions(QStringLiteral(TESSARO_BIN_DIR)), TypeDefinitions::LoadResult::Loaded);
    for (int section : {0, 1}) {
        ASSERT_FALSE(types.Table(section).empty()) << section;
        for (const QStringList& row : types.Table(section)) {
            // Stops the test before `row[4]` is read from a row that is too short.
            ASSERT_GE(row.size(), 5) << row.join(',').toStdString();
            // toInt gives 0 for text that is not a number, which lies outside 1 to 5, so a
            // non-numeric entry fails the range check too.
            const int entry = row[4].toInt();
            EXPECT_TRUE(entry >= 1 && entry <= 5) << row.join(',').toStdString();
        }
    }
}

} // namespace

// Reads the pages as raw HTML, so the link must be written exactly so, double quotes included. The
// same #ButtonOK address closes the help dialog when its anchor is clicked.
TEST(ShippedData, TheHelpPagesTheProgramOpensAreShippedWithTheirCloseLink)
{
    for (const char* page : {"FullScreen.html", "SContentsHint.html"}) {
        QFile file(QDir(QStringLiteral(TESSARO_BIN_DIR "/Help")).filePath(QLatin1String(page)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("href=\"#ButtonOK\""))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("閉じる"))) << page;
    }
}
