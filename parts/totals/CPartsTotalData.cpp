#include "parts/totals/CPartsTotalData.h"

#include "parts/part/skPart.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/NumberParse.h"

#include <algorithm>
#include <cmath>

TESSARO_IMPLEMENT_SERIAL(CPartsTotalData, skPrimitive, VERSIONABLE_SCHEMA | 25)

namespace {

constexpr double kSizeTolerance = 1e-6;

skPrimitive* findLive(const skPrimitiveList& list, std::uint64_t id)
{
    return list.FindByID(std::uint32_t(id), std::uint32_t(id >> 32));
}

} // namespace

std::unique_ptr<PartsTotalRow> PartsTotalRow::For(const skPart& part)
{
    auto row = std::make_unique<PartsTotalRow>();
    row->maker = *part.GetMakerText();
    row->name = *part.GetDisplayName();
    row->productNumber = *part.GetProductNumberText();
    row->spec = part.GetSpecText();
    row->price = *part.GetPriceText();
    row->width = part.GetWidth();
    row->depth = part.GetDepth();
    row->height = part.GetHeight();
    row->oldNumber = part.m_tableNumber.isEmpty() ? -1 : platform::text::toInt(part.m_tableNumber);
    return row;
}

bool PartsTotalRow::SameKey(const PartsTotalRow& other) const
{
    return maker == other.maker && name == other.name && productNumber == other.productNumber &&
           spec == other.spec && std::fabs(width - other.width) < kSizeTolerance &&
           std::fabs(depth - other.depth) < kSizeTolerance && std::fabs(height - other.height) < kSizeTolerance;
}

bool CPartsTotalData::IsSelected() const { return false; }
bool CPartsTotalData::IsPrimary() const { return false; }
bool CPartsTotalData::IsMarked() const { return false; }
bool CPartsTotalData::IsEditable() const { return false; }
bool CPartsTotalData::IsVisible() const { return false; }
std::int32_t CPartsTotalData::IsShown() const { return 0; }
std::uint32_t CPartsTotalData::GetKindId() const { return ModelKind::IdPartsTotalData; }

bool CPartsTotalData::AddPart(std::unique_ptr<PartsTotalRow> row, skPart& part)
{
    const PartsTotalRow::Entry entry{&part, part.m_id.GetValue()};
    for (const auto& existing : m_rows) {
        if (existing->SameKey(*row)) {
            ++existing->count;
            existing->entries.push_back(entry);
            return false;
        }
    }
    row->entries.push_back(entry);
    m_rows.push_back(std::move(row));
    return true;
}

void CPartsTotalData::Sort()
{
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const auto& a, const auto& b) {
        return std::uint32_t(a->oldNumber) < std::uint32_t(b->oldNumber);
    });
    for (const auto& row : m_rows)
        std::stable_sort(row->entries.begin(), row->entries.end(),
                         [](const auto& a, const auto& b) { return a.id < b.id; });
}

bool CPartsTotalData::Equals(const CPartsTotalData& other) const
{
    if (m_rows.size() != other.m_rows.size())
        return false;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const PartsTotalRow& mine = *m_rows[i];
        const PartsTotalRow& theirs = *other.m_rows[i];
        if (mine.count != theirs.count || mine.oldNumber != theirs.oldNumber || !mine.SameKey(theirs) ||
            mine.entries.size() > theirs.entries.size())
            return false;
        for (std::size_t k = 0; k < mine.entries.size(); ++k)
            if (mine.entries[k].id != theirs.entries[k].id)
                return false;
    }
    return true;
}

void CPartsTotalData::AssignTableNumbers(skPrimitiveList& list)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        SetRowTableNumber(list, *m_rows[i], std::int32_t(i + 1));
}

void CPartsTotalData::SetRowTableNumber(skPrimitiveList& list, PartsTotalRow& row, std::int32_t number)
{
    const QString text = platform::text::format(u"%d", number);
    for (const PartsTotalRow::Entry& entry : row.entries) {
        // Each part is found by its own ID once it is no longer the live object.
        skPart* part = entry.part && list.IsLive(entry.part) ? entry.part
                                                             : dynamic_cast<skPart*>(findLive(list, entry.id));
        if (part)
            part->m_tableNumber = text;
    }
}

void CPartsTotalData::ResolveParts(skPrimitiveList& list)
{
    for (const auto& row : m_rows) {
        std::vector<PartsTotalRow::Entry> kept;
        for (const PartsTotalRow::Entry& entry : row->entries)
            if (auto* part = dynamic_cast<skPart*>(findLive(list, entry.id)))
                kept.push_back({part, entry.id});
        row->entries = std::move(kept);
    }
}

CPartsTotalData* CPartsTotalData::FindPartsTotal(const skPrimitiveList& list)
{
    return static_cast<CPartsTotalData*>(list.FindLast([&list](skPrimitive* object) {
        return dynamic_cast<CPartsTotalData*>(object) && list.IsLive(object);
    }));
}
