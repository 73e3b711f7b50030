// Writes the sample material pictures (.mtb) below the given data folder's "texture" folder:
// a picture with a material table that places it and says how it reflects.

#include "platform/m3d/M3dContainer.h"
#include "platform/material/MaterialTableWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <cmath>
#include <cstdio>

namespace {

// Oak boards: warm stripes of grain across 128 pixels, in four boards of slightly different tone,
// whose ends meet in a dark joint at the picture's left edge (so boards show their length).
QImage OakBoards()
{
    constexpr int kJoint = 8;
    QImage image(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const int board = y / 32;
        for (int x = 0; x < image.width(); ++x) {
            const double grain = 0.5 + 0.5 * std::sin(x * 0.35 + std::sin(y * 0.2 + board) * 2.0);
            const int tone = int(grain * 40) - board * 8;
            image.setPixel(x, y, x < kJoint ? qRgb(110, 62, 24) : qRgb(200 + tone / 2, 120 + tone / 2, 50 + tone / 4));
        }
    }
    return image;
}

QByteArray Bmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "BMP") ? bytes : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: materialsamples <data folder>\n");
        return 2;
    }
    using namespace platform::material;
    MaterialTableHeader header;
    header.tiling = kTiledAttachMode;  // one picture covers a tile of 900 x 900 mm
    header.width = 900;
    header.height = 900;
    header.opacity = 1;
    const ReflectionRecord reflection{1, 35, 0.8f, 24.0f};  // a soft sheen
    const QByteArray bytes =
        WriteMaterialTable(Bmp(OakBoards()), header, {{QStringLiteral(u"反射方法"), reflection.ToRecord()}});
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral(u"texture/01木目"));
    const QString path = QDir(folder).filePath(QStringLiteral(u"オーク.mtb"));
    QString error;
    if (bytes.isEmpty() || !QDir().mkpath(folder) || !platform::m3d::saveFileSafely(path, bytes, &error)) {
        std::fprintf(stderr, "materialsamples: cannot write %s: %s\n", qPrintable(path), qPrintable(error));
        return 1;
    }
    return 0;
}
