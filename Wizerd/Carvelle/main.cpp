// Carvelle: the cabinet creation wizard, started by the main program.
//   Carvelle [argument] "-R:<registry key>" "-H:<main window id>"

#include "Wizerd/Carvelle/CarvelleApp.h"
#include "Wizerd/Carvelle/FolderTools.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/JapaneseInterface.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    platform::ui::StartJapaneseInterface();
    // The installation's settings lie in the program folder, the parent of the wizard's own.
    platform::registry::setMachineDataFolder(QDir::cleanPath(carvelle::GetProgramFolder() + QStringLiteral("..")));
    carvelle::CCarvelleApp wizard;
    wizard.InitInstance(app.arguments().mid(1));
    return 0;
}
