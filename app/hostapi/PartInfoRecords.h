// The information records the host API hands plug-ins: an object's kind bit and its named values
// (a part's attributes, sizes, areas and extended information, a door's catalogue texts and size,
// every object's layer). Records and items are the caller's until FreePartInfo.
#pragma once

#include "app/hostapi/IKVTSApi.h"

#include <QString>

#include <cstdint>

class skPrimitive;
struct CPrimitiveAttribute;

namespace PartInfoRecords {

// The kind bit of the most specific class for the information record: a room reports the floor
// bit and an ellipse the polygon bit; pick and connection points have none (0).
std::uint32_t InfoKindBit(const skPrimitive& object);

// A new record of the object (selected: what the record's selected field says).
PartInfo* Build(skPrimitive& object, bool selected);
// Deletes every item, the item array and the record; null does nothing.
void Free(PartInfo* info);

PartInfoItem* NewItem(const CPrimitiveAttribute& value);
void DeleteItem(PartInfoItem* item);
// The item's name, type and values as a stored named value.
CPrimitiveAttribute ToAttribute(const PartInfoItem& item);

// The price as "%.0lf" with "," between each group of three digits from the right.
QString FormatPrice(double price);

} // namespace PartInfoRecords
