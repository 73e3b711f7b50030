// A document-sized list of 100,000 objects: adding with IDs, search by ID,
// picking, drawing into the recording context, and the compound-storage image.
#include "BenchModel.h"

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/skLayer.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveIDCreator.h"
#include "core/skPrimitiveList.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/RecordingDC.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

// Times the list's operations on plain boxes that can be drawn, bounded and stored. fill lays the
// boxes out on a grid, and image turns a list into the bytes that the load benchmark reads back.
// The benchmarks set up the model fixture before any list, since adding takes IDs from the model,
// and all but the adding one fill their list outside the timed loop.
class BenchBox : public skPrimitive
{
    TESSARO_DECLARE_SERIAL(BenchBox)
public:
    BenchBox() = default;
    BenchBox(std::int32_t layer, const skRect& r) : skPrimitive(layer, 0) { SetBounds(r); }
    void Draw(const ViewTransform&, DC& dc, int, int, const skMatrix2D*, std::int32_t) override
    {
        dc.Rectangle(int(m_bounds.x1), int(m_bounds.y1), int(m_bounds.x2), int(m_bounds.y2));
    }
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override
    {
        if (!skData::EnterStorage(storage, u"Polyline", save))
            return true;
        // The base class's fields go inside the storage just entered, which must be left again so
        // that the next object's entry is opened beside this one and not within it.
        skPrimitive::LoadSaveOle(storage, save, index);
        skData::CommitAndLeave(storage);
        return true;
    }
    void CalcBounds(skRect& out, const skMatrix2D*) override { out = m_bounds; }
};
// The class word registered next is the name that LoadSaveOle enters, which ties a stored entry to
// this class on loading.
TESSARO_IMPLEMENT_SERIAL(BenchBox, skPrimitive, VERSIONABLE_SCHEMA | 25)
TESSARO_REGISTER_CLASS_WORD("Polyline", BenchBox)

using Fixture = benchmodel::BenchModel;

void fill(skPrimitiveList& list, int count)
{
    for (int i = 0; i < count; ++i) {
        // Rows of 1000 at a pitch of 10: i = 2345 gives column 345 and row 2, so (3450, 20). Boxes
        // are 8 wide and do not overlap.
        const double x = (i % 1000) * 10.0, y = (i / 1000) * 10.0;
        list.AddTail(new BenchBox(i % 13, skRect(x, y, x + 8, y + 8)));
    }
}

QByteArray image(skPrimitiveList& list)
{
    auto block = platform::storage::MemoryBlock::allocate(0);
    CCompoundStorage cs;
    cs.CreateOnHGlobal(block);
    list.LoadSaveOle(cs, true, -1);
    // The size is asked for while the storage is open, then used to cut the block down to the
    // bytes in use.
    const std::uint32_t size = cs.GetSize();
    cs.Close();
    return block->bytes().left(size);
}

void BM_AddWithIds(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state) {
        // Inside the loop, so each pass starts empty and the list's destruction is timed too.
        skPrimitiveList list;
        fill(list, int(state.range(0)));
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.SetComplexityN(state.range(0));
}

void BM_FindById(benchmark::State& state)
{
    Fixture fixture;
    skPrimitiveList list;
    fill(list, int(state.range(0)));
    std::uint32_t id = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.FindByID(id, 0));
        // Scatters the searches while staying within 2 to n + 1: with 10000 objects, 2 is followed
        // by 2 + 15838 % 10000 = 5840.
        id = 2 + (id * 7919u) % std::uint32_t(state.range(0));
    }
}

void BM_PickAt(benchmark::State& state)
{
    Fixture fixture;
    skPrimitiveList list;
    fill(list, int(state.range(0)));
    // The point picked below lies in box 50500 (column 500, row 50), which only the larger list
    // contains.
    skPrimitive* hit = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(list.PickAt({5004, 504}, hit, 1.0));
    state.SetComplexityN(state.range(0));
}

void BM_Draw(benchmark::State& state)
{
    Fixture fixture;
    skPrimitiveList list;
    fill(list, int(state.range(0)));
    for (auto _ : state) {
        // A fresh context per pass keeps the recorded calls from piling up.
        platform::gdi::RecordingDC dc;
        list.Draw(ViewTransform{}, dc, skRect(0, 0, 1e6, 1e6), 4, false, nullptr, 0, 0);
        benchmark::DoNotOptimize(dc.Calls().size());
    }
    state.SetComplexityN(state.range(0));
}

void BM_SaveImage(benchmark::State& state)
{
    Fixture fixture;
    skPrimitiveList list;
    fill(list, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(image(list).size());
    state.SetComplexityN(state.range(0));
}

void BM_LoadImage(benchmark::State& state)
{
    Fixture fixture;
    skPrimitiveList list;
    fill(list, int(state.range(0)));
    // Built once beforehand, so the loop times opening and reading alone.
    const QByteArray bytes = image(list);
    for (auto _ : state) {
        CCompoundStorage cs;
        cs.OpenOnHGlobal(platform::storage::MemoryBlock::fromBytes(bytes));
        skPrimitiveList loaded;
        loaded.LoadSaveOle(cs, false, -1);
        benchmark::DoNotOptimize(loaded.GetCount());
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_AddWithIds)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FindById)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PickAt)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Draw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SaveImage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LoadImage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
