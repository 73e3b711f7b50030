// CBUPD: applies a parts content package to the office edition installed here.
//   CBUPD [--unattended] [package]
// With a package (CBDSTRIB.LZH) it unpacks CBADD.LZH and CBDELETE.LST into a
// private temporary folder and applies them; without one it takes both from the
// current folder and removes them once applied; without either it says so and
// changes nothing. --unattended writes the messages to standard error and, with
// both editions installed, takes PRO 3.

#include "platform/ui/MessageBox.h"
#include "platform/ui/JapaneseInterface.h"
#include "platform/ui/ResourceSource.h"
#include "updater/ContentUpdater.h"
#include "updater/UpdaterResources.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Unattended runs need no display: without one the windows are made off screen.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--unattended") == 0 && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::ui::StartJapaneseInterface();
    platform::ui::setResourceSource(&updater::UpdaterResources());

    QStringList arguments = app.arguments().mid(1);
    const bool unattended = arguments.removeAll(QStringLiteral("--unattended")) > 0;
    if (unattended) {
        platform::ui::setMessageBoxHandler([](const platform::ui::MessageBoxRequest &request) {
            std::fprintf(stderr, "%s\n", qPrintable(request.text));
            return int(platform::ui::IDOK);
        });
    }
    if (arguments.isEmpty())
        return updater::RunContentUpdate({QDir::currentPath(), true, !unattended, {}});

    QTemporaryDir unpacked; // private (0700), removed with everything in it at the end
    if (!unpacked.isValid() || !updater::UnpackPackage(arguments.first(), unpacked.path()))
        return updater::ExitFailed;
    return updater::RunContentUpdate({unpacked.path(), false, !unattended, arguments.first()});
}
