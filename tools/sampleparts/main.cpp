// Writes the sample parts catalogue with thumbnails and captions below the given data folder, the sample
// doors and windows into its fit folder with the plan symbols of the source's cbsymbol.dat, and
// a manifest of what was written (the build's record that the step ran).

#include "tools/sampleparts/SampleFittings.h"
#include "tools/sampleparts/SampleParts.h"
#include "tools/sampleparts/ThumbnailRenderer.h"

#include "elements/symbol/skSymbolArray.h"

#include "platform/m3d/M3dContainer.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QTextStream>
#include <cstdio>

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
    for (const SamplePart& part : sampleParts()) {
        const QString path = QDir(out.filePath(part.folder)).filePath(part.fileName);
        QString error;
        if (!QDir().mkpath(out.filePath(part.folder))
            || !writeSamplePart(part, path, thumbnailBmp(renderThumbnail(part.model, {96, 96})), error)) {
            std::fprintf(stderr, "sampleparts: cannot write %s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
        manifest += (part.folder + '/' + part.fileName).toUtf8() + '\n';
    }
    // The folders' captions, in the ANSI code page as the folder dialogs write them.
    for (const SampleCaption& caption : sampleCaptions())
        if (!write(caption.folder, QStringLiteral("TABNAME.TXT"), platform::text::toAnsi(caption.caption)))
            return 1;

    skSymbolArray symbols;
    symbols.LoadSymbolFileAt(QDir(QString::fromLocal8Bit(argv[3])).filePath(QStringLiteral("cbsymbol.dat")));
    for (const SampleFitting& fitting : sampleFittings()) {
        if (fitting.symbol < 1 || fitting.symbol > symbols.GetSize()) {
            std::fprintf(stderr, "sampleparts: %s has no plan symbol %d\n", qPrintable(fitting.fileName), fitting.symbol);
            return 1;
        }
        const QByteArray thumbnail = thumbnailBmp(renderThumbnail(fitting.model, {96, 96}));
        if (!write(QStringLiteral("fit"), fitting.fileName,
                   fittingFile(fitting, *symbols.GetAt(fitting.symbol - 1), thumbnail)))
            return 1;
    }
    QString error;
    if (!platform::m3d::saveFileSafely(QString::fromLocal8Bit(argv[2]), manifest, &error)) {
        std::fprintf(stderr, "sampleparts: cannot write the manifest: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
