/*
 * Resolves a point to the zones holding it, by filtering the zones out of a primitive list and
 * walking them in order. The overload taking a list filters it anew per call, so for many points
 * gather the zones once with LiveZones.
 */
#include "reports/tallies/ZoneAtPoint.h"

#include "core/skPrimitiveList.h"
#include "elements/zone/skZone.h"

std::vector<skZone*> LiveZones(const skPrimitiveList& list)
{
    std::vector<skZone*> zones;
    for (skPrimitive* object : list.GetAliveMembers())
        if (auto* zone = dynamic_cast<skZone*>(object))
            zones.push_back(zone);
    return zones;
}

skZone* FindZoneAtPoint(const std::vector<skZone*>& zones, const skPoint& point, QString& zoneName,
                        QString& areaName, QString& spaceName)
{
    QString* names[] = {&zoneName, &areaName, &spaceName};
    skZone* result = nullptr;
    std::int32_t previous = -1;
    for (skZone* zone : zones) {
        const std::int32_t level = zone->GetZoneLevel();
        // List order matters. Matches at levels 0, 1, 0 name the zone twice, the later name
        // winning, while the level 1 zone stays the result.
        if (level == previous || !zone->ContainsPoint(point, 0.1))
            continue;
        if (level > previous)
            result = zone;
        if (level >= 0 && level < 3)
            *names[level] = zone->m_name;
        previous = level;
    }
    return result;
}

skZone* FindZoneAtPoint(const skPrimitiveList& list, const skPoint& point, QString& zoneName, QString& areaName,
                        QString& spaceName)
{
    return FindZoneAtPoint(LiveZones(list), point, zoneName, areaName, spaceName);
}
