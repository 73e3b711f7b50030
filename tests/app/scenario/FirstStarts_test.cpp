// A new user's first two starts on the X display: the second start finds the catalogue the first
// one did, the layer tab and the palette agree after the wizard, and every catalogue palette
// shows its folder lists and thumbnails on the screen.
#include "ScenarioProgram.h"

#include "app/mainframe/CMainFrame.h"
#include "app/mainframe/FramePalettes.h"
#include "app/shell/CCorbelApp.h"
#include "document/CCorbelDoc.h"
#include "palettes/CTitledPicsWnd.h"
#include "palettes/ThumbnailCache.h"
#include "palettes/skLayerTab.h"
#include "palettes/skPaletteBase.h"
#include "palettes/skThumbnailPalette.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryKey.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using scenario::Program;

const QString kDataFolder = QStringLiteral(TESSARO_BIN_DIR "/data");

QString StoredDataFolder()
{
    const auto directories = platform::registry::openApplicationSection(u"Directories");
    return directories ? directories->readString(u"CommonDataDir").value_or(QString()) : QString();
}

TEST(FirstStarts, TheSecondStartFindsTheCatalogueOfTheFirst)
{
    scenario::Profile profile;
    {
        Program program(profile, {}, true);
        ASSERT_TRUE(program.Started());
        EXPECT_EQ(program.App().GetCommonDataFolder(), kDataFolder);
    }
    EXPECT_EQ(StoredDataFolder(), kDataFolder) << "the start menu stores the folder the program ran with";
    {
        Program program(profile, {}, true);
        ASSERT_TRUE(program.Started());
        EXPECT_EQ(program.App().GetCommonDataFolder(), kDataFolder);
    }
    EXPECT_TRUE(profile.Messages().isEmpty()) << profile.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST(FirstStarts, AProfileNamingTheProgramFolderStillFindsTheCatalogue)
{
    scenario::Profile profile;
    // What earlier start menus stored.
    platform::registry::createUserSection(u"Directories")->setString(u"CommonDataDir", QStringLiteral(TESSARO_BIN_DIR));
    Program program(profile, {}, true);
    ASSERT_TRUE(program.Started());
    EXPECT_EQ(program.App().GetCommonDataFolder(), kDataFolder);
    EXPECT_TRUE(profile.Messages().isEmpty()) << profile.Messages().join(QLatin1Char('\n')).toStdString();
}

class OnScreen : public ::testing::Test
{
protected:
    scenario::Profile profile;
};

TEST_F(OnScreen, AfterTheWizardTheLayerTabNamesThePaletteShown)
{
    Program program(profile, {}, true);
    ASSERT_TRUE(program.Started());
    CMainFrame& frame = *program.Frame();
    const int layer = program.Document()->GetCurrentLayer();
    ASSERT_EQ(layer, 2) << "the wizard's plan leaves the walls' layer current";
    ASSERT_TRUE(frame.GetLayerTab());
    EXPECT_EQ(frame.GetLayerTab()->GetSelectedTab(), program.App().GetLayers().GetLayerIndex(layer));
    const skPaletteBase* shown = frame.GetPalette(PaletteOfKind(PaletteKindOfLayer(layer), 0));
    ASSERT_TRUE(shown && shown->GetDockWidget());
    EXPECT_TRUE(shown->GetDockWidget()->isVisible());
}

// Whether the folder holds a part model somewhere below it.
bool HoldsModels(const QString& folder)
{
    QDirIterator it(folder, {QStringLiteral("*.m3d")}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext();
}

// The number of colours of a widget's area as the X display shows it, once the widget has drawn
// itself: the drawing and the grab go to the display over one connection, which it takes in order.
int ColoursDrawn(QWidget& widget, const QRect& area)
{
    widget.repaint();
    const QPoint at = widget.mapToGlobal(area.topLeft());
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), area.width(), area.height()).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            colours.insert(shot.pixel(x, y));
    return int(colours.size());
}

// Rounds of reading and drawing the palette's first thumbnails: a drawing asks for the visible
// thumbnails, the readers' end lets the next drawing show them. More rounds than that only
// guard against a thumbnail that is never shown.
constexpr int kDrawingRounds = 10;

// Whether the folder has sub-folders: the palette's first folder list names them.
bool HasSubFolders(const QString& folder)
{
    return !QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}

TEST_F(OnScreen, EveryCataloguePaletteShowsItsFoldersAndThumbnails)
{
    Program program(profile, {}, true);
    ASSERT_TRUE(program.Started());
    int checked = 0;
    for (const PaletteSpec& spec : PaletteSpecs()) {
        auto* palette = dynamic_cast<skThumbnailPalette*>(program.Frame()->GetPalette(spec.id));
        if (!palette)
            continue;
        const int layer = spec.layer >= 0 ? spec.layer : kIslandPatternLayer;
        const DataFolders& folders = program.App().Folders();
        const QString folder = layer == kIslandPatternLayer ? folders.island : folders.layer[size_t(layer)];
        if (!HoldsModels(folder))
            continue;
        SCOPED_TRACE(palette->windowTitle().toStdString());
        ++checked;
        if (layer == kIslandPatternLayer) {
            program.Frame()->ChangeLayer(layer, false);
            Program::Settle();
        } else {
            program.SwitchLayer(spec.id);
        }
        // The palette shows its folders and its first thumbnails at once; the thumbnails are read on
        // two threads, however long a busy machine makes them take.
        CTitledPicsWnd* grid = palette->GetGrid();
        const auto drawn = [&] {
            return grid && grid->GetCount() > 0 && grid->isVisible() && ColoursDrawn(*grid->viewport(),
                                                                             grid->GetItemRect(0)) > 8;
        };
        for (int round = 0; round < kDrawingRounds && !drawn(); ++round) {
            ThumbnailCache::Instance().WaitForIdle();
            Program::Settle(20);
        }
        EXPECT_TRUE(palette->isVisible());
        QComboBox* list = palette->GetFolderList(0);
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->isVisible());
        if (HasSubFolders(folder)) {
            EXPECT_GT(list->count(), 0);
            EXPECT_FALSE(list->currentText().isEmpty());
            EXPECT_GT(ColoursDrawn(*list, list->rect()), 2) << "the folder list is drawn";
        } else {
            EXPECT_FALSE(list->isEnabled()) << "a catalogue without folders leaves nothing to choose";
        }
        ASSERT_TRUE(grid);
        EXPECT_TRUE(grid->isVisible());
        EXPECT_GT(grid->viewport()->height(), grid->GetItemRect(0).height()) << "the grid has room for a row";
        const QWidget* dock = palette->GetDockWidget();
        EXPECT_GE(grid->mapTo(dock, QPoint(0, grid->height())).y(), dock->height() - 40)
            << "the grid reaches down to the dock's bottom";
        ASSERT_GT(grid->GetCount(), 0);
        EXPECT_GT(ColoursDrawn(*grid->viewport(), grid->GetItemRect(0)), 8) << "the first thumbnail is drawn";
        if (HasFailure())
            scenario::SavePicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                  QStringLiteral("palette-%1.png").arg(int(spec.id)));
    }
    EXPECT_GE(checked, 3) << "the shipped catalogue fills doors and windows, parts and accessories at least";
}

} // namespace
