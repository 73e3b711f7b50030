// The program's start-up with its real windows, offscreen: the main frame comes up around the
// first document with its menus, and the application answers the frame.

#include "app/mainframe/CMainFrame.h"
#include "app/mainframe/MainFrameWindows.h"
#include "app/shell/CCorbelApp.h"

#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Config, machine, temp and user data folders all lie in one temporary directory, so the start
// depends on nothing a user has set up.
TEST(ProgramStart, MainFrameAroundTheFirstDocument)
{
    QTemporaryDir dir;
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    // The settings folders are named before the application object exists, so that InitInstance
    // already finds them under the temporary directory.
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    platform::registry::setMachineDataFolder(dir.filePath("machine"));
    platform::registry::resetApplicationKeyPath();

    CCorbelApp::Options options;
    options.programFolder = QStringLiteral(TESSARO_BIN_DIR);
    options.systemTemp = dir.filePath("temp");
    QDir().mkpath(options.systemTemp);
    options.userDataRoot = dir.filePath("share");
    options.unattended = true;
    {
        // The inner block destroys `windows` first and then the application it was built on, both
        // before the settings folders are changed back below.
        CCorbelApp app(options);
        int wizards = 0;
        MainFrameWindows windows(app, [&](CCorbelDoc&) { return ++wizards; });
        app.SetWindows(windows);
        // An ASSERT, because the checks that follow go through the frame and the document, which a
        // start that failed may not have made.
        ASSERT_EQ(app.InitInstance(), CCorbelApp::StartResult::Running);
        ASSERT_TRUE(windows.Frame());
        EXPECT_TRUE(windows.Frame()->isVisible());
        EXPECT_EQ(windows.Frame()->GetCurrentLayer(), app.GetDocument()->GetCurrentLayer());
        ASSERT_TRUE(windows.Frame()->GetMainMenu());
        EXPECT_FALSE(windows.Frame()->GetMainMenu()->actions().isEmpty());
        EXPECT_EQ(wizards, 0) << "an unattended start runs no start wizard";
        app.ExitInstance();
    }
    qputenv("XDG_CONFIG_HOME", savedConfig);
    platform::registry::setMachineDataFolder({});
    platform::registry::resetApplicationKeyPath();
}

} // namespace
