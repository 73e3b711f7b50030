// The floors and zones parts stand in, gathered once for a table of many parts: each kind in list
// order with its box, so that a part is tested only against the places whose box holds its
// centre. The answers are those of skPart's own lookups (the first place in list order).
#pragma once

#include "core/geometry/skRect.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class skPart;
class skPrimitive;
class skPrimitiveList;

class PartPlaceIndex
{
public:
    explicit PartPlaceIndex(const skPrimitiveList* list);

    // The name of the zone of a level (skZone::LevelZone, LevelArea, LevelSpace) the part stands in.
    QString ZoneName(const skPart& part, std::int32_t level) const;
    // The two names of the floor the part stands on (both empty on none).
    void FloorNames(const skPart& part, QString& name1, QString& name2) const;

private:
    struct Place
    {
        const skPrimitive* object;
        skRect box;
    };
    static const skPrimitive* FirstHolding(const std::vector<Place>& places, const skPart& part);

    std::vector<Place> m_floors;
    std::array<std::vector<Place>, 3> m_zones;
};
