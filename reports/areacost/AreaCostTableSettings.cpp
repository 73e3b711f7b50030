/*
 * Loads, saves, normalises and counts the choices of the area and cost table. Load and Save both
 * go through Switches, which ties each stored key to its member and default, so a switch missing
 * there is neither read nor written. CountColumns gives the table's width and has to match what
 * the table code writes.
 */
#include "reports/areacost/AreaCostTableSettings.h"

#include "reports/multifile/StoredChoices.h"

namespace {

constexpr char16_t kAreaCostSection[] = u"AreaCostTable";

// The entries point into `s`, so they are good only as long as that object lives.
std::vector<StoredSwitch> Switches(AreaCostTableSettings& s)
{
    // Each entry is key, member, default. Only ZoneSum0 and Area default to 1; a freshly
    // constructed object has them at 0 until Load has run.
    return {
        {u"FloorSum", &s.FloorSum, 0},
        {u"ZoneSum0", &s.ZoneSum0, 1},
        {u"ZoneSum1", &s.ZoneSum1, 0},
        {u"ZoneSum2", &s.ZoneSum2, 0},
        {u"GatherSameName", &s.GatherSameName, 0},
        {u"CapacitySeats", &s.CapacitySeats, 0},
        {u"Area", &s.Area, 1},
        {u"AreaPerMan", &s.AreaPerMan, 0},
        {u"RentPerArea", &s.RentPerArea, 0},
        {u"Rent", &s.Rent, 0},
        {u"RentPerMan", &s.RentPerMan, 0},
        {u"CurrStorage", &s.CurrStorage, 0},
        {u"CurrStoragePerMan", &s.CurrStoragePerMan, 0},
        {u"MaxStorage", &s.MaxStorage, 0},
        {u"MaxStoragePerMan", &s.MaxStoragePerMan, 0},
        {u"StorageOccupied", &s.StorageOccupied, 0},
        {u"FurnitureOccupied", &s.FurnitureOccupied, 0},
        {u"FO_MoveArea", &s.FO_MoveArea, 0},
        {u"FO_WorkArea", &s.FO_WorkArea, 0},
        {u"ElectricPower", &s.ElectricPower, 0},
        {u"ElectricPowerPerMan", &s.ElectricPowerPerMan, 0},
        {u"LeaseMonthly", &s.LeaseMonthly, 0},
        {u"Unleased", &s.Unleased, 0},
        {u"LeaseAsset", &s.LeaseAsset, 0},
        {u"LeaseLiability", &s.LeaseLiability, 0},
        {u"OriginalCost", &s.OriginalCost, 0},
        {u"BookValue", &s.BookValue, 0},
    };
}

} // namespace

void AreaCostTableSettings::Load() { LoadStoredChoices(kAreaCostSection, Switches(*this), MultiFiles, OfficeName); }

void AreaCostTableSettings::Save() const
{
    // Save is const but Switches needs pointers it could write through, so it works on a copy.
    AreaCostTableSettings copy = *this;
    SaveStoredChoices(kAreaCostSection, Switches(copy), copy.MultiFiles, copy.OfficeName);
}

void AreaCostTableSettings::Normalize() { NormalizeLocationSwitches(FloorSum, ZoneSum0, ZoneSum1, ZoneSum2); }

int AreaCostTableSettings::CountColumns() const
{
    // Floors take two columns for their two names, zones one per chosen level.
    int columns = FloorSum ? 2 : (ZoneSum0 != 0) + (ZoneSum1 != 0) + (ZoneSum2 != 0);
    // GatherSameName and the two FO_ switches are left out because they change rows or a figure,
    // not the number of columns. With ZoneSum0, ZoneSum1 and Area on, the result is 2 + 1 = 3.
    for (const std::int32_t column :
         {CapacitySeats, Area, AreaPerMan, RentPerArea, Rent, RentPerMan, CurrStorage, CurrStoragePerMan, MaxStorage,
          MaxStoragePerMan, StorageOccupied, FurnitureOccupied, ElectricPower, ElectricPowerPerMan, LeaseMonthly,
          Unleased, LeaseAsset, LeaseLiability, OriginalCost, BookValue})
        columns += column != 0;
    return columns;
}
