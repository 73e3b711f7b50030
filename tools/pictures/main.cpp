// picturerender <manifest> <svg folder> <program folder> <Res picture folder>
// Renders every output of the manifest: files below the program folder (BMP), and Res's bitmaps
// (BMP), icons and cursors (PNG) into the Res picture folder together with "rendered.txt", the
// part of the resource script that names them.
#include "PictureManifest.h"
#include "PictureRenderer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

using pictures::Output;

// BMP files have no alpha: the transparent ground becomes the bars' face colour.
QImage Opaque(const QImage& image)
{
    QImage out(image.size(), QImage::Format_RGB888);
    out.fill(pictures::BarFaceColour());
    QPainter p(&out);
    p.drawImage(0, 0, image);
    return out;
}

void Save(const QImage& image, const QString& path, const char* format)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, format))
        throw pictures::ManifestError(QStringLiteral("cannot write %1").arg(path).toStdString());
}

QString ResName(const Output& out)
{
    switch (out.kind) {
    case Output::Icon: return QStringLiteral("icon%1.png").arg(out.id);
    case Output::Cursor: return QStringLiteral("cursor%1.png").arg(out.id);
    default: return QStringLiteral("bitmap%1.bmp").arg(out.id);
    }
}

QString ResLine(const Output& out)
{
    switch (out.kind) {
    case Output::Icon: return QStringLiteral("icon %1 \"%2\"").arg(out.id).arg(ResName(out));
    case Output::Cursor:
        return QStringLiteral("cursor %1 \"%2\" hotspot %3 %4").arg(out.id).arg(ResName(out)).arg(out.hotX).arg(out.hotY);
    default: return QStringLiteral("bitmap %1 \"%2\"").arg(out.id).arg(ResName(out));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv); // fonts for the glyphs' texts
    if (argc != 5) {
        std::fprintf(stderr, "usage: picturerender <manifest> <svg folder> <program folder> <Res picture folder>\n");
        return 2;
    }
    const QString manifestPath = QString::fromLocal8Bit(argv[1]);
    const QString programFolder = QString::fromLocal8Bit(argv[3]);
    const QString resFolder = QString::fromLocal8Bit(argv[4]);
    try {
        QFile manifest(manifestPath);
        if (!manifest.open(QIODevice::ReadOnly))
            throw pictures::ManifestError(QStringLiteral("cannot read %1").arg(manifestPath).toStdString());
        const std::vector<Output> outputs = pictures::ParseManifest(QString::fromUtf8(manifest.readAll()));
        const pictures::PictureRenderer renderer(QString::fromLocal8Bit(argv[2]));
        QString script = QStringLiteral("# Written by picturerender from %1; do not edit.\n").arg(manifestPath);
        for (const Output& out : outputs) {
            const QImage image = renderer.Render(out);
            if (out.kind == Output::File) {
                Save(Opaque(image), programFolder + QLatin1Char('/') + out.path, "BMP");
                continue;
            }
            const bool png = out.kind == Output::Icon || out.kind == Output::Cursor;
            Save(png ? image : Opaque(image), resFolder + QLatin1Char('/') + ResName(out), png ? "PNG" : "BMP");
            script += ResLine(out) + QLatin1Char('\n');
        }
        QDir().mkpath(resFolder);
        QSaveFile file(resFolder + QStringLiteral("/rendered.txt"));
        if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) < 0 || !file.commit())
            throw pictures::ManifestError(QStringLiteral("cannot write %1/rendered.txt").arg(resFolder).toStdString());
    } catch (const pictures::ManifestError& e) {
        std::fprintf(stderr, "picturerender: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
