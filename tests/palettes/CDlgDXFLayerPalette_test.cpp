// The DXF layer palette from the resource library on a real document: the
// categories listed in their order with their ticks, a tick taken away hiding
// that DXF layer's objects and the views redrawn, a category gone since the
// list was filled passed over.
#include "palettes/CDlgDXFLayerPalette.h"

#include "document/CDxfLayerData.h"
#include "document/DocumentFixture.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"

#include <QFileInfo>
#include <QTreeWidget>

namespace {

// The document's host, counting the redraws of the views.
class RedrawCountingHost : public doctest::RecordingHost
{
public:
    void RedrawViews() override { ++redraws; }
    int redraws = 0;
};

class DxfLayerPaletteTest : public doctest::DocumentTest
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
            GTEST_SKIP() << "libRes.so is not built in this tree";
        library = platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR));
        source = std::make_unique<platform::ui::LibraryResources>(*library);
        previousSource = platform::ui::setResourceSource(source.get());
        doctest::UseHost(views);
        for (const auto& [name, visible] : {std::pair{"壁", 1}, {"文字", 0}, {"家具", 1}}) {
            auto category = std::make_unique<CDxfLayerData>();
            category->id = document->GetCategories().NewCategoryId();
            category->name = QString::fromUtf8(name);
            category->visible = visible;
            document->GetCategories().Add(std::move(category));
        }
    }
    void TearDown() override
    {
        if (source)
            platform::ui::setResourceSource(previousSource);
        doctest::UseHost(host);
    }
    static std::vector<std::pair<QString, bool>> Items(CDlgDXFLayerPalette& palette)
    {
        std::vector<std::pair<QString, bool>> out;
        auto* list = palette.GetDlgItemAs<QTreeWidget>(CDlgDXFLayerPalette::IDC_LAYERS);
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            out.emplace_back(list->topLevelItem(i)->text(0), list->topLevelItem(i)->checkState(0) == Qt::Checked);
        return out;
    }

    std::unique_ptr<platform::resource::ResourceLibrary> library;
    std::unique_ptr<platform::ui::LibraryResources> source;
    platform::ui::ResourceSource* previousSource = nullptr;
    RedrawCountingHost views;
};

} // namespace

TEST_F(DxfLayerPaletteTest, TicksShowAndHideTheCategories)
{
    CDlgDXFLayerPalette palette;
    ASSERT_TRUE(palette.Create());
    EXPECT_EQ(palette.windowTitle(), QStringLiteral("DXFレイヤパレット"));
    palette.FillLayers(document.get());
    EXPECT_EQ(Items(palette), (std::vector<std::pair<QString, bool>>{
                                  {QStringLiteral("壁"), true}, {QStringLiteral("文字"), false}, {QStringLiteral("家具"), true}}));
    EXPECT_EQ(views.redraws, 0) << "filling changes nothing";

    const std::uint32_t wall = document->GetCategories().FindByName(QStringLiteral("壁"))->id;
    const std::uint32_t text = document->GetCategories().FindByName(QStringLiteral("文字"))->id;
    auto* list = palette.GetDlgItemAs<QTreeWidget>(CDlgDXFLayerPalette::IDC_LAYERS);
    list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(document->IsCategoryVisible(std::int32_t(wall)));
    EXPECT_EQ(views.redraws, 1) << "the views are redrawn";
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(document->IsCategoryVisible(std::int32_t(text)));

    // A category gone since the list was filled is passed over; a refill shows what the document holds.
    document->GetCategories().Clear();
    list->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    palette.FillLayers(document.get());
    EXPECT_TRUE(Items(palette).empty());
    palette.FillLayers(nullptr);
    EXPECT_TRUE(Items(palette).empty());
}
