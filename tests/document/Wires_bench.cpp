// Routed wires between desks (two wires a desk): drawing them, moving every desk at once (each
// wire re-routes), undoing that move, and saving and opening the layout. Each grows with the wires.
#include "core/BenchModel.h"
#include "core/ModelServices.h"
#include "core/controlpoint/skControlPoint.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/wire/skWire.h"
#include "parts/PartMasters.h"
#include "parts/part/skPart.h"
#include "platform/gdi/RecordingDC.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// Times four operations at 250, 500 and 1000 wires, so that the growth of each can be fitted. A
// benchmark builds its own WiredLayout, which creates the Qt application through this function,
// then the document, the desks and the wires between them, and takes the document down again at
// the end. The move and undo benchmarks share one cycle: NextStep opens a step, MoveSelected
// shifts the selected desks and Undo takes the step back, with the half that is not measured kept
// out of the timing.
QGuiApplication& app()
{
    // QGuiApplication keeps references to argc and argv, so they are static like the instance and
    // last as long as it does.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication instance(argc, argv);
    return instance;
}

// The bounds are computed and stored before the object joins the list; the wires later take their
// end points from the desks' m_bounds.
void place(skPrimitiveList& list, skPrimitive* object)
{
    skRect bounds;
    object->CalcBounds(bounds, nullptr);
    object->SetBounds(bounds);
    list.AddTail(object);
}

// Desks in rows of 25, each wire from a desk's right side to the left side of a desk further on.
struct WiredLayout
{
    QTemporaryDir folder;
    benchmodel::BenchApplication application;
    std::unique_ptr<CCorbelDoc> document;
    std::vector<skPart*> desks;
    std::vector<skWire*> wires;

    // Needs a wireCount of at least 2, because the indexes below are taken modulo deskCount. With
    // 250 wires there are 125 desks.
    explicit WiredLayout(int wireCount)
    {
        app();
        // Set before the document is created, so that configuration looked up through this
        // variable comes from the temporary folder and not from the user's own.
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
        document = std::make_unique<CCorbelDoc>();
        application.document = document.get();
        ModelServices::SetApplication(&application);
        skPrimitiveList& list = *document->GetPrimitiveList();
        const int master = document->AddPartMaster(parttest::MakeDesk().release());
        const int deskCount = wireCount / 2;
        for (int i = 0; i < deskCount; ++i) {
            auto* desk = new skPart(document->GetPartMasterAt(master), 0, 5, nullptr, 0.0, 0.0);
            desk->m_masterIndex = master;
            // Desk 30 falls in column 5 of row 1, at (12500, 2000).
            desk->m_position = skPoint((i % 25) * 2500.0, (i / 25) * 2000.0);
            place(list, desk);
            desks.push_back(desk);
        }
        for (int i = 0; i < wireCount; ++i) {
            skPart& from = *desks[std::size_t(i % deskCount)];
            // The first round links each desk to the next, the second to the one eight further on,
            // wrapping at the end. With 125 desks, wire 0 runs from desk 0 to desk 1, wire 125
            // from desk 0 to desk 8, and wire 124 from desk 124 back to desk 0.
            skPart& to = *desks[std::size_t((i % deskCount + 1 + i / deskCount * 7) % deskCount)];
            const skPoint start(from.m_bounds.x2, (from.m_bounds.y1 + from.m_bounds.y2) / 2);
            const skPoint end(to.m_bounds.x1, (to.m_bounds.y1 + to.m_bounds.y2) / 2);
            auto* wire = new skWire(0xFF, 1, 0, skWire::kRouted, WireExitSide::Right, WireExitSide::Left, 8, 0, start,
                                    end, from.m_bounds, to.m_bounds);
            // Both desks name the same wire; the last value tells its start (0) from its end (1).
            from.AppendControlPoint(new skControlPoint(start, 5, 0, 0, {wire->GetWireNumber()}, {0}));
            to.AppendControlPoint(new skControlPoint(end, 5, 0, 0, {wire->GetWireNumber()}, {1}));
            place(list, wire);
            wires.push_back(wire);
        }
    }
    ~WiredLayout()
    {
        // The document goes first, while the application object it was created under is still
        // installed in ModelServices.
        document.reset();
        ModelServices::Reset();
    }
    skPrimitiveList& list() { return *document->GetPrimitiveList(); }
    // Whether a move of the desks moves the first wire's start with them (the move undone).
    bool Moves()
    {
        const skPoint before = wires.front()->m_points.front();
        list().NextStep();
        list().MoveSelected(0, 300, 150);
        bool moved = false;
        // Searches the live objects instead of reading wires.front() again, so the check also
        // holds if the move puts another object in the wire's place.
        for (skPrimitive* object : list().GetAliveMembers())
            if (auto* wire = dynamic_cast<skWire*>(object); wire && wire->m_points.front().x == before.x + 300
                                                            && wire->m_points.front().y == before.y + 150)
                moved = true;
        list().Undo();
        return moved;
    }
    // The wires stay unselected, so they can move only by following the desks they are linked to.
    void SelectDesks()
    {
        list().DeselectAll(nullptr);
        for (skPart* desk : desks)
            desk->Select();
    }
};

void DrawWires(benchmark::State& state)
{
    WiredLayout layout(int(state.range(0)));
    ViewTransform view{0, 0, 20, 0};
    for (auto _ : state) {
        // A new recorder for each pass, so recorded calls do not pile up from one pass to the
        // next.
        platform::gdi::RecordingDC dc;
        for (skWire* wire : layout.wires)
            wire->Draw(view, dc, 0, 0, nullptr, -1);
        // Using the call count keeps the compiler from discarding the drawing as unused work.
        benchmark::DoNotOptimize(dc.Calls().size());
    }
    state.SetComplexityN(state.range(0));
}

void MoveAllDesks(benchmark::State& state)
{
    WiredLayout layout(int(state.range(0)));
    layout.SelectDesks();
    // If the wires did not follow, the loop would time moving desks alone and the figures would
    // say nothing about routing.
    if (!layout.Moves()) {
        state.SkipWithError("the desks did not move their wires");
        return;
    }
    for (auto _ : state) {
        layout.list().NextStep();
        layout.list().MoveSelected(0, 300, 150);
        // The undo is not timed; it brings the desks back so that each pass moves them from the
        // same place.
        state.PauseTiming();
        layout.list().Undo();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void UndoMove(benchmark::State& state)
{
    WiredLayout layout(int(state.range(0)));
    layout.SelectDesks();
    for (auto _ : state) {
        // The reverse of MoveAllDesks: the move is the untimed preparation and only the undo is
        // measured.
        state.PauseTiming();
        layout.list().NextStep();
        layout.list().MoveSelected(0, 300, 150);
        state.ResumeTiming();
        layout.list().Undo();
    }
    state.SetComplexityN(state.range(0));
}

void SaveAndOpenWired(benchmark::State& state)
{
    WiredLayout layout(int(state.range(0)));
    const QString path = QDir(layout.folder.path()).filePath(QStringLiteral("wired.q3d"));
    for (auto _ : state) {
        // The same document is saved and then opened, so from the second pass on it writes what it
        // has just read.
        if (!layout.document->DoSave(path, true) || !layout.document->OnOpenDocument(path))
            state.SkipWithError("save or open failed");
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(DrawWires)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(MoveAllDesks)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(UndoMove)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(SaveAndOpenWired)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
