// The island pattern palette over a folder of pattern files: their previews and titles, a pick
// or drag starting the placement with the pattern read from its file, and deleting a pattern.
#include "CatalogueFixture.h"

#include "palettes/skLayoutPalette.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/Strings.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace palettetest;

namespace {

class LayoutPaletteTest : public CatalogueTest
{
protected:
    LayoutPaletteTest()
    {
        QDir().mkpath(data.filePath("layout"));
        services.folders[skLayoutPalette::kIslandPatternLayer] = data.filePath("layout");
    }
    QString Pattern(const char* file, const char* name)
    {
        skLayoutMaster master;
        master.m_name = QString::fromUtf8(name);
        master.m_spanX = 1200;
        const QString picture = data.filePath("preview.bmp");
        Pic(30, 20).save(picture, "BMP");
        const QString path = QDir(data.filePath("layout")).filePath(QString::fromLatin1(file));
        EXPECT_EQ(master.SaveFile(path, picture), 0);
        return path;
    }
    skLayoutPalette* Open()
    {
        palette = Make<skLayoutPalette>(103, skLayoutPalette::kIslandPatternLayer);
        Settle();
        return palette;
    }

    skLayoutPalette* palette = nullptr;
};

} // namespace

TEST_F(LayoutPaletteTest, PatternsAreListedWithTheirPreviewsAndAPickStartsThePlacement)
{
    const QString b = Pattern("b.QFL", "島B");
    const QString a = Pattern("a.qfl", "島A");
    const QString c = Pattern("c.QFL", "");
    QFile::copy(b, data.filePath("layout/other.m3d")); // not a pattern file
    Open();
    CTitledPicsWnd& grid = *palette->GetGrid();
    ASSERT_EQ(grid.GetCount(), 3);
    EXPECT_EQ(palette->GetItemPaths(), (QStringList{a, b, c}));
    // Titled with the names the patterns were registered under, not their file names; a pattern
    // without a name goes by its file's.
    EXPECT_EQ(grid.GetItemTitle(0), QStringLiteral("島A"));
    EXPECT_EQ(grid.GetItemTitle(1), QStringLiteral("島B"));
    EXPECT_EQ(grid.GetItemTitle(2), QStringLiteral("c"));
    EXPECT_FALSE(grid.GetItemPicture(0).isNull());

    Click(grid, 1);
    ASSERT_EQ(services.layouts.size(), 1u);
    EXPECT_EQ(services.layouts[0]->GetName(), QStringLiteral("島B"));
    EXPECT_EQ(services.layouts[0]->m_spanX, 1200);
    EXPECT_FALSE(services.layoutDrags[0]);
    EXPECT_FALSE(palette->IsBusy());
}

TEST_F(LayoutPaletteTest, DeletingAPatternAsksFirst)
{
    const QString a = Pattern("a.QFL", "島A");
    Open();
    palette->GetGrid()->SetSelection(0);
    std::unique_ptr<QMenu> menu = palette->BuildContextMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(platform::ui::findCommand(menu.get(), skLayoutPalette::kDelete)->isEnabled());

    answers = {platform::ui::IDNO};
    palette->OnPartCommand(skLayoutPalette::kDelete);
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_EQ(palette->GetItemPaths(), QStringList{a});

    palette->GetGrid()->SetSelection(0);
    answers = {platform::ui::IDYES};
    palette->OnPartCommand(skLayoutPalette::kDelete);
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_TRUE(palette->GetItemPaths().isEmpty());
    EXPECT_EQ(palette->GetGrid()->GetCount(), 0);

    menu = palette->BuildContextMenu();
    EXPECT_FALSE(platform::ui::findCommand(menu.get(), skLayoutPalette::kDelete)->isEnabled()) << "nothing selected";
}

TEST_F(LayoutPaletteTest, AnEmptyGridIsShownAndARightClickOnItOffersToRegisterTheFirstPattern)
{
    // The palette has no layer of its own, whose value would say whether it holds parts.
    services.layerValues[skLayoutPalette::kIslandPatternLayer] = 0;
    Open();
    CTitledPicsWnd& grid = *palette->GetGrid();
    ASSERT_EQ(grid.GetCount(), 0);
    EXPECT_TRUE(grid.isVisible());
    // The menu runs modally: a timer reads and closes it (and gives up after a while).
    QStringList offered;
    QTimer watch;
    int ticks = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QMenu* menu = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QMenu*>(window); shown && shown->isVisible())
                menu = shown;
        if (menu) {
            for (QAction* action : menu->actions())
                if (action->isEnabled() && !action->isSeparator())
                    offered << QString::number(platform::ui::commandOf(action));
            menu->close();
        }
        if (menu || ++ticks > 50)
            watch.stop();
    });
    watch.start(20);
    const QPoint at(20, 20);
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(grid.viewport(), Qt::RightButton, {}, at);
    Settle();
    EXPECT_TRUE(offered.contains(QString::number(skLayoutPalette::kRegister))) << offered.join(u' ').toStdString();
    EXPECT_FALSE(offered.contains(QString::number(skLayoutPalette::kDelete)));
}
