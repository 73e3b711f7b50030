// tessaro: the office layout planner.

#include "app/program/AppPaletteServices.h"
#include "app/program/PlanWindows.h"
#include "app/shell/CCorbelApp.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CCorbelApp::Options options;
    options.programFolder = QCoreApplication::applicationDirPath();
    options.arguments = QCoreApplication::arguments().mid(1);
    options.systemTemp = QDir::tempPath();
    options.userDataRoot = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->depth() < 24)
        options.displayColours = 1 << screen->depth();

    CCorbelApp app(options);
    // The start menu and its wizard pages are not built yet: a new document starts as the blank
    // plan, as when the user closes the start menu.
    PlanWindows windows(app, [](CCorbelDoc&) { return 1; });
    app.SetWindows(windows);
    // The palettes reach the document, the catalogue folders and the modes through these.
    AppPaletteServices paletteServices(app, windows);
    PaletteServices::Set(&paletteServices);
    if (app.InitInstance() != CCorbelApp::StartResult::Running) {
        app.ExitInstance();
        PaletteServices::Set(nullptr);
        return 1;
    }
    const int result = QApplication::exec();
    app.ExitInstance();
    PaletteServices::Set(nullptr);
    return result;
}
