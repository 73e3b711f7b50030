// Writes the colour samples (".cwc") of the default and basic colours below the
// given data folder's "color" folder, and the colour name table beside them.

#include "document/DefaultColors.h"

#include "platform/m3d/M3dContainer.h"
#include "platform/paths/FileSystemPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

// Takes the list of colour samples, writes one file for each, then writes a name table made from
// that same list. The table comes last, so a failed sample ends the run with code 1 before the
// table is touched. Wrong arguments give 2.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: colorsamples <data folder> <name table path>\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    const std::vector<DefaultColors::Sample> samples = DefaultColors::AllSamples();
    // Creates missing parent folders, so samples may lie in subfolders, and reports its own
    // failures.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QString error;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !platform::m3d::saveFileSafely(path, bytes, &error)) {
            std::fprintf(stderr, "colorsamples: cannot write %s: %s\n", qPrintable(path), qPrintable(error));
            return false;
        }
        return true;
    };
    const QString colorFolder = QDir(data).filePath(QStringLiteral("color"));
    for (const DefaultColors::Sample& sample : samples) {
        const QByteArray bytes = DefaultColors::SampleFile(sample);
        // Sample paths may hold backslashes, which are turned into separators Qt accepts on each
        // platform. An empty sample stops the run without a message.
        if (bytes.isEmpty() || !write(QDir(colorFolder).filePath(QString(sample.file).replace(u'\\', u'/')), bytes))
            return 1;
    }
    return write(QString::fromLocal8Bit(argv[2]), DefaultColors::NameTable(samples)) ? 0 : 1;
}
