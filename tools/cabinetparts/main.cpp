// Writes the cabinet wizard's catalogue into the data folder's Wizard/Cabinet and its
// light settings beside the wizard, with a manifest of what was written.

#include "tools/cabinetparts/CabinetCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: cabinetparts <catalogue folder> <light settings file> <manifest>\n");
        return 2;
    }
    QString error;
    const QStringList written = writeCabinetCatalogue(QString::fromLocal8Bit(argv[1]), error);
    if (written.isEmpty() || !writeWizardLightSettings(QString::fromLocal8Bit(argv[2]), error)) {
        std::fprintf(stderr, "cabinetparts: cannot write %s\n", qPrintable(error));
        return 1;
    }
    QFile manifest(QString::fromLocal8Bit(argv[3]));
    if (!manifest.open(QIODevice::WriteOnly) || manifest.write(written.join(u'\n').toUtf8() + '\n') < 0) {
        std::fprintf(stderr, "cabinetparts: cannot write the manifest\n");
        return 1;
    }
    return 0;
}
