/*
 * Writes a table into an archive as drawing objects: a header, one group, then the members that
 * carry the group's number. Two passes walk the same grid with running left and top edges, the
 * first for the texts and the second for the border lines. Both keep table units until a point is
 * made, where kPlanScale is applied and y is negated. The document supplies only the current
 * layer.
 */
#include "reports/table/TablePlanCopy.h"

#include "core/ModelServices.h"
#include "core/skGroup.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/SelectionTransfer.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "platform/classlib/MemArchive.h"
#include "reports/table/TableFont.h"
#include "reports/table/skTable.h"

#include <memory>
#include <vector>

namespace {

constexpr double kPlanScale = 100 * 0.1; // plan millimetres per 0.1 mm of the table
constexpr std::int32_t kTableCopy = 3;

// 16 left, 17 centre, 18 right: the horizontal placement in the low bits, the middle row above.
std::uint8_t AlignmentCode(int cellFlags)
{
    if (cellFlags & kCellAlignLeft)
        return 16;
    if (cellFlags & kCellAlignRight)
        return 18;
    // Cells with neither the left nor the right flag land here, so a cell whose alignment was
    // never set is centred.
    return 17;
}

} // namespace

QByteArray MakeTablePlanBytes(const skTable& table, CCorbelDoc& document)
{
    // Declared before the group and the objects, so it is destroyed after them; the group is given
    // its address.
    skPrimitiveList scratch;
    const std::int32_t layer = document.GetCurrentLayer();
    const QString face = TableFontFace();
    double width = 0, height = 0;
    table.GetPlanSize(width, height);
    // The archive tells objects apart by address: every object lives until it is written.
    std::vector<std::unique_ptr<skPrimitive>> objects;
    auto group = std::make_unique<skGroup>(&scratch, layer, QString());
    group->SetBornAtLast(scratch);
    const std::int32_t number = group->m_group;
    return StoreToBytes([&](CArchive& ar) {
        ar << std::int32_t(1) << SelectionTransfer::InstanceNumber() << std::int32_t(0) << kTableCopy << width << height
           << std::int32_t(0) << std::int32_t(0) << std::int32_t(1);
        ar.WriteObject(group.get());
        auto write = [&](std::unique_ptr<skPrimitive> object) {
            object->SetBornAtLast(scratch);
            ar.WriteObject(object.get());
            // Moving the pointer leaves the object at its address, so the vector keeps that
            // address taken until the archive is finished.
            objects.push_back(std::move(object));
        };
        const int margin = table.GetCellMarginValue();
        double top = 0;
        for (int r = 0; r < table.Rows(); ++r) {
            const double bottom = top + table.RowHeightAt(r);
            double left = 0;
            for (int c = 0; c < table.Columns(); ++c) {
                // Skipped before `left` moves on, so the next exported column closes the gap.
                if (table.ColumnFlagsAt(c) & kColumnNotExported)
                    continue;
                const double right = left + table.ColumnWidthAt(c);
                const QString text = table.Text(c, r);
                if (!text.isEmpty()) {
                    const std::uint8_t code = AlignmentCode(table.CellFlagsAt(c, r));
                    // For a cell from 100 to 300 with margin 10, x is 110 for left, 290 for right
                    // and 200 for centre.
                    const double x = code == 16 ? left + margin : code == 18 ? right - margin : (left + right) / 2;
                    const double y = (top + bottom) / 2;
                    // The font height is scaled like the positions, from 0.1 mm to plan
                    // millimetres: 30 becomes 300.
                    write(std::make_unique<skString>(layer, number, skPoint(x * kPlanScale, -y * kPlanScale), 0, code, 0,
                                                     text, face, table.GetFontHeightValue() * 10.0, 0.0));
                }
                left = right;
            }
            top = bottom;
        }
        top = 0;
        for (int r = 0; r < table.Rows(); ++r) {
            const double bottom = top + table.RowHeightAt(r);
            double left = 0;
            for (int c = 0; c < table.Columns(); ++c) {
                // A column left out of the export gets no width here, which keeps the lines of
                // later columns in step with the texts of the first pass.
                const double right = (table.ColumnFlagsAt(c) & kColumnNotExported) ? left : left + table.ColumnWidthAt(c);
                const int flags = table.CellFlagsAt(c, r);
                auto line = [&](double x1, double y1, double x2, double y2) {
                    write(std::make_unique<skPolyline>(
                        layer, 0, 0, 0,
                        std::vector<skPoint>{skPoint(x1 * kPlanScale, -y1 * kPlanScale), skPoint(x2 * kPlanScale, -y2 * kPlanScale)},
                        number));
                };
                // Each flag gives its own line, so an edge flagged by both neighbouring cells is
                // written twice.
                if (flags & kCellBorderTop)
                    line(left, top, right, top);
                if (flags & kCellBorderBottom)
                    line(left, bottom, right, bottom);
                if (flags & kCellBorderLeft)
                    line(left, top, left, bottom);
                if (flags & kCellBorderRight)
                    line(right, top, right, bottom);
                left = right;
            }
            top = bottom;
        }
        // A null object closes the run of objects, since no count of them is written ahead.
        ar.WriteObject(nullptr);
    });
}
