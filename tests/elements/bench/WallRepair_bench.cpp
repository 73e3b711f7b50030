// The repair of a loaded plan: a grid of rooms whose walls meet at right
// angles (3 m apart), with a door in every fourth wall — wall joints and
// overlap marks, door flags, openings, pieces and the merged edge lines.
// Sizes: 500 walls with 125 doors, 2,000 with 500 and 8,000 with 2,000; the
// time grows with the plan, not with the square of it.
#include "core/BenchModel.h"
#include "core/RepairInterfaces.h"
#include "core/skPrimitiveList.h"
#include "elements/wall/IWallDoor.h"
#include "elements/wall/skWall.h"
#include "support/WallGrid.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr double kRoom = 3000.0;

// A door in a wall: what walls and the repair read of it.
class BenchDoor : public skPrimitive, public IWallDoor, public IRepairDoor
{
public:
    explicit BenchDoor(const skPoint& at, double angle) : position(at), angle(angle) {}
    std::uint32_t GetKindMask() const override { return ModelKind::MaskDoor; }
    skPoint GetDoorPosition() const override { return position; }
    double GetDoorBottom() const override { return 0; }
    double GetDoorHeight() const override { return 2000; }
    double GetDoorWidth() const override { return 800; }
    double GetDoorAngle() const override { return angle; }
    void SetWallThickness(double, double) override {}
    void SetDoorPlacement(const skPoint& p, double a) override
    {
        position = p;
        angle = a;
    }
    void SetInWallFlag(std::int32_t) override {}
    std::vector<skPoint> GetMaskOutline() override
    {
        const double c = std::cos(angle * M_PI / 180), s = std::sin(angle * M_PI / 180);
        std::vector<skPoint> mask;
        for (auto [u, v] : {std::pair{-400.0, -50.0}, {400.0, -50.0}, {400.0, 50.0}, {-400.0, 50.0}})
            mask.emplace_back(position.x + u * c - v * s, position.y + u * s + v * c);
        return mask;
    }
    skPoint position;
    double angle;
};

// Walls on the lines of a square grid of rooms, horizontal then vertical in
// turn, until there are `walls`; a door in the middle of every fourth.
void fill(skPrimitiveList& list, int walls, int doors)
{
    skWall::Attrs attrs;
    attrs.heightMethod = skWall::HeightManual;
    attrs.top = 2400;
    attrs.edgeColor = 0x202020;
    attrs.lineColor = 0x808080;
    wallgrid::ForEachWall(walls, kRoom, [&](const skPoint& a, const skPoint& b, bool vertical, int made) {
        auto* wall = new skWall(attrs);
        wall->m_points = {a, b};
        skRect r;
        wall->CalcBounds(r, nullptr);
        wall->SetBounds(r);
        list.AddTail(wall);
        if (made % 4 == 0 && made / 4 < doors)
            list.AddTail(new BenchDoor(skPoint((a.x + b.x) / 2, (a.y + b.y) / 2), vertical ? 90 : 0));
    });
}

void BM_RepairAfterLoading(benchmark::State& state)
{
    benchmodel::BenchModel model;
    skPrimitiveList list;
    fill(list, int(state.range(0)), int(state.range(1)));
    int edges = 0;
    for (auto _ : state) {
        list.UpdateAllDoorWallFlags();
        list.UpdateWallJoints(nullptr);
        edges = list.RecalcWallConnections(nullptr, 0);
        benchmark::DoNotOptimize(edges);
    }
    state.counters["edge lines"] = edges;
    list.DeleteAll();
}
BENCHMARK(BM_RepairAfterLoading)
    ->Args({500, 125})
    ->Args({2000, 500})
    ->Args({8000, 2000})
    ->Unit(benchmark::kMillisecond);

} // namespace
