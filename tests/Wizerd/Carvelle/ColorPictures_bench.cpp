// The colour page's pictures: filling the list with 200 colours (each picture read and resampled
// once), and resampling pictures of growing size to 64 x 64, which is linear in their pixels.
#include "Wizerd/Carvelle/ColorListCtrl.h"
#include "Wizerd/Carvelle/ResizeBitmap.h"
#include "platform/image/DibPixels.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Fills every row with pseudo-random bytes from a fixed seed, so each run measures the same
// pixels.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y);
        // Three bytes a pixel; rows are addressed through scanLine because QImage pads each to a
        // multiple of four bytes.
        for (int x = 0; x < width * 3; ++x) {
            seed = seed * 1103515245u + 12345u;
            // The top byte is used, as the low bits of such a generator repeat after a short
            // period.
            row[x] = uchar(seed >> 24);
        }
    }
    return image;
}

// The files are written before the timed loop, so writing them is not measured.
void FillColourList(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray picture = platform::image::ImageToBmp(noise(256, 256));
    QStringList paths;
    for (int i = 0; i < 200; ++i) {
        const QString path = dir.filePath(QStringLiteral("colour%1.bmp").arg(i));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(picture);
        paths << path;
    }
    carvelle::CColorListCtrl list;
    for (auto _ : state) {
        // Emptied in every round, within the measured time, so the list never holds more than the
        // 200 entries.
        list.DeleteEntries();
        for (const QString &path : paths)
            list.AddEntry(carvelle::MakeColorEntry(path, path));
        benchmark::DoNotOptimize(list.count());
    }
    state.SetItemsProcessed(state.iterations() * paths.size());
}
BENCHMARK(FillColourList)->Unit(benchmark::kMillisecond);

void ResizeTo64(benchmark::State &state)
{
    const int side = int(state.range(0));
    const QImage source = noise(side, side);
    for (auto _ : state)
        benchmark::DoNotOptimize(carvelle::ResizeBitmap(source, 64, 64));
    // Counts source pixels, 62,500 a round for side 250, so linear work shows as a steady rate.
    state.SetItemsProcessed(state.iterations() * qint64(side) * side);
}
BENCHMARK(ResizeTo64)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which picks the platform plug-in;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
