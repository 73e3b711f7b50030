// The CBS write and read and the XML export of a large layout: placed parts, walls and doors.
// The file size is reported as a counter.
#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/door/skDoor.h"
#include "elements/door/skDoorMaster.h"
#include "elements/polyline/skPolyline.h"
#include "elements/wall/skWall.h"
#include "exchange/cbs/CbsWriter.h"
#include "exchange/cbs/skCbsFile.h"
#include "exchange/xml/XmlExport.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

class BenchApplication : public IModelApplication
{
public:
    IModelDocument* GetDocument() const override { return document; }
    int GetHandleHalfSize() const override { return 3; }
    double GetRotationStepAngle() const override { return 15.0; }
    IModelDocument* document = nullptr;
};

struct Layout
{
    static constexpr int kMasters = 20;

    QTemporaryDir folder;
    BenchApplication application;
    std::unique_ptr<CCorbelDoc> document;

    Layout(int parts, int walls, int doors)
    {
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
        document = std::make_unique<CCorbelDoc>();
        application.document = document.get();
        ModelServices::SetApplication(&application);
        skPrimitiveList& list = *document->GetPrimitiveList();
        for (int m = 0; m < kMasters; ++m) {
            auto* master = new skPartMaster;
            master->FilePath = QStringLiteral("Parts\\desk%1.m3d").arg(m);
            document->AddPartMaster(master);
        }
        for (int i = 0; i < parts; ++i) {
            auto* part = new skPart(document->GetPartMasterAt(i % kMasters), 0, 3, nullptr, (i % 4) * 90.0, 0.0);
            part->SetMasterIndex(i % kMasters);
            part->m_position = skPoint((i % 100) * 1500.0, 10000.0 + (i / 100) * 1500.0);
            list.AddTail(part);
        }
        skWall::Attrs attrs;
        attrs.layer = 5;
        for (int i = 0; i < walls; ++i) {
            const double y = -i * 1000.0;
            list.AddTail(new skWall(skPolyline(5, 0, 0, 0, std::vector<skPoint>{{0, y}, {6000, y}}), attrs));
        }
        auto* doorMaster = new skDoorMaster(QStringLiteral("片開き"));
        doorMaster->SetModelPath(QStringLiteral("Door\\D100.M3D"), true);
        document->AddDoorMaster(doorMaster);
        skDoor::Size size;
        size.width = 800.0;
        size.height = 2000.0;
        for (int i = 0; i < doors; ++i) {
            auto* door = new skDoor(doorMaster, 0, 2, 0, skPoint(3000.0, -(i % std::max(walls, 1)) * 1000.0), size);
            door->SetMasterIndex(0);
            list.AddTail(door);
        }
    }
    ~Layout()
    {
        document.reset();
        ModelServices::Reset();
    }
};

QGuiApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication instance(argc, argv);
    return instance;
}

void WriteCbs(benchmark::State& state)
{
    app();
    Layout layout(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = EncodeCbsText(MakeCbsText(*layout.document).text, false).bytes.size();
    state.counters["bytes"] = double(bytes);
}

void ReadCbs(benchmark::State& state)
{
    app();
    Layout layout(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    const QByteArray bytes = EncodeCbsText(MakeCbsText(*layout.document).text, false).bytes;
    for (auto _ : state) {
        state.PauseTiming();
        layout.document->InitDocument();
        state.ResumeTiming();
        skCbsFile reader(layout.document.get());
        reader.ReadBytes(*layout.document->GetPrimitiveList(), bytes);
    }
    state.counters["bytes"] = double(bytes.size());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
}

void ExportXml(benchmark::State& state)
{
    app();
    Layout layout(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = XmlExport::Pack(XmlExport::MakeLayoutXml(*layout.document)).size();
    state.counters["bytes"] = double(bytes);
}

// Parts, walls, doors.
BENCHMARK(WriteCbs)->Args({2500, 500, 125})->Args({10000, 2000, 500})->Unit(benchmark::kMillisecond);
BENCHMARK(ReadCbs)->Args({2500, 500, 125})->Args({10000, 2000, 500})->Unit(benchmark::kMillisecond);
BENCHMARK(ExportXml)->Args({2500, 500, 125})->Args({10000, 2000, 500})->Unit(benchmark::kMillisecond);

} // namespace
