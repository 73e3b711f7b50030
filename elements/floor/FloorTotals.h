// The floor list table's line of one floor: the totals of the parts standing
// on it. A part answers IFloorTotalsPart (skPart's own operations of these
// names override it); the table sets the floor area itself.
#pragma once

#include <cstdint>

class IFloorTotalsPart
{
public:
    virtual ~IFloorTotalsPart() = default;
    virtual std::int32_t IsCountedInTotal() const = 0;
    virtual double GetSolidArea() = 0;
    virtual double GetMovableArea() const = 0;
    virtual double GetWorkArea() const = 0;
    // In the unit that the storage setting selects.
    virtual double GetStorageSize() const = 0;
    // The part's extended-data item "STORAGE_SIZE_LITER"; 0 without one.
    virtual double GetStorageSizeLiter() const = 0;
};

struct FloorTableRow
{
    double floorArea = 0.0;     // m², set by the table
    double solidArea = 0.0;
    double movableArea = 0.0;
    double workArea = 0.0;
    double storageAmount = 0.0;
    double storageLitres = 0.0;
};
