// The zone's state: level names, default names, attribute records, drawing
// and the table totals.
#include "elements/zone/skZone.h"

#include "core/persist/ClassWords.h"
#include "elements/zone/skZoneAttr.h"
#include "platform/resource/ResourceLibrary.h"

#include <array>
#include <cmath>

// While storing, Serialize takes its schema from this declaration. It must stay at 22 or above, or
// the archive would no longer carry the capacity.
TESSARO_IMPLEMENT_SERIAL(skZone, skPolygon, VERSIONABLE_SCHEMA | 25)
TESSARO_IMPLEMENT_DYNAMIC(skZoneAttr, skPrimitiveAttr)
TESSARO_REGISTER_CLASS_WORD("Zone", skZone)

namespace {

// The level names are consecutive string resources starting here, so level 2 loads string 1022.
constexpr unsigned IDS_ZONE_LEVEL_NAME = 1020;
constexpr double kPointTolerance = 0.1;
// The next number for each level, shared by all zones in the process. Nothing here lowers a
// counter, so deleting a zone does not free its number.
std::array<std::int32_t, 3> nameCounters{1, 1, 1};

bool hasCounter(std::int32_t level) { return level >= 0 && level < std::int32_t(nameCounters.size()); }

} // namespace

QString GetZoneLevelName(std::int32_t level)
{
    return hasCounter(level) ? platform::resource::loadString(IDS_ZONE_LEVEL_NAME + unsigned(level)) : QString();
}

// Each call uses up a number, even if the name is then dropped. The first two calls for level 1
// give that level's name followed by 1 and then 2; a level outside 0 to 2 gives an empty string
// and advances nothing.
QString skZone::MakeDefaultName(std::int32_t level)
{
    if (!hasCounter(level))
        return {};
    return GetZoneLevelName(level) + QString::number(nameCounters[std::size_t(level)]++);
}

std::int32_t skZone::NextNameNumber(std::int32_t level)
{
    return hasCounter(level) ? nameCounters[std::size_t(level)] : 0;
}

skZone::skZone() = default;

// Since MakeDefaultName runs only for an empty name, a zone that brings its own name does not
// advance the counter.
skZone::skZone(const skPolygon& outline, std::int32_t level, const QString& name)
    : skPolygon(outline), m_level(level), m_name(name.isEmpty() ? MakeDefaultName(level) : name)
{
}

skZone::skZone(const QString& name) : skPolygon(0, 0, 0, 0, 0, 0, 0, 0), m_name(name.isEmpty() ? MakeDefaultName(LevelZone) : name)
{
}

skZone::skZone(const skZone& other)
    : skPolygon(other), m_level(other.m_level), m_name(other.m_name), m_capacity(other.m_capacity)
{
}

skPrimitive* skZone::Clone() const { return new skZone(*this); }

// Both branches return newly made objects and not this zone itself. The old format gets a polygon
// built from the zone's base part, which drops level, name and capacity.
std::vector<skPrimitive*> skZone::ConvertForOldFormat(int selector)
{
    if (selector == SaveFormatVersion18)
        return {new skPolygon(*this)};
    return {Clone()};
}

std::uint32_t skZone::GetKindMask() const { return ModelKind::MaskZone; }

std::uint32_t skZone::GetKindId() const { return ModelKind::IdZone; }

bool skZone::IsPlainPolyline() const { return false; }

QString skZone::GetTypeName() const { return QStringLiteral("zone"); }

void skZone::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                  std::int32_t color)
{
    if (style == 1 || style == 2 || m_hatchStyle != 0)
        skPolygon::Draw(view, dc, dimmed, style, matrix, color);
}

void skZone::DrawChildren(const ViewTransform& view, DC& dc, int dimmed, int, const skMatrix2D* matrix,
                          std::int32_t color)
{
    // Calling the polygon's Draw directly with style 1 passes by the fill test in skZone::Draw, so
    // the outline appears for an unfilled zone too.
    skPolygon::Draw(view, dc, dimmed, 1, matrix, color);
}

// --- attribute records ---

bool skZone::AcceptsAttr(const skPrimitiveAttr* attr) const { return dynamic_cast<const skZoneAttr*>(attr); }

// A record of another type changes nothing and gives false. Otherwise only flagged values are
// taken, which lets one record go to many zones without levelling out their other differences.
bool skZone::ApplyAttr(const skPrimitiveAttr* attr)
{
    const auto* a = dynamic_cast<const skZoneAttr*>(attr);
    if (!a)
        return false;
    ApplyPenHatchChange(a->m_lineStyle.value, a->m_lineWidth.value, a->m_lineStyle.flag, a->m_lineWidth.flag,
                        a->m_lineColor.flag, a->m_lineColor.value, a->m_hatchStyle.flag, a->m_hatchStyle.value,
                        a->m_hatchWidth.flag, a->m_hatchWidth.value, a->m_hatchColor.flag, a->m_hatchColor.value);
    if (a->m_level.flag)
        m_level = a->m_level.value;
    if (a->m_name.flag)
        m_name = a->m_name.value;
    if (a->m_capacity.flag)
        m_capacity = a->m_capacity.value;
    return true;
}

// Only the values are filled in and the flags stay 0, so applying the record unedited leaves
// level, name and capacity alone. The caller owns the record.
skPrimitiveAttr* skZone::CreateAttr() const
{
    auto* attr = new skZoneAttr;
    GetPenAndHatch(attr->m_lineStyle.value, attr->m_lineWidth.value, attr->m_lineColor.value,
                   attr->m_hatchStyle.value, attr->m_hatchWidth.value, attr->m_hatchColor.value);
    attr->m_level.value = m_level;
    attr->m_name.value = m_name;
    attr->m_capacity.value = m_capacity;
    return attr;
}

// --- table totals ---

void skZone::FillZoneNameColumn(const skZone& zone, skZoneTableRow& row)
{
    // Only the column of the zone's own level is written; the other two keep what the row already
    // held. The test also keeps a stored level outside 0 to 2 from indexing past the array.
    if (zone.m_level >= 0 && zone.m_level < 3)
        row.names[zone.m_level] = zone.m_name;
}

int skZone::ComputeTableTotals(skZoneTableRow& row, skZone& zone, const skPrimitiveList* list)
{
    if (!list)
        return 0;
    FillZoneNameColumn(zone, row);
    row.zone = &zone;
    // A zone drawn clockwise has a negative signed area; its listed area is the same.
    row.area = std::fabs(zone.GetArea()) * 1e-6;
    // The sums start again from zero, so a row that is used twice does not add up both runs.
    row.solidArea = row.movableArea = row.workArea = 0.0;
    row.storageCapacity = row.currentStorage = row.power = 0.0;
    int count = 0;
    // Objects whose centre lies outside the zone's box are passed over before anything else.
    const skRect box = zone.PointBox(kPointTolerance);
    // A part belongs to the zone by the centre of its bounds and is then counted whole. Bounds
    // running from x 0 to 1000 are judged at x 500, so a part across the border adds either all
    // its values or none.
    list->ForEach([&](skPrimitive* object) {
        skRect bounds;
        object->GetBoundsRect(bounds);
        const skPoint centre((bounds.x1 + bounds.x2) / 2, (bounds.y1 + bounds.y2) / 2);
        if (!box.Contains(centre))
            return;
        auto* part = dynamic_cast<IZoneTotalsPart*>(object);
        // Null, live state and class are tested before IsCountedInTotal, so that call is made only
        // on a live part.
        if (!part || !list->IsLive(object) || !skPrimitiveList::IsA(object, "skPart") || !part->IsCountedInTotal())
            return;
        // The box alone is not enough: in an L-shaped zone it also covers the notch. This outline
        // test comes last, so it runs only for parts that passed the others.
        if (!zone.ContainsPoint(centre, kPointTolerance))
            return;
        row.storageCapacity += part->GetStorageSize();
        row.currentStorage += part->GetCurrentStorage();
        row.power += part->GetWatt();
        row.movableArea += part->GetMovableArea();
        row.solidArea += part->ComputeSolidArea();
        row.workArea += part->GetWorkArea();
        ++count;
    });
    return count;
}
