// Parts that a dropped link brought into the extraction folder go to the palette their kind calls
// for: doors and windows to the door and window palette, other parts to the parts palette, the
// island-pattern palette handing its parts on; where they were filed is said once in a run.
#include "CatalogueFixture.h"

#include "core/PartFileHost.h"
#include "palettes/OncePerRunMessages.h"
#include "palettes/skLayoutPalette.h"
#include "palettes/skPartPalette.h"
#include "palettes/skWindowPro2Palette.h"
#include "parts/partfile/PartFileBlocks.h"
#include "platform/m3d/CCWSDKApi.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/ui/Strings.h"

#include <QComboBox>

using namespace palettetest;

namespace {

// The main frame as the layer switch sees it: the palette of each layer, the current one.
class FrameHost : public IPartFileHost
{
public:
    FrameHost() { ModelServices::SetPartFileHost(this); }
    ~FrameHost() override { ModelServices::SetPartFileHost(nullptr); }
    CCWSDKApi& GetModelLibrary() override { return ModelFileAccess(); }
    QString GetExtractFolder() const override { return extract; }
    void EndExtractWait() override {}
    bool SetCurrentLayer(int layer, bool) override
    {
        layers.push_back(layer);
        return true;
    }
    bool SelectLayerTab(int layer) override
    {
        active = palettes[layer];
        return true;
    }
    IStepPalette* GetActiveStepPalette() override { return active; }

    QString extract;
    std::map<int, skThumbnailPalette*> palettes;
    skThumbnailPalette* active = nullptr;
    std::vector<int> layers;
};

class DownloadRoutingTest : public CatalogueTest
{
protected:
    DownloadRoutingTest()
    {
        OncePerRunMessages::Reset();
        frame.extract = extract.path();
        services.extract = extract.path();
        window = std::make_unique<QMainWindow>();
        window->resize(800, 900);
        parts = Add<skPartPalette>(151, 5);
        doors = Add<skWindowPro2Palette>(204, 4);
        islands = Add<skLayoutPalette>(103, skLayoutPalette::kIslandPatternLayer);
        services.partsPalette = parts;
        window->show();
        Settle();
    }
    ~DownloadRoutingTest() override { OncePerRunMessages::Reset(); }

    template <class Palette>
    Palette* Add(unsigned templateId, int layer)
    {
        auto* palette = new Palette(host);
        EXPECT_TRUE(palette->Create(window.get(), templateId, Qt::LeftDockWidgetArea, templateId, nullptr));
        palette->SetLayerNumber(layer);
        palette->resize(249, 700);
        palette->SetUpPalette();
        frame.palettes[layer] = palette;
        return palette;
    }
    // The palette of the current work step receives a download of the file.
    void Download(skThumbnailPalette* current, const QString& file)
    {
        frame.active = current;
        ASSERT_TRUE(QFile::copy(file, extract.filePath(QFileInfo(file).fileName())));
        current->OnDownloadStored();
        Settle();
    }
    QString Parts(const QString& relative) const { return QDir(data.filePath("parts")).filePath(relative); }
    QString Fit(const QString& relative) const { return QDir(data.filePath("fit")).filePath(relative); }

    QTemporaryDir extract, source;
    FrameHost frame;
    skPartPalette* parts = nullptr;
    skWindowPro2Palette* doors = nullptr;
    skLayoutPalette* islands = nullptr;
};

} // namespace

TEST_F(DownloadRoutingTest, APartStaysWithThePartsPaletteInTheFolderShown)
{
    const QString chair = source.filePath("NewChair.m3d");
    ASSERT_TRUE(QFile::copy(Parts("チェア/事務用/回転椅子/Chair.m3d"), chair));
    Download(parts, chair);
    EXPECT_TRUE(QFileInfo::exists(Parts("ソファ/応接/ソファ/NewChair.m3d")));
    EXPECT_TRUE(frame.layers.empty());
    EXPECT_TRUE(boxes.isEmpty());

    // With search results shown the favourites take it, not the search folder.
    parts->SearchParts(QStringLiteral("chair"));
    ASSERT_TRUE(parts->IsSearchListShown());
    ASSERT_TRUE(QFile::copy(Parts("チェア/事務用/回転椅子/Chair.m3d"), source.filePath("Found.m3d")));
    Download(parts, source.filePath("Found.m3d"));
    EXPECT_TRUE(QFileInfo::exists(Parts("FAVORITE/Found.m3d")));
    EXPECT_FALSE(QFileInfo::exists(Parts("SEARCH/Found.m3d")));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(DownloadRoutingTest, ADoorGoesToTheDoorPalettesFavouritesSaidOnce)
{
    Download(parts, Fit("窓/引違い窓/腰窓/WindowSliding.M3D"));
    EXPECT_EQ(frame.layers, std::vector<int>{4});
    EXPECT_TRUE(QFileInfo::exists(Fit("FAVORITE/WindowSliding.M3D")));
    EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(38454)});

    // The door palette is current now: the next door lands in the folder it shows, unsaid.
    ASSERT_TRUE(QFile::copy(Fit("ドア/開き戸/両開き/DoorDouble.M3D"), source.filePath("DoorTwin.M3D")));
    Download(doors, source.filePath("DoorTwin.M3D"));
    EXPECT_EQ(frame.layers, std::vector<int>{4});
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(QDir(extract.path()).entryList(QDir::Files), QStringList{});

    // Switched again from the parts palette: filed, and not said a second time.
    ASSERT_TRUE(QFile::copy(Fit("ドア/開き戸/両開き/DoorDouble.M3D"), source.filePath("DoorThree.M3D")));
    Download(parts, source.filePath("DoorThree.M3D"));
    EXPECT_TRUE(QFileInfo::exists(Fit("FAVORITE/DoorThree.M3D")));
    EXPECT_EQ(boxes.size(), 1);
}

// A part reaching the door palette (the layer switched to the parts) or the island-pattern palette
// (handed on): the parts palette files two of them in its favourites and says so the first time.
TEST_F(DownloadRoutingTest, PartsForOtherPalettesGoToThePartsFavouritesSaidOnce)
{
    const struct
    {
        const char* name;
        skThumbnailPalette* current;
        QString said;
    } cases[] = {
        {"door palette", doors, QStringLiteral("ダウンロードされた建具以外のパーツは\n")},
        {"island palette", islands, platform::ui::LoadString(38463)},
    };
    for (const auto& c : cases) {
        boxes.clear();
        services.deselections = 0;
        OncePerRunMessages::Reset();
        for (const char* name : {"NewChair.m3d", "OtherChair.m3d"}) {
            const QString chair = source.filePath(QString::fromLatin1(name));
            QFile::remove(chair);
            QFile::remove(Parts("FAVORITE/") + name);
            ASSERT_TRUE(QFile::copy(Parts("チェア/事務用/回転椅子/Chair.m3d"), chair));
            Download(c.current, chair);
            EXPECT_TRUE(QFileInfo::exists(Parts("FAVORITE/") + name)) << c.name;
            EXPECT_EQ(services.currentPartFile, Parts("FAVORITE/") + name) << c.name;
        }
        EXPECT_EQ(services.deselections, 2) << c.name;
        ASSERT_EQ(boxes.size(), 1) << c.name;
        EXPECT_TRUE(boxes[0].startsWith(c.said)) << boxes[0].toStdString();
        EXPECT_FALSE(boxes[0].contains(QStringLiteral("%s")));
    }
}

TEST_F(DownloadRoutingTest, NothingInTheExtractionFolderTakesNothing)
{
    parts->OnDownloadStored();
    EXPECT_TRUE(frame.layers.empty());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(services.takenInto.isEmpty());
}

// Without a properties block the model's own attribute texts are searched.
TEST_F(DownloadRoutingTest, PropertiesComeFromTheModelWhenTheFileHasNoBlock)
{
    const QString chair = source.filePath("Bare.m3d");
    ASSERT_TRUE(QFile::copy(Parts("チェア/事務用/回転椅子/Chair.m3d"), chair));
    ASSERT_EQ(ModelFileAccess().Mmi_SetExtendBlockData(chair, -1, PartFileBlock::Properties, QByteArray()), 0);
    QString name;
    ASSERT_NE(ReadPartPropertyStrings(chair, name), PartFileOk);
    const auto words = [](const char* typed) {
        return skThumbnailPalette::SplitSearchWords(skThumbnailPalette::NormalizeSearchText(QString::fromUtf8(typed)));
    };
    EXPECT_TRUE(skThumbnailPalette::MatchPartProperties(words("回転椅子"), chair));
    EXPECT_TRUE(skThumbnailPalette::MatchPartProperties(words("kc-100"), chair));
    EXPECT_TRUE(skThumbnailPalette::MatchPartProperties(words("28000"), chair)); // the third text
    EXPECT_FALSE(skThumbnailPalette::MatchPartProperties(words("28000 kc"), chair));
    EXPECT_FALSE(skThumbnailPalette::MatchPartProperties({}, chair));
    EXPECT_FALSE(skThumbnailPalette::MatchPartProperties(words("回転椅子"), source.filePath("Missing.m3d")));
}
