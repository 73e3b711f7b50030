/*
 * Collects the parts to count and merges them into lines. CountedParts picks them, ProductRow
 * copies the product fields, and PartCountLines::Add finds the matching line by a text key held in
 * a hash; the lines can then be put in order. FindPartCountRow applies the same key mask to a
 * plain vector by scanning it.
 */
#include "reports/tallies/PartCountRows.h"

#include "core/skGroup.h"
#include "core/skLayer.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "parts/part/skPart.h"

#include <algorithm>
#include <unordered_set>

void PartCountLines::Add(PartCountRow row)
{
    const QString key = Key(row);
    if (const auto at = m_index.constFind(key); at != m_index.constEnd()) {
        // The quantity of the incoming row is ignored: three equal parts give 1, 2, then 3.
        ++m_lines[*at].quantity;
        return;
    }
    // The size before the append is the new line's index, so this must come before push_back.
    m_index.insert(key, m_lines.size());
    row.quantity = 1;
    m_lines.push_back(std::move(row));
}

QString PartCountLines::Key(const PartCountRow& row) const
{
    // Fields joined with a separator no text holds, each only when its bit is set.
    const QChar separator(0xFFFF);
    QString key;
    auto add = [&](unsigned bit, const QString& text) {
        if (m_keyMask & bit)
            key += text;
        // Added even when the field is masked out or empty, so each field keeps its place: maker
        // "AB" with no product name stays apart from maker "A" with product name "B".
        key += separator;
    };
    add(KeyMaster, QString::number(row.masterIndex));
    add(KeyMaker, row.maker);
    add(KeyProductName, row.productName);
    add(KeyProductNumber, row.productNumber);
    // Seventeen significant digits tell any two different prices apart, so near prices do not
    // merge.
    add(KeyUnitPrice, QString::number(row.unitPrice, 'g', 17));
    add(KeyFloorName1, row.floorName1);
    add(KeyFloorName2, row.floorName2);
    add(KeyZoneName, row.zoneName);
    add(KeyAreaName, row.areaName);
    add(KeySpaceName, row.spaceName);
    return key;
}

int FindPartCountRow(const std::vector<PartCountRow>& rows, unsigned keyMask, const PartCountRow& key)
{
    // A field outside the mask counts as equal, so a mask of 0 matches the first row.
    auto same = [keyMask](unsigned bit, const auto& a, const auto& b) { return !(keyMask & bit) || a == b; };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PartCountRow& row = rows[i];
        if (same(KeyMaster, row.masterIndex, key.masterIndex) && same(KeyMaker, row.maker, key.maker)
            && same(KeyProductName, row.productName, key.productName)
            && same(KeyProductNumber, row.productNumber, key.productNumber)
            && same(KeyUnitPrice, row.unitPrice, key.unitPrice)
            && same(KeyFloorName1, row.floorName1, key.floorName1)
            && same(KeyFloorName2, row.floorName2, key.floorName2) && same(KeyZoneName, row.zoneName, key.zoneName)
            && same(KeyAreaName, row.areaName, key.areaName) && same(KeySpaceName, row.spaceName, key.spaceName))
            return int(i);
    }
    return -1;
}

const QString& LocationField(const PartCountRow& row, unsigned bit)
{
    // Static because the function returns a reference, which must outlive the call.
    static const QString none;
    switch (bit) {
    case KeyFloorName1: return row.floorName1;
    case KeyFloorName2: return row.floorName2;
    case KeyZoneName: return row.zoneName;
    case KeyAreaName: return row.areaName;
    case KeySpaceName: return row.spaceName;
    default: return none;
    }
}

void SortPartCountLines(std::vector<PartCountRow>& lines, const PartCountSortKeys& keys)
{
    std::stable_sort(lines.begin(), lines.end(), [&keys](const PartCountRow& a, const PartCountRow& b) {
        for (const int key : keys) {
            if (key < 0)
                continue;
            // The first field that differs decides; a zero result falls through to the next.
            if (const int order = LocationField(a, unsigned(key)).compare(LocationField(b, unsigned(key))))
                return order < 0;
        }
        if (const int order = a.maker.compare(b.maker))
            return order < 0;
        if (const int order = a.productName.compare(b.productName))
            return order < 0;
        return a.productNumber.compare(b.productNumber) < 0;
    });
}

std::vector<skPart*> CountedParts(CCorbelDoc& document, bool shownLayersOnly)
{
    std::vector<skPart*> parts;
    skPrimitiveList* list = document.GetPrimitiveList();
    if (!list)
        return parts;
    // A selection narrows the count only if it holds a part, group or layout; otherwise the live
    // parts all go on to the other checks.
    const bool selectionMode = list->CountSelected() != 0
                               && (list->GetFirstSelectedPart() || list->GetFirstSelectedGroup()
                                   || list->GetFirstSelectedLayout());
    // Gathered in a pass of its own, so that a member standing before its group in the list is
    // still found.
    std::unordered_set<std::int32_t> selectedGroups;
    if (selectionMode)
        for (skPrimitive* object : list->GetAliveMembers())
            if (dynamic_cast<skGroup*>(object) && object->IsSelected())
                selectedGroups.insert(object->m_group);
    for (skPrimitive* object : list->GetAliveMembers()) {
        auto* part = dynamic_cast<skPart*>(object);
        if (!part || !part->IsCountedInTotal())
            continue;
        if (selectionMode && !part->IsSelected() && !selectedGroups.count(part->m_group))
            continue;
        if (shownLayersOnly) {
            // A part whose layer is not found is still counted.
            const skLayer* layer = document.GetLayer(part->m_layer);
            if (layer && !layer->IsDisplayed())
                continue;
        }
        parts.push_back(part);
    }
    return parts;
}

PartCountRow ProductRow(const skPart& part)
{
    // Location names, quantity and amount keep their defaults; the quantity is set in Add.
    PartCountRow row;
    row.masterIndex = part.GetMasterIndex();
    row.maker = part.GetMakerCopy();
    row.productName = part.GetName1Copy();
    row.productNumber = part.GetProductNumberCopy();
    row.unitPrice = part.m_price;
    return row;
}
