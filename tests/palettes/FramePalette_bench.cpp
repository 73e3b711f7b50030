// The frame palette's thumbnails: 50 templates of a paper listed and each drawn as its thumbnail,
// as the palette fills its grid.
#include "document/skPaper.h"
#include "elements/polyline/skPolyline.h"
#include "palettes/skFramePalette.h"
#include "planview/frame/FrameTemplates.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

QGuiApplication& app()
{
    // QGuiApplication keeps references to argc and argv, so both are static and outlive it. The
    // platform is set before the object is made, as it is read during construction.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* instance = new QGuiApplication(argc, argv);
    return *instance;
}

// A border and a title block of 40 cells: 50 lines at 1:100.
void WriteTemplate(const QString& path)
{
    skPaper paper;
    const auto line = [&](double x1, double y1, double x2, double y2) {
        auto* l = new skPolyline(1, 0, 2, 0, std::vector<skPoint>{{x1, y1}, {x2, y2}});
        skRect bounds;
        l->CalcBounds(bounds, nullptr);
        l->SetBounds(bounds);
        paper.Frame().AddTail(l);
    };
    // 100 units are 1 mm on paper: 27700 by 19000 units make a border of 277 by 190 mm, which
    // leaves 10 mm on each side of a 297 by 210 mm sheet.
    line(-13850, -9500, 13850, -9500);
    line(13850, -9500, 13850, 9500);
    line(13850, 9500, -13850, 9500);
    line(-13850, 9500, -13850, -9500);
    for (int i = 0; i <= 22; ++i)
        line(3850 + i * 450, -9500, 3850 + i * 450, -6500);
    for (int i = 0; i <= 23; ++i)
        line(3850, -9500 + i * 130, 13850, -9500 + i * 130);
    paper.SaveFrameFile(path);
}

void ListFrameTemplates(benchmark::State& state)
{
    app();
    QTemporaryDir folder;
    const QString frames = folder.filePath(QStringLiteral("frame"));
    QDir().mkpath(FrameTemplates::UserFolder(frames, 9));
    for (int i = 0; i < 50; ++i)
        WriteTemplate(FrameTemplates::UserFolder(frames, 9) + QStringLiteral("/枠%1.Q3F").arg(i));
    for (auto _ : state) {
        int drawn = 0;
        // The folder is listed again in each round, so the measured time covers the listing as
        // well as the drawing; writing the templates stays outside it.
        for (const FrameTemplates::Entry& entry : FrameTemplates::List(frames, folder.path(), 9))
            drawn += skFramePalette::MakeFrameThumbnail(entry.path).isNull() ? 0 : 1;
        // A thumbnail that came back null would make the run look faster, so it ends in an error
        // instead of a time.
        if (drawn != 50)
            state.SkipWithError("a thumbnail was not drawn");
    }
}

} // namespace

BENCHMARK(ListFrameTemplates)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
