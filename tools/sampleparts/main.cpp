// Writes the sample parts catalogue with thumbnails below the given data folder, the sample doors
// and windows into its fit folder with the plan symbols of the source's cbsymbol.dat, a caption
// file in every folder, and a manifest of what was written (the build's record that the step ran).

#include "tools/sampleparts/SampleFittings.h"
#include "tools/sampleparts/SampleParts.h"
#include "tools/sampleparts/ThumbnailRenderer.h"

#include "elements/symbol/skSymbolArray.h"

#include "platform/m3d/M3dContainer.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// Removes what the previous run wrote and this one did not (the files of folders since renamed),
// and the folders that leaves empty, so that a build folder shows the catalogue as it ships.
void removeDropped(const QDir& out, const QString& manifestPath, const QByteArray& written)
{
    QFile previous(manifestPath);
    if (!previous.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> kept = written.split('\n');
    for (const QByteArray& line : previous.readAll().split('\n')) {
        // Only what the manifest names below the data folder, never a path that climbs out of it.
        const QString relative = QString::fromUtf8(line);
        if (line.isEmpty() || kept.contains(line) || QDir::isAbsolutePath(relative) || relative.contains(QStringLiteral("..")))
            continue;
        QFile::remove(out.filePath(relative));
        for (QString folder = QFileInfo(relative).path(); folder != QStringLiteral(".") && out.rmdir(folder);)
            folder = QFileInfo(folder).path();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: sampleparts <data folder> <manifest> <source data folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QByteArray manifest;
    const auto write = [&](const QString& folder, const QString& fileName, const QByteArray& bytes) {
        const QString path = QDir(out.filePath(folder)).filePath(fileName);
        QString error;
        if (!QDir().mkpath(out.filePath(folder)) || !platform::m3d::saveFileSafely(path, bytes, &error)) {
            std::fprintf(stderr, "sampleparts: cannot write %s: %s\n", qPrintable(path), qPrintable(error));
            return false;
        }
        manifest += (folder + '/' + fileName).toUtf8() + '\n';
        return true;
    };
    std::vector<QString> folders;
    for (const SamplePart& part : sampleParts()) {
        const QString path = QDir(out.filePath(part.folder)).filePath(part.fileName);
        QString error;
        if (!QDir().mkpath(out.filePath(part.folder))
            || !writeSamplePart(part, path, thumbnailBmp(renderThumbnail(part.model, {96, 96})), error)) {
            std::fprintf(stderr, "sampleparts: cannot write %s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
        manifest += (part.folder + '/' + part.fileName).toUtf8() + '\n';
        folders.push_back(part.folder);
    }

    skSymbolArray symbols;
    symbols.LoadSymbolFileAt(QDir(QString::fromLocal8Bit(argv[3])).filePath(QStringLiteral("cbsymbol.dat")));
    for (const SampleFitting& fitting : sampleFittings()) {
        if (fitting.symbol < 1 || fitting.symbol > symbols.GetSize()) {
            std::fprintf(stderr, "sampleparts: %s has no plan symbol %d\n", qPrintable(fitting.fileName), fitting.symbol);
            return 1;
        }
        const QByteArray thumbnail = thumbnailBmp(renderThumbnail(fitting.model, {96, 96}));
        if (!write(fitting.folder, fitting.fileName, fittingFile(fitting, *symbols.GetAt(fitting.symbol - 1), thumbnail)))
            return 1;
        folders.push_back(fitting.folder);
    }
    // The folders' captions, in the ANSI code page as the folder dialogs write them.
    for (const SampleCaption& caption : sampleCaptions(folders))
        if (!write(caption.folder, QStringLiteral("TABNAME.TXT"), platform::text::toAnsi(caption.caption)))
            return 1;
    const QString manifestPath = QString::fromLocal8Bit(argv[2]);
    removeDropped(out, manifestPath, manifest);
    QString error;
    if (!platform::m3d::saveFileSafely(manifestPath, manifest, &error)) {
        std::fprintf(stderr, "sampleparts: cannot write the manifest: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
