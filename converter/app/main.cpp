// Quillet: publishes a 3D scene that the main program saved to the online service, or only
// converts it. The main program starts it as
//   Quillet <scene.m3d> <main window id> /DELETE /REG <application key>

#include "converter/app/QuilletResources.h"
#include "converter/service/QuilletApp.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/JapaneseInterface.h"
#include "platform/ui/ResourceSource.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    platform::ui::StartJapaneseInterface();
    // The installation's settings lie in the program folder, the parent of Quillet's own.
    platform::registry::setMachineDataFolder(QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/..")));
    platform::ui::setResourceSource(&QuilletResources());
    theApp().InitInstance(app.arguments().mid(1));
    return 0;
}
