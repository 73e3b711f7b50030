// What the area and cost table shows: its locations (floors, or zones of one to three levels),
// whether equal names make one row, and its columns; and the layout files of a table over
// several files. Kept under the application key in "AreaCostTable".
#pragma once

#include <QStringList>

#include <cstdint>

struct AreaCostTableSettings
{
    std::int32_t FloorSum = 0;
    std::int32_t ZoneSum0 = 0;
    std::int32_t ZoneSum1 = 0;
    std::int32_t ZoneSum2 = 0;
    std::int32_t GatherSameName = 0;
    std::int32_t CapacitySeats = 0;
    std::int32_t Area = 0;
    std::int32_t AreaPerMan = 0;
    std::int32_t RentPerArea = 0;
    std::int32_t Rent = 0;
    std::int32_t RentPerMan = 0;
    std::int32_t CurrStorage = 0;
    std::int32_t CurrStoragePerMan = 0;
    std::int32_t MaxStorage = 0;
    std::int32_t MaxStoragePerMan = 0;
    std::int32_t StorageOccupied = 0;
    std::int32_t FurnitureOccupied = 0;
    std::int32_t FO_MoveArea = 0;
    std::int32_t FO_WorkArea = 0;
    std::int32_t ElectricPower = 0;
    std::int32_t ElectricPowerPerMan = 0;
    std::int32_t LeaseMonthly = 0;
    std::int32_t Unleased = 0;
    std::int32_t LeaseAsset = 0;
    std::int32_t LeaseLiability = 0;
    std::int32_t OriginalCost = 0;
    std::int32_t BookValue = 0;
    QStringList MultiFiles;
    std::int32_t OfficeName = 0;

    // Values that cannot be read take their defaults (zone locations and the floor area on).
    void Load();
    void Save() const;
    void Normalize();
    int CountColumns() const;
};
