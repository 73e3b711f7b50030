// The data files shipped beside the program read as the program reads them.

#include "app/folders/CLayerData.h"
#include "app/folders/DataFolders.h"
#include "app/folders/TypeDefinitions.h"
#include "parts/folders/skFolder.h"
#include "platform/paths/FileSystemPath.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(ShippedData, LayerDefinitions)
{
    LayerDefinitions layers;
    layers.LoadLayerDef(nullptr, QStringLiteral(TESSARO_BIN_DIR));
    ASSERT_EQ(layers.GetLineCount(), 14);
    for (int row = 0; row < 14; ++row) {
        EXPECT_EQ(layers.GetLayerNumberAt(row), row);
        EXPECT_FALSE(layers.GetLayerName(row).isEmpty()) << row;
        EXPECT_EQ(layers.FindLayer(row)->m_nSelectable, 1) << row;
    }
    EXPECT_EQ(layers.GetLayerName(5), "備品");
    // Every palette layer has a data folder of its own; the door samples live in layer 4's.
    const DataFolders folders = DataFolders::Build(QStringLiteral(TESSARO_BIN_DIR "/data"), layers);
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
    ASSERT_GT(nodes.size(), 10u);
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const QString caption = nodes[i]->GetCaption();
        EXPECT_TRUE(std::none_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x80; }))
            << nodes[i]->name.toStdString() << " shows " << caption.toStdString();
        captions << caption;
    }
    EXPECT_TRUE(captions.contains(QStringLiteral("デスク"))) << captions.join(u' ').toStdString();
    FreeFolderTree(&tree);
}

TEST(ShippedData, TypeDefinitionsNameCatalogueEntries)
{
    TypeDefinitions types;
    ASSERT_EQ(types.LoadTypeDefinitions(QStringLiteral(TESSARO_BIN_DIR)), TypeDefinitions::LoadResult::Loaded);
    for (int section : {0, 1}) {
        ASSERT_FALSE(types.Table(section).empty()) << section;
        for (const QStringList& row : types.Table(section)) {
            ASSERT_GE(row.size(), 5) << row.join(',').toStdString();
            const int entry = row[4].toInt();
            EXPECT_TRUE(entry >= 1 && entry <= 5) << row.join(',').toStdString();
        }
    }
}

} // namespace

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
