// The real resource library through the loader: every dialog template of the table builds, and
// the main menu and its accelerators come out with their numbers. Skipped until libRes.so is built.

#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/Accelerators.h"
#include "platform/ui/CommandRoute.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/LibraryResources.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/ToolBar.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace platform::ui;

// Each test gets the library loaded from TESSARO_BIN_DIR, wrapped in a LibraryResources and
// installed as the current resource source. The wrapper is built from a reference to the library,
// so library is declared before source: members are destroyed in reverse order and the wrapper
// goes first.
class LibraryResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once, so library and source stay null. TearDown still
        // runs after a skip.
        if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
            GTEST_SKIP() << "libRes.so is not built in this tree";
        library = platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR));
        source = std::make_unique<LibraryResources>(*library);
        previous = setResourceSource(source.get());
    }
    void TearDown() override
    {
        // Only a SetUp that ran to its end has replaced the source. Without this test a skipped
        // run would install the null in previous over whatever was there.
        if (source)
            setResourceSource(previous);
    }

    std::unique_ptr<platform::resource::ResourceLibrary> library;
    std::unique_ptr<LibraryResources> source;
    ResourceSource* previous = nullptr;
};

TEST_F(LibraryResourcesTest, EveryTemplateOfTheTableBuilds)
{
    const auto ids = library->dialogIds();
    // The count is pinned, so adding or removing a template in the library means changing this
    // number too.
    EXPECT_EQ(ids.size(), 241u);
    for (const auto id : ids) {
        SCOPED_TRACE(id);
        CDialog dlg(id);
        ASSERT_TRUE(dlg.Create());
        const auto* t = library->dialog(id);
        // A template's cx and cy are in dialog units, which depend on the font, so the dialog
        // itself converts them to pixels before the sizes are compared.
        EXPECT_EQ(dlg.size(), dlg.MapDialogRect(QRect(0, 0, t->cx, t->cy)).size());
        if (!t->caption.isEmpty())
            EXPECT_EQ(dlg.windowTitle(), t->caption);
    }
    CDialog position(168);
    ASSERT_TRUE(position.Create());
    EXPECT_EQ(position.windowTitle(), QStringLiteral(u"座標値入力"));
    EXPECT_EQ(position.font().family(), QStringLiteral("IPAPGothic"));
}

TEST_F(LibraryResourcesTest, MainMenuAndAcceleratorsCarryTheirCommands)
{
    CCmdTarget app;
    app.MapCommand(57643, [] {});
    // The route asks the lambda for its targets, and the lambda refers to app, so app is declared
    // first and outlives the route.
    CommandRoute route([&] { return std::vector<CCmdTarget*>{&app}; });
    QWidget window;
    QMenuBar* bar = loadMenuBar(131, &window, &route);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(findCommand(bar, 57600), nullptr);
    EXPECT_TRUE(findCommand(bar, 57600)->text().startsWith(QStringLiteral(u"新規作成(&N)")));
    EXPECT_FALSE(loadAccelerators(131, &window, route).empty());
}

TEST_F(LibraryResourcesTest, ToolBarsHaveAFaceForEveryButton)
{
    for (const unsigned id : {101u, 205u, 284u}) {
        SCOPED_TRACE(id);
        const auto* record = library->toolbar(id);
        ASSERT_NE(record, nullptr);
        const auto* picture = library->picture(platform::resource::PictureKind::Bitmap, id);
        ASSERT_NE(picture, nullptr);
        const QImage faces = QImage::fromData(picture->bytes);
        // A command of 0 stands for a separator, which has no face in the bitmap. Commands {5, 0,
        // 6} give 3 - 1 = 2 faces, so the bitmap must be two buttons wide.
        const auto buttons = record->commands.size() - std::count(record->commands.begin(), record->commands.end(), 0u);
        EXPECT_EQ(faces.size(), QSize(record->buttonSize.width() * int(buttons), record->buttonSize.height()));

        CommandRoute route([] { return std::vector<CCmdTarget*>{}; });
        CToolBar bar;
        ASSERT_TRUE(bar.LoadToolBar(id, &route));
        const QList<QAction*> actions = bar.actions();
        // This has to stop the test on a mismatch, because the loop below indexes the actions by
        // positions of the record.
        ASSERT_EQ(size_t(actions.size()), record->commands.size());
        for (size_t i = 0; i < record->commands.size(); ++i) {
            EXPECT_EQ(commandOf(actions[qsizetype(i)]), record->commands[i]);
            // Both sides are true for a separator and both false for a button, so one line checks
            // that separators have no icon and buttons do.
            EXPECT_EQ(actions[qsizetype(i)]->icon().isNull(), record->commands[i] == 0);
        }
    }
    CommandRoute route([] { return std::vector<CCmdTarget*>{}; });
    CToolBar table;
    ASSERT_TRUE(table.LoadToolBar(205, &route));
    EXPECT_EQ(table.actions()[0]->statusTip(), QStringLiteral(u"表をCSV形式で保存"));
}
