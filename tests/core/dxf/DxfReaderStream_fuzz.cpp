// The DXF file read a block at a time, on any bytes: every entity goes from the
// file to the taker as soon as it is read and is expanded there, as the import
// takes them. It ends, with the drawing or a message, within the expansion
// budget; a file that defines its layers and blocks before its entities makes
// the same shapes, with the same points, as the same bytes read whole.
#include "core/dxf/DxfEntities.h"
#include "core/dxf/DxfFlatten.h"

#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Small beside the import's, as in the reader's target: an input's time grows with it.
constexpr std::uint64_t kBudget = 2000;

struct Tally
{
    std::size_t shapes = 0;
    std::size_t points = 0;

    void Count(const DxfShape& shape)
    {
        ++shapes;
        points += shape.points.size();
    }
    bool operator==(const Tally&) const = default;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One scratch file for the whole run, written over for every input.
    static QTemporaryFile scratch;
    if (!scratch.isOpen() && !scratch.open())
        std::abort();
    scratch.resize(0);
    scratch.seek(0);
    scratch.write(reinterpret_cast<const char*>(data), qint64(size));
    scratch.flush();

    CDxfFile streamed;
    DxfFlattener walker(streamed, skMatrix2D(), kBudget);
    DxfExtents box;
    Tally fromStream;
    const std::function<void(DxfShape&)> sink = [&fromStream](DxfShape& shape) { fromStream.Count(shape); };
    const bool read = streamed.ReadDxfFile(scratch.fileName(), [&](std::unique_ptr<CDxfPrimitive> entity) {
        entity->AddExtents(box, skMatrix2D());
        return walker.Add(*entity, sink);
    });
    if (!read || !walker.GetError().isEmpty() || streamed.HasLateDefinitions())
        return 0;

    CDxfFile whole;
    if (!whole.ReadDxf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        std::abort(); // the same bytes read whole failed where the stream did not
    DxfFlattener flattener(whole, skMatrix2D(), kBudget);
    Tally fromWhole;
    if (flattener.Run([&fromWhole](DxfShape& shape) { fromWhole.Count(shape); }) && !(fromWhole == fromStream))
        std::abort();
    return 0;
}
