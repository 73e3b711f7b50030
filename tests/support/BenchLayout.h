// The benchmarks' layout: a document with placed parts of twenty masters (each with a plan
// symbol) on a grid 1.5 m apart from y = 10 m, walls and doors below it, installed as the open
// document while it lives; and the GUI application that measuring texts needs.
#pragma once

#include "support/BenchLayers.h"
#include "core/BenchModel.h"
#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/door/skDoor.h"
#include "elements/door/skDoorMaster.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/wall/skWall.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

namespace benchlayout {

using benchmodel::BenchApplication;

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
        // The plan is repaired once when all have joined, not once per object.
        CCorbelDoc::RefreshBatch batch(*document);
        for (int m = 0; m < kMasters; ++m) {
            auto* master = new skPartMaster;
            master->FilePath = QStringLiteral("Parts\\desk%1.m3d").arg(m);
            master->PlanBox = skRect(0, 0, 1200, 600);
            master->AddSymbol(new skPolygon({{0, 0}, {1200, 0}, {1200, 600}, {0, 600}}, 1, 0, 1, 0));
            document->AddPartMaster(master);
        }
        for (int i = 0; i < parts; ++i) {
            auto* part = new skPart(document->GetPartMasterAt(i % kMasters), 0, benchlayers::kParts, nullptr, (i % 4) * 90.0, 0.0);
            part->SetMasterIndex(i % kMasters);
            part->m_position = skPoint((i % 100) * 1500.0, 10000.0 + (i / 100) * 1500.0);
            list.AddTail(part);
        }
        skWall::Attrs attrs;
        attrs.layer = benchlayers::kWalls;
        for (int i = 0; i < walls; ++i) {
            const double y = -i * 1000.0;
            list.AddTail(new skWall(skPolyline(benchlayers::kWalls, 0, 0, 0, std::vector<skPoint>{{0, y}, {6000, y}}), attrs));
        }
        auto* doorMaster = new skDoorMaster(QStringLiteral("片開き"));
        doorMaster->SetModelPath(QStringLiteral("Door\\D100.M3D"), true);
        document->AddDoorMaster(doorMaster);
        skDoor::Size size;
        size.width = 800.0;
        size.height = 2000.0;
        for (int i = 0; i < doors; ++i) {
            auto* door = new skDoor(doorMaster, 0, benchlayers::kFittings, 0, skPoint(3000.0, -(i % std::max(walls, 1)) * 1000.0), size);
            door->SetMasterIndex(0);
            list.AddTail(door);
        }
        batch.Finish();
    }
    ~Layout()
    {
        document.reset();
        ModelServices::Reset();
    }
};

inline QGuiApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication instance(argc, argv);
    return instance;
}

} // namespace benchlayout
