// Doubles for the placed-door tests: a document with a primitive list, walls and door masters; an
// application with a door catalogue; a plain door master whose symbol spans the width (bound
// points at x ratios -0.5 and 0.5, y offsets -50 and 50) with a box, a swing arc and an opening
// line; message boxes recorded. Include it in one source file per test binary.
#pragma once

#include "DoorFixture.h"
#include "elements/wall/WallFixture.h"

#include "elements/door/DoorOldFormat.h"
#include "elements/door/IDoorDocument.h"
#include "elements/door/skDoor.h"
#include "elements/door/skDoorMasterArray.h"
#include "elements/symbol/SymbolFixture.h"
#include "platform/ui/MessageBox.h"

#include <QStringList>

namespace doortest {

class PlacedDoorDocument : public walltest::WallDocument, public IDoorDocument
{
public:
    skDoorMasterArray& GetDoorMasters() override { return masters; }
    skDoorMasterArray masters;
};

class PlacedDoorApplication : public FolderApplication, public IDoorApplication
{
public:
    const skDoorMasterArray& GetFittingCatalogue() const override { return catalogue; }
    bool AskPlacementHeight(double preset, double& value) override
    {
        asked.push_back(preset);
        value = answer;
        return answerOk;
    }
    skDoorMasterArray catalogue;
    std::vector<double> asked;
    double answer = 0;
    bool answerOk = true;
};

// A door master of width 800, depth 100 and height 2000 with the plain symbol.
inline skDoorMaster* PlainMaster(double symbolAngle = 0, std::int32_t symbolType = 1)
{
    auto* master = new skDoorMaster(QStringLiteral("片開き"));
    master->Width = 800;
    master->Depth = 100;
    master->Height = 2000;
    master->SymbolAngle = symbolAngle;
    master->M3dFolder = QStringLiteral("fit");
    master->M3dFile = {QStringLiteral("DoorL.M3D"), QStringLiteral("DoorR.M3D")};
    auto symbol = std::make_unique<skSymbol>();
    symbol->m_name = QStringLiteral("片開き");
    symbol->m_type = symbolType;
    symbol->m_bound = {symboltest::At(-0.5, 0, 0, 50), symboltest::At(-0.5, 0, 0, -50),
                       symboltest::At(0.5, 0, 0, -50), symboltest::At(0.5, 0, 0, 50)};
    symbol->m_rects.push_back(symboltest::Rect(-0.5, -50, 0.5, 50));
    symbol->m_lines.push_back(symboltest::Opening(-0.5, 0.5));
    symbol->AddArc(0, 1, 0, symboltest::At(-0.5, 0, 0, 0), 1.0, 0, 90);
    master->PlanSymbol = std::move(symbol);
    return master;
}

// The wall tests' wall maker: manual 0..2400, thicknesses left and right.
struct Walls : walltest::WallTest
{
    using WallTest::wall;
};

class PlacedDoorTest : public ::testing::Test
{
protected:
    PlacedDoorTest()
    {
        application.document = &document;
        application.programFolder = dir.path();
        application.dataFolder = dir.path();
        ModelServices::SetApplication(&application);
        master = PlainMaster();
        document.masters.Add(master);
        previousHandler = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& r) {
            messages << r.text;
            return int(platform::ui::IDOK);
        });
        DoorOldFormat::ResetReplacementNotice();
    }
    ~PlacedDoorTest() override
    {
        platform::ui::setMessageBoxHandler(previousHandler);
        DoorOldFormat::ResetReplacementNotice();
    }

    // A door of the plain master (index 0) with its bounds.
    std::unique_ptr<skDoor> door(skPoint position, double angle = 0, double width = 800, std::int32_t reverse = 0)
    {
        skDoor::Size size;
        size.angle = angle;
        size.width = width;
        size.depth = 100;
        size.height = 2000;
        auto d = std::make_unique<skDoor>(master, reverse, 4, 0, position, size);
        d->m_masterIndex = 0;
        skRect r;
        d->CalcBounds(r, nullptr);
        d->SetBounds(r);
        return d;
    }
    template <class T>
    T* add(std::unique_ptr<T> object)
    {
        T* raw = object.release();
        document.list.AddTail(raw);
        return raw;
    }

    modeltest::ModelFixture model;
    PlacedDoorDocument document;
    PlacedDoorApplication application;
    QTemporaryDir dir;
    skDoorMaster* master = nullptr;
    QStringList messages;
    platform::ui::MessageBoxHandler previousHandler;
};

} // namespace doortest
