/*
 * Small INI piece files are written to a temporary folder, registered as placed parts of a
 * CabinetConfig, and merged by Load into layers and colour categories, which the tests then
 * compare. Load runs only when a test calls it, so pieces have to be placed first. Other tests
 * call the index formatter, the INI reader and the soundness check directly. The stacking tests
 * use no files: they build a cabinet part by part from drop points, ask where a further part would
 * land, and take parts off again.
 */
#include "Wizerd/Carvelle/CabinetConfig.h"
#include "Wizerd/Carvelle/CabinetStacking.h"
#include "CarvelleFixture.h"

#include <gtest/gtest.h>

using namespace carvelle;
using carvelletest::writeFile;

namespace {

class CabinetConfigTest : public ::testing::Test
{
protected:
    // Returns the path for place to register. The write is checked with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    QString piece(const QString &name, const QByteArray &text)
    {
        const QString path = m_dir.filePath(name + QStringLiteral(".dat"));
        EXPECT_TRUE(writeFile(path, text));
        return path;
    }
    // Registers a part that has nothing but its data path. The file need not exist, and the same
    // path may be placed more than once.
    void place(const QString &dataPath)
    {
        auto part = std::make_unique<PlacedPart>();
        part->dataPath = dataPath;
        m_config.placedParts.push_back(std::move(part));
    }

    QTemporaryDir m_dir;
    CabinetConfig m_config;
};

// Two layers and one category tied to the Door layer, with two shapes and two colours. The second
// colour has an empty texture path on purpose.
const QByteArray kDoorPiece = "[FURNITURECONFIG]\r\nLAYERNUM=2\r\nCOLORCATEGORYNUM=1\r\nWDH=600,450,900\r\n"
                              "[LAYER00]\r\nLAYERNAME=Body\r\n[LAYER01]\r\nLAYERNAME=Door\r\n"
                              "[COLORCATEGORY00]\r\nLAYERNAME=Door\r\nSHAPENUM=2\r\nSHAPE00=face\r\nSHAPE01=edge\r\n"
                              "COLORNUM=2\r\nCOLOR00_NAME=Oak\r\nCOLOR00_TEXFILEPATH=oak.bmp\r\n"
                              "COLOR01_NAME=White\r\nCOLOR01_TEXFILEPATH=\r\n";

TEST_F(CabinetConfigTest, TwoPlacementsOfOnePieceMergeLayersCategoriesAndColoursButRepeatShapes)
{
    const QString door = piece(QStringLiteral("door"), kDoorPiece);
    place(door);
    place(door);
    m_config.Load();

    // Both placements bring Body and Door; the four names merge into two, in the order they first
    // appear.
    ASSERT_EQ(m_config.layers.size(), 2u);
    EXPECT_EQ(m_config.layers[0]->name, QStringLiteral("Body"));
    EXPECT_EQ(m_config.layers[1]->name, QStringLiteral("Door"));
    ASSERT_EQ(m_config.colorCategories.size(), 1u);
    const ColorCategory &category = *m_config.colorCategories[0];
    EXPECT_EQ(category.sectionName, QStringLiteral("COLORCATEGORY00"));
    // Shapes are appended for each placement, so two placements of two shapes give four entries,
    // while the colours stay at two.
    EXPECT_EQ(category.shapeNames,
              (QStringList{QStringLiteral("face"), QStringLiteral("edge"), QStringLiteral("face"), QStringLiteral("edge")}));
    ASSERT_EQ(category.colors.size(), 2u);
    EXPECT_EQ(category.colors[0]->filePath, m_dir.filePath(QStringLiteral("oak.bmp")));
    // An empty value gives the folder with a trailing separator.
    EXPECT_EQ(category.colors[1]->filePath, m_dir.path() + u'/');
    EXPECT_EQ(category.GetChosenColor(), nullptr);
}

TEST_F(CabinetConfigTest, CategoriesMergeOnlyWhenLayerAndSectionAgree)
{
    place(piece(QStringLiteral("a"), "[FURNITURECONFIG]\nCOLORCATEGORYNUM=1\n[COLORCATEGORY00]\nLAYERNAME=Door\n"));
    place(piece(QStringLiteral("b"), "[FURNITURECONFIG]\nCOLORCATEGORYNUM=1\n[COLORCATEGORY00]\nLAYERNAME=Top\n"));
    m_config.Load();
    ASSERT_EQ(m_config.colorCategories.size(), 2u);
    // Both categories share the section name, so the layer name has to take part in the lookup for
    // the second one to be found.
    EXPECT_EQ(m_config.FindColorCategory(QStringLiteral("Top"), QStringLiteral("COLORCATEGORY00")),
              m_config.colorCategories[1].get());
    EXPECT_EQ(m_config.FindColorCategory(QStringLiteral("Top"), QStringLiteral("COLORCATEGORY01")), nullptr);
}

TEST_F(CabinetConfigTest, LoadingAgainRebuildsAndClearsTheChosenColours)
{
    place(piece(QStringLiteral("door"), kDoorPiece));
    m_config.Load();
    m_config.colorCategories[0]->colors[0]->chosen = 1;
    // Shows that the mark takes effect, so that the null after the second Load can only come from
    // the reload.
    EXPECT_NE(m_config.colorCategories[0]->GetChosenColor(), nullptr);
    m_config.Load();
    EXPECT_EQ(m_config.colorCategories.size(), 1u);
    EXPECT_EQ(m_config.colorCategories[0]->GetChosenColor(), nullptr);
}

TEST_F(CabinetConfigTest, MissingOrEmptyFilesAddNothing)
{
    // The count stands in a section other than FURNITURECONFIG and must not be taken for a layer
    // count.
    place(piece(QStringLiteral("plain"), "[OTHER]\nLAYERNUM=3\n"));
    place(m_dir.filePath(QStringLiteral("absent.dat")));
    m_config.Load();
    EXPECT_TRUE(m_config.layers.empty());
    EXPECT_TRUE(m_config.colorCategories.empty());
}

TEST(CabinetConfigFile, IndexesHaveAtLeastTwoDigits)
{
    EXPECT_EQ(FormatIndex(0), QStringLiteral("00"));
    EXPECT_EQ(FormatIndex(7), QStringLiteral("07"));
    EXPECT_EQ(FormatIndex(100), QStringLiteral("100"));
}

TEST_F(CabinetConfigTest, ValuesAreCutAt255Characters)
{
    const QString file = piece(QStringLiteral("long"), "[LAYER00]\nLAYERNAME=" + QByteArray(300, 'x') + "\n");
    EXPECT_EQ(ReadIniString(QStringLiteral("LAYER00"), QStringLiteral("LAYERNAME"), file).size(), 255);
}

// A count beyond what the file holds marks the piece as damaged; loading one
// anyway reads no more than the file has.
TEST_F(CabinetConfigTest, CountsBeyondTheFileMarkThePieceDamaged)
{
    // A piece file's text and whether its counts agree with its content.
    struct Case {
        const char *text;
        bool sound;
    };
    // A negative count is sound, since it asks for nothing. Five categories with only one section
    // present are not.
    const Case cases[] = {
        {"[FURNITURECONFIG]\nLAYERNUM=1\n[LAYER00]\nLAYERNAME=Body\n", true},
        {"[FURNITURECONFIG]\nLAYERNUM=2147483647\n[LAYER00]\nLAYERNAME=Body\n", false},
        {"[FURNITURECONFIG]\nCOLORCATEGORYNUM=5\n[COLORCATEGORY00]\n", false},
        {"[FURNITURECONFIG]\nCOLORCATEGORYNUM=1\n[COLORCATEGORY00]\nSHAPENUM=2147483647\nSHAPE00=a\n", false},
        {"[FURNITURECONFIG]\nCOLORCATEGORYNUM=1\n[COLORCATEGORY00]\nCOLORNUM=99999\nCOLOR00_NAME=a\n", false},
        {"[FURNITURECONFIG]\nLAYERNUM=-4\n", true},
    };
    int index = 0;
    for (const Case &c : cases) {
        const QString file = piece(QStringLiteral("p%1").arg(index++), c.text);
        EXPECT_EQ(IsCabinetConfigSound(file), c.sound) << c.text;
    }
    // p3.dat is the fourth case, with SHAPENUM=2147483647 and a single shape. Load has to stop
    // near the real content instead of following the count.
    place(m_dir.filePath(QStringLiteral("p3.dat")));
    m_config.Load();
    ASSERT_EQ(m_config.colorCategories.size(), 1u);
    EXPECT_LE(m_config.colorCategories[0]->shapeNames.size(), 3);
}

// Drops a part and adds it where PlaceDroppedPart puts it. The position is asked for before the
// part joins the list, or the part would be stacked against itself. The returned pointer survives
// later additions because the list holds parts by unique_ptr, but not the part's removal.
PlacedPart *placeAt(CabinetConfig &config, double width, double height, double dropX)
{
    auto part = std::make_unique<PlacedPart>();
    part->position = PlaceDroppedPart(config, width, dropX);
    part->size = {width, height};
    part->onFloor = part->position.y == 0.0;
    config.placedParts.push_back(std::move(part));
    return config.placedParts.back().get();
}

TEST(CabinetStacking, DropsLandOnTheFloorBesideOrOnTheTopmostPieceUnderThePoint)
{
    struct Case {
        double dropX;
        double x, y;
    };
    // Two floor pieces 0-600 and 600-1000, each 700 high, the first with a 500 wide
    // piece stacked on its left edge.
    const Case cases[] = {
        {100.0, 0.0, 1400.0},   // on the stacked piece, left-aligned
        {450.0, 100.0, 1400.0}, // on its right half: right edges aligned
        {550.0, 200.0, 700.0},  // on the first floor piece's right half
        {900.0, 600.0, 700.0},  // on the second floor piece, as wide as it
        {1500.0, 1000.0, 0.0},  // right of the assembly's middle: beside it on the right
        {-300.0, -400.0, 0.0},  // left of it: beside it on the left
    };
    // The cabinet is built anew for each case, so no drop depends on an earlier one.
    for (const Case &c : cases) {
        CabinetConfig config;
        EXPECT_EQ(PlaceDroppedPart(config, 600.0, 12345.0).x, 0.0); // the first piece goes to 0, 0
        placeAt(config, 600.0, 700.0, 0.0);
        // The drop at 2000 is right of the first piece's middle, so this piece stands at 600 to
        // 1000.
        placeAt(config, 400.0, 700.0, 2000.0);
        placeAt(config, 500.0, 700.0, 10.0);
        // For a drop at 450 the stacked piece, 0 to 500, is topmost; 450 is past its middle at
        // 250, so x is 500 - 400 = 100. At 550 that piece is missed and the floor piece below
        // gives 600 - 400 = 200.
        const CVector2d at = PlaceDroppedPart(config, 400.0, c.dropX);
        EXPECT_EQ(at.x, c.x) << c.dropX;
        EXPECT_EQ(at.y, c.y) << c.dropX;
    }
}

TEST(CabinetStacking, UndoFreesTheTopOfThePiecesUnderTheRemovedOne)
{
    CabinetConfig config;
    PlacedPart *base = placeAt(config, 600.0, 700.0, 0.0);
    placeAt(config, 600.0, 700.0, 100.0);
    EXPECT_EQ(base->freeTop, 0);
    auto removed = RemoveLastPlacedPart(config);
    ASSERT_TRUE(removed);
    // The part comes back with its position intact: it stood on the base, 700 up.
    EXPECT_EQ(removed->position.y, 700.0);
    EXPECT_EQ(base->freeTop, 1);
    EXPECT_TRUE(RemoveLastPlacedPart(config));
    EXPECT_FALSE(RemoveLastPlacedPart(config)); // nothing left: nothing happens
}

} // namespace
