// The zones under a point: the names of the zone, area and space that hold it.
#pragma once

#include <QString>

#include <vector>

class skPrimitiveList;
class skZone;
struct skPoint;

// The live zones of the list, in list order.
std::vector<skZone*> LiveZones(const skPrimitiveList& list);

// Walks the zones in order: a zone holding the point (tolerance 0.1) at a level other than the
// last match's names that level (0 zone, 1 area, 2 space) and, when deeper, becomes the result.
// Null when no zone holds the point; names of levels not met stay as passed.
skZone* FindZoneAtPoint(const std::vector<skZone*>& zones, const skPoint& point, QString& zoneName,
                        QString& areaName, QString& spaceName);
skZone* FindZoneAtPoint(const skPrimitiveList& list, const skPoint& point, QString& zoneName, QString& areaName,
                        QString& spaceName);
