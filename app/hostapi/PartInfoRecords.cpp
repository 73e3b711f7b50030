/*
 * Turns a layout object into a heap record of named values for plug-ins, and plug-in items back
 * into stored attributes. Build gathers the values as CPrimitiveAttribute entries, with longer
 * lists for parts and doors, and NewItem copies each entry into an item allocated on its own. Free
 * takes the same structure apart through DeleteItem, so the two sides have to stay paired.
 * InfoKindBit picks the record's kind from an ordered class table.
 */
#include "app/hostapi/PartInfoRecords.h"

#include "app/hostapi/HostApiText.h"
#include "core/CPrimitiveData.h"
#include "core/skPrimitiveList.h"
#include "elements/door/skDoor.h"
#include "elements/door/skDoorMaster.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"

#include <string_view>
#include <utility>
#include <vector>

namespace PartInfoRecords {

namespace {

// Most specific class first; pick and connection points carry no bit in the record.
constexpr std::pair<std::string_view, std::uint32_t> kInfoBits[] = {
    {"skPickPoint", 0},        {"skControlPoint", 0}, {"skFloor", 0x8},     {"skBeam", 0x200000},
    {"skCeiling", 0x400},      {"skPillar", 0x10},    {"skZone", 0x20000},  {"skPolygon", 0x2},
    {"skWall", 0x4},           {"skWire", 0x800},     {"skLeader", 0x2000}, {"skLayout", 0x8000},
    {"skTrack", 0x10000},      {"skPolyline", 0x1},   {"skString", 0x20},   {"skPart", 0x40},
    {"skDoor", 0x80},          {"skDimension", 0x100}, {"skImage", 0x2000000}, {"skGroup", 0x200},
    {"sk2DLight", 0x40000},
};

CPrimitiveAttribute Text(const char* name, const QString& text)
{
    return {QString::fromLatin1(name), CPrimitiveAttribute::TypeText, 0, 0.0, text};
}

CPrimitiveAttribute Double(const char* name, double value)
{
    return {QString::fromLatin1(name), CPrimitiveAttribute::TypeDouble, 0, value, {}};
}

CPrimitiveAttribute Integer(const char* name, std::int32_t value)
{
    return {QString::fromLatin1(name), CPrimitiveAttribute::TypeInteger, value, 0.0, {}};
}

// Texts and the two master areas come from the part's master; size, height and price come from the
// placed part. Without a master the texts are empty and both areas 0.0, yet the items stay in the
// list, so a reader finds the same names.
std::vector<CPrimitiveAttribute> PartItems(skPart& part)
{
    const skPartMaster* master = part.GetMaster();
    const auto masterText = [&](QString skPartMaster::*field) { return master ? master->*field : QString(); };
    double width = 0;
    double depth = 0;
    part.GetSize(width, depth);
    // An area grows with both scales: 2.0 in width and 1.5 in depth make a master area of 4 count
    // as 12.
    const double scale = part.m_widthScale * part.m_depthScale;
    std::vector<CPrimitiveAttribute> items = {
        Text("CLASS1", masterText(&skPartMaster::Class1)),
        Text("CLASS2", masterText(&skPartMaster::Class2)),
        Text("MAKER", masterText(&skPartMaster::Maker)),
        Text("NAME1", masterText(&skPartMaster::Name1)),
        Text("NAME2", masterText(&skPartMaster::Name2)),
        Text("PRODUCT_NUMBER1", masterText(&skPartMaster::Number1)),
        Text("PRODUCT_NUMBER2", masterText(&skPartMaster::Number2)),
        Text("COLOR", masterText(&skPartMaster::Color)),
        Text("SPEC", masterText(&skPartMaster::Spec)),
        Double("WIDTH", width),
        Double("DEPTH", depth),
        Double("HEIGHT", part.GetHeight()),
        Integer("AUTO_HEIGHT", part.m_autoHeight),
        Double("ZPOS", part.m_bottomHeight),
        Text("PRICE", FormatPrice(part.m_price)),
        Double("REAL_AREA", part.ComputeSolidArea()),
        Double("WORK_AREA", master ? master->WorkArea * scale : 0.0),
        Double("MOVE_AREA", master ? master->MovableArea * scale : 0.0),
        Double("FILE_METER", part.GetStorageSize()),
        // The table number text, which the fixture-number table reads back.
        Text("PARTS_GROUP_NUM", part.m_tableNumber),
        Integer("DISP_KIND1", part.m_attrDisp.m_display1),
        Integer("DISP_KIND2", part.m_attrDisp.m_display2),
    };
    // The part's extended information: a name already in the record takes the item's values.
    for (qsizetype i = 0; i < part.m_extData.GetCount(); ++i) {
        const CPrimitiveAttribute& extra = part.m_extData.GetItem(i);
        // Items appended by earlier rounds are searched too, so when the extended information
        // repeats a name, its last entry wins. The replacement covers type and values and keeps
        // the item's position.
        auto same = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.key == extra.key; });
        if (same == items.end())
            items.push_back(extra);
        else
            *same = extra;
    }
    return items;
}

std::vector<CPrimitiveAttribute> DoorItems(const skDoor& door)
{
    const skDoorMaster* master = door.m_master;
    return {
        Text("CLASS1", master ? master->Class1 : QString()),
        Text("CLASS2", master ? master->Class2 : QString()),
        Text("MAKER", master ? master->Maker : QString()),
        Text("NAME1", master ? master->Name[0] : QString()),
        Double("WIDTH", door.m_width),
        Double("DEPTH", door.m_depth),
        Double("HEIGHT", door.m_height),
    };
}

} // namespace

std::uint32_t InfoKindBit(const skPrimitive& object)
{
    // The first match ends the search, so table order decides: an object that is both skFloor and
    // skPolygon gets 0x8, not 0x2. A new class has to stand before any listed class it derives
    // from.
    for (const auto& [className, bit] : kInfoBits)
        if (skPrimitiveList::IsA(&object, className))
            return bit;
    return 0;
}

PartInfo* Build(skPrimitive& object, bool selected)
{
    std::vector<CPrimitiveAttribute> items;
    if (auto* part = dynamic_cast<skPart*>(&object))
        items = PartItems(*part);
    else if (const auto* door = dynamic_cast<const skDoor*>(&object))
        items = DoorItems(*door);
    // Added for every object, so the record has at least this one item even when it is neither
    // part nor door.
    items.push_back(Integer("LAYER", object.m_layer));

    auto* info = new PartInfo{};
    info->idLow = object.m_id.Low();
    info->idHigh = object.m_id.High();
    info->selected = selected ? 1 : 0;
    info->kindMask = std::int32_t(InfoKindBit(object));
    info->itemCount = std::int32_t(items.size());
    // The array has exactly itemCount entries; Free loops by that count, so the two have to change
    // together.
    info->items = new PartInfoItem*[items.size()];
    for (std::size_t i = 0; i < items.size(); ++i)
        info->items[i] = NewItem(items[i]);
    return info;
}

void Free(PartInfo* info)
{
    if (!info)
        return;
    for (std::int32_t i = 0; i < info->itemCount; ++i)
        DeleteItem(info->items[i]);
    delete[] info->items;
    delete info;
}

PartInfoItem* NewItem(const CPrimitiveAttribute& value)
{
    // Both texts are separate allocations that DeleteItem releases with delete[], so NewText has
    // to return memory from new[].
    return new PartInfoItem{HostApiText::NewText(value.key), value.type, value.intValue, value.doubleValue,
                            HostApiText::NewText(value.textValue)};
}

void DeleteItem(PartInfoItem* item)
{
    if (!item)
        return;
    delete[] item->name;
    delete[] item->text;
    delete item;
}

CPrimitiveAttribute ToAttribute(const PartInfoItem& item)
{
    return {HostApiText::FromPlugin(item.name), item.type, item.intValue, item.doubleValue,
            HostApiText::FromPlugin(item.text)};
}

QString FormatPrice(double price)
{
    QString digits = QString::asprintf("%.0lf", price);
    const qsizetype first = digits.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Works from the right so that an insertion never shifts a position still to be visited:
    // 1234567 becomes 1234,567 at 4 and 1,234,567 at 1. The strict comparison with first prevents
    // a leading comma, also behind a minus sign: -123456 ends as -123,456.
    for (qsizetype at = digits.size() - 3; at > first; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

} // namespace PartInfoRecords
