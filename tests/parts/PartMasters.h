// Masters to place in tests and benchmarks: a 1200 x 600 desk, 700 high,
// whose plan symbol is a hatched rectangle over its box and a text in its
// middle; and the model file of a box.
#pragma once

#include "elements/polygon/skPolygon.h"
#include "elements/string/skString.h"
#include "parts/master/skPartMaster.h"
#include "platform/m3d/M3dBuilder.h"

#include <memory>

namespace parttest {

inline std::unique_ptr<skPartMaster> MakeDesk()
{
    auto master = std::make_unique<skPartMaster>();
    master->Maker = QStringLiteral("Korvath");
    master->Name1 = QStringLiteral("机");
    master->Number1 = QStringLiteral("D-1200");
    master->Spec = QStringLiteral("W1200");
    master->Price = QStringLiteral("12,000");
    master->Width = 1200;
    master->Depth = 600;
    master->Height = 700;
    master->PlanBox = skRect(0, 0, 1200, 600);
    master->AllowedStorage = 10;
    master->PlacementKind = 1;
    auto* outline = new skPolygon({skPoint(0, 0), skPoint(1200, 0), skPoint(1200, 600), skPoint(0, 600)}, 1, 0, 1, 0);
    skRect bounds;
    outline->CalcBounds(bounds, nullptr);
    outline->SetBounds(bounds);
    master->AddSymbol(outline);
    master->AddSymbol(new skString(0, 0, skPoint(600, 300), 0, 0, 0, QStringLiteral("DESK"), QStringLiteral("IPAGothic"),
                                   100, 0));
    return master;
}

// The model file of one box from min to max, in millimetres.
inline QByteArray BoxModel(const platform::m3d::Vec3f& min, const platform::m3d::Vec3f& max)
{
    platform::m3d::M3dModel m;
    m.name = "box";
    platform::m3d::addBox(m, "body", platform::m3d::addNode(m, "box", -1, {}), min, max, -1);
    return platform::m3d::writeModelFile(m);
}

} // namespace parttest
