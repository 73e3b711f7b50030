// Painting a large plan through the view: 10,000 shapes standing in for parts and 2,000 walls,
// once fitted to the window and once at eight times that zoom, where only what is visible is
// drawn; the same plan saved as a bitmap of 3000 x 2000 and as an enhanced metafile, printed to a
// PDF file on A3 and shown in the print preview. Then 10,000 placed parts: desks of an outline
// alone, the same desks with a 100 mm text in the middle, and the shipped catalogue's desk,
// painted fitted and at eight times that zoom in one run, so that the labelled figure can be set
// against the bare one; select all and paste of the labelled desks as the commands do them, each
// with the repaint that follows.
#include "core/BenchModel.h"
#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/wall/skWall.h"
#include "parts/PartMasters.h"
#include "parts/part/skPart.h"
#include "planview/CCorbelView.h"
#include "planview/DocumentCommands.h"
#include "planview/PlanModes.h"
#include "planview/commands/ClipboardCommands.h"
#include "planview/commands/SelectionCommands.h"
#include "planview/commands/ZoomCommands.h"
#include "planview/modes/skDimInputMode.h"
#include "planview/modes/skLeaderMode.h"
#include "planview/modes/skStrMode.h"
#include "planview/pictures/PlanPictures.h"
#include "planview/print/PlanPrint.h"
#include "planview/print/skPreviewView.h"
#include "platform/gdi/PainterDC.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPrinter>
#include <QTemporaryDir>

#include <ctime>
#include <memory>

namespace {

using benchmodel::BenchApplication;

// What stands in the plan's 10,000 places.
enum class Content { Shapes, BareDesks, LabelledDesks, CatalogueDesks };

std::unique_ptr<skPartMaster> MakeMaster(Content content)
{
    if (content == Content::CatalogueDesks)
        return std::make_unique<skPartMaster>(QStringLiteral(TESSARO_SAMPLE_DATA "/parts/デスク/平机/奥行700/Desk1200x700.m3d"));
    std::unique_ptr<skPartMaster> desk = parttest::MakeDesk();
    if (content == Content::BareDesks) {
        // The text, added last.
        const qsizetype text = desk->Symbols.GetSize() - 1;
        delete desk->Symbols.GetAt(text);
        desk->Symbols.RemoveAt(text);
    }
    return desk;
}

skPrimitive* MakeShape(Content content, CCorbelDoc& document, double x, double y)
{
    if (content == Content::Shapes)
        return new skPolygon(std::vector<skPoint>{{x, y}, {x + 1200, y}, {x + 1200, y + 600}, {x, y + 600}}, 2,
                             0x808080, 1, 0xC0C0C0);
    // Layer 3 shows a part's symbol texts; the parts layer hides them unless the user asks.
    auto* part = new skPart(document.GetPartMasterAt(0), 0, 3, nullptr, 0.0, 0.0);
    part->SetMasterIndex(0);
    part->m_position = skPoint(x, y);
    return part;
}

QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit it would delete its children (the pointing device that the first
    // mouse event makes) after Qt's own device registry is gone.
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}

struct Plan
{
    QTemporaryDir folder;
    BenchApplication application;
    std::unique_ptr<CCorbelDoc> document;
    PlanModes modes;
    std::unique_ptr<CCorbelView> view;

    Plan(int parts, int walls, Content content = Content::Shapes)
    {
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
        document = std::make_unique<CCorbelDoc>();
        application.document = document.get();
        ModelServices::SetApplication(&application);
        document->OnNewDocument();
        skPrimitiveList& list = *document->GetPrimitiveList();
        if (content != Content::Shapes)
            document->AddPartMaster(MakeMaster(content).release());
        for (int i = 0; i < parts; ++i) {
            skPrimitive* shape = MakeShape(content, *document, (i % 100) * 1500.0, (i / 100) * 1500.0);
            skRect bounds;
            shape->CalcBounds(bounds, nullptr);
            shape->SetBounds(bounds);
            list.AddTail(shape);
        }
        skWall::Attrs attrs;
        attrs.layer = 2;
        for (int i = 0; i < walls; ++i) {
            const double y = i * 75.0;
            auto* wall = new skWall(skPolyline(2, 0, 0, 0, std::vector<skPoint>{{0, y}, {150000, y}}), attrs);
            skRect bounds;
            wall->CalcBounds(bounds, nullptr);
            wall->SetBounds(bounds);
            list.AddTail(wall);
        }
        view = std::make_unique<CCorbelView>(document.get(), modes);
        view->resize(1200, 900);
        ZoomCommands::ZoomAll({*document, modes, view.get()});
    }
    ~Plan()
    {
        view.reset();
        document.reset();
        ModelServices::Reset();
    }
};

// The processor time of the whole process so far, every thread's, in milliseconds.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Paints the plan fitted (zoom 1) or at eight times the fitted zoom, about the middle of the plan.
void PaintAtZoom(benchmark::State& state, Plan& plan, std::int64_t zoom)
{
    if (zoom == 8)
        plan.view->Transform().scale /= 8.0;
    QImage image(1200, 900, QImage::Format_RGB32);
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) {
        image.fill(Qt::white);
        platform::gdi::PainterDC dc(&image);
        plan.view->OnPrepareDC(dc);
        plan.view->OnDraw(dc);
    }
    // The painting threads' time with the drawing code's: on a busy machine the wall time says
    // more of the other programs than of the paint.
    state.counters["all_threads_cpu_ms"] = (ProcessCpuMs() - cpuBefore) / double(state.iterations());
}

void PaintPlan(benchmark::State& state)
{
    app();
    Plan plan(10000, 2000);
    PaintAtZoom(state, plan, state.range(0));
}

// The 10,000 parts of argument 0 (Content) at the zoom of argument 1.
void PaintParts(benchmark::State& state)
{
    app();
    Plan plan(10000, 0, Content(state.range(0)));
    PaintAtZoom(state, plan, state.range(1));
}

// The program's views as the commands reach them: the one view of the plan.
class OneView : public IDocumentViews
{
public:
    explicit OneView(CCorbelView& view) : m_view(view) { DocumentHost::SetViews(this); }
    ~OneView() override { DocumentHost::SetViews(nullptr); }
    bool GetFirstViewTransform(ViewTransform& view) const override
    {
        view = m_view.Transform();
        return true;
    }
    void InvalidateModelRect(const skRect& rect, bool feedback) override { m_view.InvalidateModelRect(rect, feedback); }
    void DrawSelectionMarks() override { m_view.DrawSelectionMarks(); }
    void RedrawViews() override { m_view.RedrawPlan(); }

private:
    CCorbelView& m_view;
};

// The 10,000 labelled desks in a view, which the edit commands reach as in the program.
struct EditedPlan : Plan
{
    OneView views{*view};
    DocCommandContext context{*document, modes, view.get()};

    EditedPlan() : Plan(10000, 0, Content::LabelledDesks)
    {
        modes.SetFirstView(view.get());
        view->grab();
    }
    void Deselect()
    {
        document->GetPrimitiveList()->DeselectAll(nullptr);
        view->RedrawPlan();
        view->grab();
    }
};

// Select all and the repaint of the view with every part selected.
void SelectAllParts(benchmark::State& state)
{
    app();
    EditedPlan plan;
    SelectionCommands commands(*plan.document, plan.modes);
    for (auto _ : state) {
        commands.OnSelectAll();
        benchmark::DoNotOptimize(plan.view->grab());
        state.PauseTiming();
        plan.Deselect();
        state.ResumeTiming();
    }
}

// Paste of the 10,000 copied parts and the repaint of the view with the 20,000; the paste is
// undone between runs.
void PasteParts(benchmark::State& state)
{
    app();
    EditedPlan plan;
    skPrimitiveList& list = *plan.document->GetPrimitiveList();
    list.SelectAllEditable();
    ClipboardCommands::OnEditCopy(plan.context);
    plan.Deselect();
    for (auto _ : state) {
        ClipboardCommands::OnEditPaste(plan.context);
        benchmark::DoNotOptimize(plan.view->grab());
        state.PauseTiming();
        if (list.GetAliveMembers().size() != 20000)
            state.SkipWithError("the parts were not pasted");
        list.Undo();
        plan.document->RefreshViews();
        plan.Deselect();
        state.ResumeTiming();
    }
}

// Argument 0: the bitmap; 1: the metafile. The file's size is reported.
void SavePlanPicture(benchmark::State& state)
{
    app();
    Plan plan(10000, 2000);
    const bool bitmap = state.range(0) == 0;
    const QString path = plan.folder.filePath(bitmap ? QStringLiteral("plan.bmp") : QStringLiteral("plan.emf"));
    for (auto _ : state) {
        const bool written = bitmap ? WritePlanBitmap(3000, 2000, *plan.view, path)
                                    : ExportPlanMetafile(path, QStringLiteral("plan"), *plan.view) == 1;
        if (!written)
            state.SkipWithError("the picture was not written");
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}

// The paper (A3 landscape, 10 mm margins) about a part of the plan at a scale: argument 0 the
// whole plan fitted, 1 a quarter of it fitted (a print range), 2 the middle at 1:100.
platform::print::PrinterSettings PlaceA3(Plan& plan, int what)
{
    skPaper& paper = plan.document->GetPaper();
    paper.m_paperType = 8;
    paper.m_portrait = 0;
    paper.m_width = 420;
    paper.m_height = 297;
    const double side = what == 0 ? 150000.0 : 75000.0;
    const double scale = what == 2 ? 100.0 : side / std::min(paper.m_width - 20, paper.m_height - 20);
    plan.document->State().m_dScale = scale;
    paper.CenterAt(scale, skPoint(what == 1 ? side / 2 : 75000.0, what == 1 ? side / 2 : 75000.0));
    platform::print::PrinterSettings settings;
    settings.paperCode = 8;
    settings.outputFile = plan.folder.filePath(QStringLiteral("plan.pdf"));
    return settings;
}

void PrintPlan(benchmark::State& state)
{
    app();
    Plan plan(10000, 2000);
    const platform::print::PrinterSettings settings = PlaceA3(plan, int(state.range(0)));
    for (auto _ : state) {
        const auto printer = platform::print::MakePrinter(settings);
        if (!PlanPrint::PrintTo(*printer, *plan.document, PrintOptions{}))
            state.SkipWithError("the page was not printed");
    }
    state.counters["bytes"] = double(QFileInfo(settings.outputFile).size());
}

// The print preview of the whole plan on A3 until its page is painted.
void PreviewPlan(benchmark::State& state)
{
    app();
    Plan plan(10000, 2000);
    const platform::print::PrinterSettings settings = PlaceA3(plan, 0);
    for (auto _ : state) {
        skPreviewView preview(
            settings,
            [&](QPaintDevice& page, const platform::print::PageMetrics& metrics) {
                PlanPrint::PaintPage(page, metrics, *plan.document, PrintOptions{});
            },
            [](bool) {});
        preview.resize(1200, 900);
        benchmark::DoNotOptimize(preview.grab());
    }
}

void SendMouse(QWidget& view, QEvent::Type type, const QPoint& at, Qt::MouseButton button)
{
    QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

void Click(QWidget& view, const QPoint& at)
{
    SendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

// A mouse move in the text (0), dimension (1) or leader (2) input over the 10,000 parts, with the
// view painted after it: only the mode's overlay is drawn again over the kept plan.
void MoveInAnnotationMode(benchmark::State& state)
{
    app();
    Plan plan(10000, 2000);
    plan.modes.SetFirstView(plan.view.get());
    skStrMode::SetTextQuestion([](skStringDialog&) { return true; });
    std::unique_ptr<skMode> mode;
    switch (state.range(0)) {
    case 0: mode = std::make_unique<skStrMode>(plan.document.get(), QStringLiteral("会議室")); break;
    case 1: mode = std::make_unique<skDimInputMode>(*plan.document, 0); break;
    default: mode = std::make_unique<skLeaderMode>(*plan.document); break;
    }
    static_cast<skGestureMode&>(*mode).AttachView(plan.view.get());
    if (!plan.modes.StartMode(std::move(mode)))
        state.SkipWithError("the mode did not start");
    if (state.range(0) == 1)
        Click(*plan.view, QPoint(300, 300));
    if (state.range(0) >= 1)
        Click(*plan.view, QPoint(500, 400));
    plan.view->grab();
    int step = 0;
    for (auto _ : state) {
        SendMouse(*plan.view, QEvent::MouseMove, QPoint(600 + (step++ % 50) * 3, 450), Qt::NoButton);
        benchmark::DoNotOptimize(plan.view->grab());
    }
    skStrMode::SetTextQuestion({});
}

} // namespace

BENCHMARK(MoveInAnnotationMode)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintPlan)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintParts)
    ->ArgsProduct({{int(Content::BareDesks), int(Content::LabelledDesks), int(Content::CatalogueDesks)}, {1, 8}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SelectAllParts)->Unit(benchmark::kMillisecond);
BENCHMARK(PasteParts)->Unit(benchmark::kMillisecond);
BENCHMARK(SavePlanPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintPlan)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewPlan)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
