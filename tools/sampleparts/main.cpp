// Writes the sample part models with their thumbnails below the given data folder, and a
// manifest of what was written (the build's record that the step ran).

#include "tools/sampleparts/SampleParts.h"
#include "tools/sampleparts/ThumbnailRenderer.h"

#include "platform/m3d/M3dContainer.h"

#include <QDir>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: sampleparts <data folder> <manifest>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QByteArray manifest;
    for (const SamplePart& part : sampleParts()) {
        const QString folder = out.filePath(part.folder);
        const QString path = QDir(folder).filePath(part.fileName);
        QString error;
        const QByteArray bytes = platform::m3d::writeModelFile(part.model, thumbnailBmp(renderThumbnail(part.model, {96, 96})));
        if (!QDir().mkpath(folder) || !platform::m3d::saveFileSafely(path, bytes, &error)) {
            std::fprintf(stderr, "sampleparts: cannot write %s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
        manifest += (part.folder + '/' + part.fileName).toUtf8() + '\n';
    }
    QString error;
    if (!platform::m3d::saveFileSafely(QString::fromLocal8Bit(argv[2]), manifest, &error)) {
        std::fprintf(stderr, "sampleparts: cannot write the manifest: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
