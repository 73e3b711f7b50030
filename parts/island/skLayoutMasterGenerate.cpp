// Turning an island pattern into parts: one part of the pattern, the parts of a placed pattern of
// columns x rows cells, and the 3 x 3 example of the registration dialog.
#include "parts/island/skLayoutMaster.h"

#include "parts/island/PlaceCode.h"
#include "parts/master/skPartMaster.h"
#include "parts/master/skPartMasterArray.h"
#include "parts/part/skPart.h"
#include "platform/numeric/CheckedConvert.h"

#include <cmath>
#include <limits>


namespace {

// New parts of a pattern lie on the furniture layer until their caller places them.
constexpr std::int32_t kFurnitureLayer = 5;

// How often a part of each place code repeats across the columns and down the rows, and where
// copy (j, k) lies, for columns x rows cells.
struct Repeat
{
    int columns, rows;
    double dx0, dy0; // the first copy's offset
    bool stepX, stepY;
};

Repeat RepeatOf(std::int32_t place, int columns, int rows, double spanX, double spanY)
{
    const double lastX = (columns - 1) * spanX, lastY = -(rows - 1) * spanY;
    switch (place) {
    case skLayoutMaster::TopLeft:
        return {1, 1, 0, 0, false, false};
    case skLayoutMaster::TopRow:
        return {columns, 1, 0, 0, true, false};
    case skLayoutMaster::TopRight:
        return {1, 1, lastX, 0, false, false};
    case skLayoutMaster::LeftColumn:
        return {1, rows, 0, 0, false, true};
    case skLayoutMaster::RightColumn:
        return {1, rows, lastX, 0, false, true};
    case skLayoutMaster::BottomLeft:
        return {1, 1, 0, lastY, false, false};
    case skLayoutMaster::BottomRow:
        return {columns, 1, 0, lastY, true, false};
    case skLayoutMaster::BottomRight:
        return {1, 1, lastX, lastY, false, false};
    default:
        // Every cell; codes outside 0..8 are taken as the inner parts.
        return {columns, rows, 0, 0, true, true};
    }
}

// Calls copy(dx, dy) for each copy, column by column and down each column.
template <class Copy>
void ForEachCopy(const Repeat& repeat, double spanX, double spanY, const Copy& copy)
{
    for (int j = 0; j < repeat.columns; ++j)
        for (int k = 0; k < repeat.rows; ++k)
            copy(repeat.dx0 + (repeat.stepX ? j * spanX : 0.0), repeat.dy0 - (repeat.stepY ? k * spanY : 0.0));
}

// Cells along one direction: rounded to five decimals (0.51 rounds up a hair early, so a size a
// rounding error short of a whole count still makes it), then truncated; 0 becomes 1. A span of
// no size, or a count beyond any plan, is taken as one cell.
int CellCount(double size, double extensions, double span)
{
    double v = (size - extensions) / span;
    if (std::isfinite(v) && v != 0)
        v = std::copysign(std::floor(std::fabs(v) * 100000 + 0.51) / 100000, v);
    const int count = platform::numeric::TruncatedOr(v, 1);
    return count == 0 ? 1 : count;
}

} // namespace

void skLayoutMaster::GetCellCounts(double w, double d, int& columns, int& rows) const
{
    columns = CellCount(w, m_extLeft + m_extRight, m_spanX);
    rows = CellCount(d, m_extTop + m_extBottom, m_spanY);
}

void skLayoutMaster::GetOutlineRect(int columns, int rows, double x, double y, double& left, double& bottom,
                                    double& right, double& top) const
{
    left = x - m_spanX * 0.5 - m_extLeft;
    right = x - m_spanX * 0.5 + m_spanX * columns + m_extRight;
    top = y + m_spanY * 0.5 + m_extTop;
    bottom = y + m_spanY * 0.5 - m_spanY * rows - m_extBottom;
}

void skLayoutMaster::AddPartsToList(skPrimitiveList* list) const
{
    if (!list)
        return;
    for (qsizetype i = 0; i < GetPartCount(); ++i)
        if (skPart* part = BuildPart(i)) {
            part->SetBornAtLast(*list);
            list->AddTail(part);
        }
}

skPart* skLayoutMaster::BuildPart(qsizetype i) const
{
    if (i < 0 || i >= GetPartCount())
        return nullptr;
    const size_t n = size_t(i);
    skPartMaster* master = m_partMasters[n].get();
    auto* part = new skPart(master, 0, kFurnitureLayer, nullptr, 0.0, 0.0);
    part->m_position = m_partPositions[n];
    part->m_angle = m_partAngles[n];
    part->m_bottomHeight = m_partHeights[n];
    part->m_widthScale = m_partScaleX[n];
    part->m_depthScale = m_partScaleY[n];
    part->m_heightScale = m_partScaleZ[n];
    part->m_reverse = m_partReversed[n];
    part->m_pMaster = master;
    part->UpdateTransform();
    StoreBounds(*part);
    return part;
}

void skLayoutMaster::GenerateParts(skPrimitiveList& list, int columns, int rows, std::int32_t layer, std::int32_t group,
                                   skPartMasterArray* documentMasters, const skPoint& anchor, double angle) const
{
    for (qsizetype i = 0; i < GetPartCount(); ++i) {
        std::unique_ptr<skPart> templatePart(BuildPart(i));
        if (!templatePart)
            continue;
        const std::int32_t place = m_partPlaces[size_t(i)];
        templatePart->MoveByVector(anchor);
        SetPlaceCode(*templatePart, place);
        templatePart->m_group = group;
        templatePart->m_layer = layer;
        const Repeat repeat = RepeatOf(place, columns, rows, m_spanX, m_spanY);
        ForEachCopy(repeat, m_spanX, m_spanY, [&](double dx, double dy) {
                auto* copy = static_cast<skPart*>(templatePart->Clone());
                copy->MoveBy(dx, dy);
                copy->RotateAt(angle, anchor);
                StoreBounds(*copy);
                copy->SetBornAtLast(list);
                list.AddTail(copy);
                if (documentMasters && copy->m_pMaster) {
                    skPartMaster* clone = copy->m_pMaster->Clone();
                    int index = documentMasters->Find(*clone);
                    if (index < 0)
                        index = int(documentMasters->Add(clone));
                    else
                        delete clone;
                    copy->m_pMaster = documentMasters->GetAt(index);
                    copy->m_masterIndex = index;
                }
            });
    }
}

void AddRepeatPreviewCopy(double dx, double dy, skPart& part, skPrimitiveList& output)
{
    skPrimitive* copy = part.CopyMovedBy(dx, dy);
    if (!copy)
        return;
    StoreBounds(*copy);
    copy->SetBornAtLast(output);
    copy->m_layer = 0;
    output.AddTail(copy);
}

void BuildRepeatPreview(skPrimitiveList& output, const skPrimitiveList& preview, double spanX, double spanY)
{
    // The rule of a placed pattern of 3 x 3 cells without rotation.
    output.NextStep();
    for (skPrimitive* object : preview.GetAliveMembers()) {
        auto* part = dynamic_cast<skPart*>(object);
        if (!part)
            continue;
        ForEachCopy(RepeatOf(GetPlaceCode(*part), 3, 3, spanX, spanY), spanX, spanY,
                    [&](double dx, double dy) { AddRepeatPreviewCopy(dx, dy, *part, output); });
    }
}
